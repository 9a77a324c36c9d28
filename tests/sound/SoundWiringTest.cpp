// The sound windows wired into the player as start-up wires them, over scripted engines:
// each control reaches the engine of the medium playing, through the shell's host, the
// playback controller and the engine adapters.
#include "FakeBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "mainwindow/TmainFrm.h"
#include "playback/MediaKind.h"
#include "playback/PlaybackController.h"
#include "playback/TdisplayFrm.h"
#include "WmpEngine.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

class SoundWiringTest : public QObject
{
    Q_OBJECT

    TempFolder folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<PlayerFixture> fx;

    TmainFrm *main() const { return fx->windows.mainFrm; }
    TaudiosetFrm *audio() const { return fx->windows.audiosetFrm; }
    TvideosetFrm *settings() const { return fx->windows.videosetFrm; }
    QString dat() const { return folder.file(QStringLiteral("AVSEQ01.DAT")); }

private slots:
    void initTestCase() { folder.write(QStringLiteral("AVSEQ01.DAT"), "scripted"); }

    void init()
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        fx = PlayerFixture::withFakes();
    }

    void cleanup()
    {
        fx.reset();
        dialogs.reset();
    }

    void channelAndBalanceReachTheWindowsMediaKind()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        FakeBackend *engine = fx->fake(ekWmp);
        audio()->TrackBar2->setValue(-1);
        QCOMPARE(main()->ChannelMode, -1);
        QCOMPARE(engine->channelSource, MediaBackend::ChannelSource::LeftOnly);
        audio()->TrackBar1->setValue(250); // balance +50: the left speaker at half
        QCOMPARE(engine->leftGain, 0.5);
        QCOMPARE(engine->rightGain, 1.0);
        QCOMPARE(engine->channelSource, MediaBackend::ChannelSource::LeftOnly);
        QVERIFY(dialogs->messages().isEmpty());

        // A new medium gets the mode in force from the controller.
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/b.mp3"), QString()));
        QCOMPARE(engine->channelSource, MediaBackend::ChannelSource::LeftOnly);
    }

    void channelButtonMovesTheSliderWithoutAMessage()
    {
        // Nothing played yet: the button changes the mode; the slider follows silently.
        main()->SpeedButton8Click();
        QCOMPARE(audio()->TrackBar2->value(), main()->ChannelMode);
        QVERIFY(dialogs->messages().isEmpty());
        // The user moving it with nothing played gets the message once.
        audio()->TrackBar2->setValue(main()->ChannelMode + 1);
        QCOMPARE(dialogs->messages(), QStringList{QStringLiteral("该媒体音频不支持声道调整!")});
    }

    void speedAndChannelReachTheMciKind()
    {
        QVERIFY(main()->PlayMedia(dat(), QString()));
        FakeBackend *engine = fx->fake(ekMci);
        settings()->TrackBar2->setValue(5);
        QCOMPARE(engine->speed(), 0.5);
        settings()->TrackBar2->setValue(0);
        QCOMPARE(engine->speed(), 0.01);
        audio()->TrackBar2->setValue(1);
        QCOMPARE(engine->channelSource, MediaBackend::ChannelSource::RightOnly);

    }

    void repeatReachesTheWindowsMediaKind()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        FakeBackend *engine = fx->fake(ekWmp);
        settings()->TrackBar1->setValue(2);
        QCOMPARE(main()->LoopCount, 2);
        QCOMPARE(engine->playCount, 2);
        settings()->TrackBar1->setValue(4);
        QCOMPARE(main()->LoopCount, 100);
        QCOMPARE(engine->playCount, 100);
    }

    void switchesAreTheMainWindowsFields()
    {
        settings()->FormShow();
        settings()->CheckBox3->setChecked(!main()->OrderPlay);
        settings()->CheckBox4->setChecked(false);
        settings()->CheckBox1->setChecked(false);
        QCOMPARE(main()->OrderPlay, settings()->CheckBox3->isChecked());
        QVERIFY(!main()->AutoTip);
        QVERIFY(!main()->AutoVideo);
    }

    void controllerReportRefreshesTheSettingsWindow()
    {
        QVERIFY(main()->PlayMedia(QStringLiteral("/v/a.mp3"), QString()));
        // The rate changed elsewhere (single precision, as the engine holds it); the
        // controller's report brings the slider to it, not one position lower.
        fx->windows.displayFrm->Velmaris1->settings().setRate(double(1.3f));
        emit fx->playback().playSettingsChanged();
        QCOMPARE(settings()->TrackBar2->value(), 13);
        QCOMPARE(settings()->Label2->text(), QStringLiteral("播放速度:偏快"));
    }
};

QTEST_MAIN(SoundWiringTest)
#include "SoundWiringTest.moc"
