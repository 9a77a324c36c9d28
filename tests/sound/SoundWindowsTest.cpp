// The audio control and play settings windows on a scripted host: what each control sends to
// which engine, the labels, the message rule of the channel slider, docking and the drop rule.
#include "FakeMixerDevice.h"
#include "ScriptedDialogs.h"
#include "playback/MediaKind.h"
#include "sound/SoundHost.h"
#include "sound/TMixer.h"
#include "sound/TaudiosetFrm.h"
#include "sound/TvideosetFrm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using Request = QPair<int, int>;

namespace {

// Implements SoundHost with plain fields: getters return them, setters store them, and every
// command a window sends is appended to a list so a test can compare what went to which engine and
// in what order. The MCI calls answer with error text a test plants beforehand, an empty string
// meaning success.
class FakeHost : public SoundHost
{
public:
    FakeHost()
    {
        // Frameless, so its frame matches this geometry and the docked place works out as 100 +
        // 103 + 1 = 204.
        main.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        main.setGeometry(100, 100, 270, 103);
    }

    QWidget main;
    int skin = 0;
    QPixmap picture;
    int kind = ekNone;
    int mode = 0;
    // Declared before mixer1 so it exists when mixer1 takes ownership; the raw pointer stays only
    // for inspecting the device and is not deleted here.
    FakeMixerDevice *card = FakeMixerDevice::typicalCard();
    TMixer mixer1{std::unique_ptr<MixerDevice>(card)};
    bool playDown = false, fastDown = false;
    int loops = 1;
    bool order = true, loopList = true, video = true, tip = true;

    QList<int> appliedModes;
    QList<Request> mciAudio;
    QMap<int, QString> mciAudioErrors; // request -> error text
    QList<int> wmpBalances;
    double rate = 1.0;
    QList<double> rates;
    QList<int> mciSpeeds;
    QString mciSpeedError;
    QList<QObject *> loopSenders;
    QList<QPoint> playerMenus, playbackMenus;
    QList<QWidget *> closed, minimized;

    // const_cast because the interface's getter is const but hands out a pointer the windows act
    // through.
    QWidget *mainWindow() const override { return const_cast<QWidget *>(&main); }
    int skinMode() const override { return skin; }
    QPixmap backgroundPicture() const override { return picture; }
    void openPlayerMenu(const QPoint &p) override { playerMenus.append(p); }
    void openPlaybackMenu(const QPoint &p) override { playbackMenus.append(p); }
    void sideWindowClosed(QWidget *w) override { closed.append(w); }
    void minimizeRequested(QWidget *w) override { minimized.append(w); }
    int engineKind() const override { return kind; }
    int channelMode() const override { return mode; }
    void setChannelModeField(int m) override { mode = m; }
    TMixer *mixer() const override { return const_cast<TMixer *>(&mixer1); }
    bool playButtonDown() const override { return playDown; }
    bool fastButtonDown() const override { return fastDown; }
    int loopCount() const override { return loops; }
    void setLoopCount(int count) override { loops = count; }
    bool orderPlay() const override { return order; }
    void setOrderPlay(bool on) override { order = on; }
    bool loopPlay() const override { return loopList; }
    void setLoopPlay(bool on) override { loopList = on; }
    bool autoVideo() const override { return video; }
    void setAutoVideo(bool on) override { video = on; }
    bool autoTip() const override { return tip; }
    void setAutoTip(bool on) override { tip = on; }
    void applyChannelMode(int m) override { appliedModes.append(m); }
    void loopCountChanged(QObject *sender) override { loopSenders.append(sender); }
    void setWmpBalance(int balance) override { wmpBalances.append(balance); }
    double wmpRate() const override { return rate; }
    void setWmpRate(double r) override
    {
        rate = r;
        rates.append(r);
    }
    QString mciSetAudio(int request, int value) override
    {
        mciAudio.append({request, value});
        // QMap::value gives an empty string for requests with no planted error.
        return mciAudioErrors.value(request);
    }
    QString mciSetSpeed(int thousandths) override
    {
        mciSpeeds.append(thousandths);
        return mciSpeedError;
    }
};

} // namespace

class SoundWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void balanceGoesToTheEngineOfTheMedium_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<Request>>("mci");
        QTest::addColumn<QList<int>>("wmp");
        QTest::addColumn<QString>("label");
        // Position 250 sends request 4 with 750 and then request 5 with 250, the right and left
        // volumes of the rule test; QCOMPARE also checks the order.
        QTest::newRow("MCI +250") << int(ekMci) << 250 << QList<Request>{{4, 750}, {5, 250}}
                                  << QList<int>{} << QStringLiteral("平衡:偏右");
        QTest::newRow("WMP -500") << int(ekWmp) << -500 << QList<Request>{} << QList<int>{-100}
                                  << QStringLiteral("平衡:偏左");
        QTest::newRow("WMP -10") << int(ekWmp) << -10 << QList<Request>{} << QList<int>{-2}
                                 << QStringLiteral("平衡:偏左");
        QTest::newRow("RealPlayer") << int(ekReal) << 100 << QList<Request>{} << QList<int>{}
                                    << QStringLiteral("平衡:偏右");
        // With no engine nothing is sent, yet the label still follows the slider.
        QTest::newRow("nothing played") << int(ekNone) << -100 << QList<Request>{}
                                        << QList<int>{} << QStringLiteral("平衡:偏左");
    }
    void balanceGoesToTheEngineOfTheMedium()
    {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(QList<Request>, mci);
        QFETCH(QList<int>, wmp);
        QFETCH(QString, label);
        FakeHost host;
        host.kind = kind;
        TaudiosetFrm window;
        window.setHost(&host);
        // A programmatic setValue is enough: the balance slider sends on every value change.
        window.TrackBar1->setValue(position);
        QCOMPARE(host.mciAudio, mci);
        QCOMPARE(host.wmpBalances, wmp);
        QCOMPARE(window.Label1->text(), label);
    }

    void aRefusedChannelVolumeIsShownAndTheOtherStillSent()
    {
        ScriptedDialogs dialogs;
        FakeHost host;
        host.kind = ekMci;
        // Only request 4 is refused; at -100 the volumes are 400 and 600.
        host.mciAudioErrors[4] = QStringLiteral("设备未打开。");
        TaudiosetFrm window;
        window.setHost(&host);
        window.TrackBar1->setValue(-100);
        // The refusal text is the only message, the other volume is still sent, and the label
        // still updates.
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("设备未打开。")});
        QCOMPARE(host.mciAudio, (QList<Request>{{4, 400}, {5, 600}}));
        QCOMPARE(window.Label1->text(), QStringLiteral("平衡:偏左"));
    }

    void channelSliderMovedByTheUser_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("MCI") << int(ekMci);
        QTest::newRow("Windows Media") << int(ekWmp);
        QTest::newRow("RealPlayer") << int(ekReal);
    }
    void channelSliderMovedByTheUser()
    {
        QFETCH(int, kind);
        ScriptedDialogs dialogs;
        FakeHost host;
        host.kind = kind;
        TaudiosetFrm window;
        window.setHost(&host);
        // With an engine the move stores the mode through setChannelModeField and applies it, with
        // no message.
        window.TrackBar2->setValue(-1);
        QCOMPARE(host.mode, -1);
        QCOMPARE(host.appliedModes, QList<int>{-1}); // once, not twice
        QCOMPARE(window.Label2->text(), QStringLiteral("声道:左声道"));
        QVERIFY(dialogs.messages().isEmpty());
    }

    void channelMessageOnlyForTheUserAndOnlyWithoutAnEngine()
    {
        ScriptedDialogs dialogs;
        FakeHost host; // nothing played yet
        host.mode = 0;
        TaudiosetFrm window;
        window.setHost(&host);

        // With no engine the move is refused: the message appears, the stored mode stays 0 and
        // nothing is applied.
        window.TrackBar2->setValue(1);
        QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("该媒体音频不支持声道调整!")});
        QCOMPARE(host.mode, 0);
        QVERIFY(host.appliedModes.isEmpty());
        // The slider goes back to the mode in force.
        QCOMPARE(window.TrackBar2->value(), 0);
        QCOMPARE(window.Label2->text(), QStringLiteral("声道:立体声"));

        // Showing the window, and the main window's channel button, set the slider: that is
        // the program, not the user, and sends nothing.
        host.mode = -1;
        // FormShow reads the host's mode -1 and showChannelMode then sets 1; neither adds a
        // message or applies a mode, while the plain setValue above counted as the user's move.
        window.FormShow();
        window.showChannelMode(1);
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(host.appliedModes.isEmpty());
        QCOMPARE(window.TrackBar2->value(), 1);
        QCOMPARE(window.Label2->text(), QStringLiteral("声道:右声道"));
    }

    void muteBoxDrivesTheMixerAndFollowsIt()
    {
        FakeHost host;
        host.mixer1.SetXDevice(cdSpeaker);
        // Cleared after choosing the line so only the check box's write is counted.
        host.card->writes.clear();
        TaudiosetFrm window;
        window.setHost(&host);
        window.CheckBox1->setChecked(true);
        QVERIFY(host.mixer1.GetXMute());
        QCOMPARE(host.card->writes.size(), 1);

        // FMute changes without a write to the device, so FormShow has to take the box from the
        // mixer's state.
        host.mixer1.FMute = 0; // as after another program unmuted it
        window.FormShow();
        QVERIFY(!window.CheckBox1->isChecked());
        window.showMute(true);
        QCOMPARE(host.card->writes.size(), 1); // showing the state writes nothing
    }

    void docksUnderTheMainWindowAndSnapsBack()
    {
        FakeHost host;
        host.main.show();
        TaudiosetFrm window;
        window.setHost(&host);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window docks it: x 100 and y 100 + 103 + 1 = 204 under the frameless main
        // window.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 204));

        // Presses on the strip at (60, 8), sends one move with the left button held, and releases
        // at the end point, so the window travels by distance.
        auto dragStripBy = [&](const QPoint &distance) {
            const QPoint start(60, 8);
            QTest::mousePress(window.Panel2, Qt::LeftButton, {}, start);
            QMouseEvent move(QEvent::MouseMove, QPointF(start + distance),
                             QPointF(window.Panel2->mapToGlobal(start + distance)), Qt::NoButton,
                             Qt::LeftButton, {});
            QCoreApplication::sendEvent(window.Panel2, &move);
            QTest::mouseRelease(window.Panel2, Qt::LeftButton, {}, start + distance);
        };
        // Dropped well clear of the main window: it stays there.
        dragStripBy(QPoint(400, 300));
        // The docked (100, 204) moved by (400, 300).
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(500, 504));
        // Dropped with its top-left corner over the main window: back under it.
        dragStripBy(QPoint(-350, -380));
        // (500, 504) moved by (-350, -380) is (150, 124), inside the main window at (100, 100,
        // 270, 103), so it returns to the docked place.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 204));
    }

    void stripButtonsMenusAndLook()
    {
        FakeHost host;
        // Filled so the picture is not null; skin stays 0.
        host.picture = QPixmap(20, 20);
        host.picture.fill(Qt::darkBlue);
        TvideosetFrm window;
        window.setHost(&host);
        window.move(300, 300);
        window.show();
        window.SpeedButton1->click();
        // The player menu opens at the frame's top-left plus (5, 20).
        QCOMPARE(host.playerMenus, QList<QPoint>{window.frameGeometry().topLeft() + QPoint(5, 20)});
        // The built-in look takes the main window's picture.
        QVERIFY(!window.Image1->pixmap().isNull());

        // Framing keeps the window visible but hides the strip and its picture; unframing shows
        // the strip again.
        window.setFramed(true);
        QVERIFY(window.isVisible());
        QVERIFY(window.Panel2->isHidden());
        QVERIFY(window.Image1->isHidden());
        window.setFramed(false);
        QVERIFY(!window.Panel2->isHidden());

        // The strip's second button hides the window and reports it to the host as closed.
        window.SpeedButton2->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(host.closed, QList<QWidget *>{&window});
    }

    void repeatSlider_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("loopCount");
        QTest::addColumn<QString>("label");
        // Position 4 stores 100 loops; each move also calls loopCountChanged with the window as
        // sender.
        QTest::newRow("4") << 4 << 100 << QStringLiteral("播放次数:无数次");
        QTest::newRow("2") << 2 << 2 << QStringLiteral("播放次数:2");
    }
    void repeatSlider()
    {
        QFETCH(int, position);
        QFETCH(int, loopCount);
        QFETCH(QString, label);
        FakeHost host;
        TvideosetFrm window;
        window.setHost(&host);
        window.TrackBar1->setValue(position);
        QCOMPARE(host.loops, loopCount);
        QCOMPARE(window.Label1->text(), label);
        QCOMPARE(host.loopSenders, QList<QObject *>{&window});
    }

    void showingReloadsTheFields()
    {
        FakeHost host;
        // Before FormShow: 100 loops shows as position 4, order and tip off clear CheckBox3 and
        // CheckBox4, and video on checks CheckBox1.
        host.loops = 100;
        host.order = false;
        host.tip = false;
        TvideosetFrm window;
        window.setHost(&host);
        window.FormShow();
        QCOMPARE(window.TrackBar1->value(), 4);
        QVERIFY(window.Label1->text().endsWith(QStringLiteral("无数次")));
        QVERIFY(!window.CheckBox3->isChecked());
        QVERIFY(!window.CheckBox4->isChecked());
        QVERIFY(window.CheckBox1->isChecked());

        // Each box writes straight back: CheckBox2 to loopPlay, CheckBox1 to autoVideo, CheckBox4
        // to autoTip.
        window.CheckBox2->setChecked(false);
        window.CheckBox1->setChecked(false);
        window.CheckBox4->setChecked(true);
        QVERIFY(!host.loopList);
        QVERIFY(!host.video);
        QVERIFY(host.tip);
    }

    void speedSlider_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<QList<int>>("mci");
        QTest::addColumn<QString>("label");
        QTest::newRow("WMP 15") << int(ekWmp) << 15 << QList<double>{1.5} << QList<int>{}
                                << QStringLiteral("播放速度:偏快");
        // Position 0 sends 0.01, not 0.
        QTest::newRow("WMP 0") << int(ekWmp) << 0 << QList<double>{0.01} << QList<int>{}
                               << QStringLiteral("播放速度:偏慢");
        QTest::newRow("MCI 5") << int(ekMci) << 5 << QList<double>{} << QList<int>{500}
                               << QStringLiteral("播放速度:偏慢");
        // RealPlayer gets no speed command, only the label.
        QTest::newRow("RealPlayer") << int(ekReal) << 12 << QList<double>{} << QList<int>{}
                                    << QStringLiteral("播放速度:偏快");
    }
    void speedSlider()
    {
        QFETCH(int, kind);
        QFETCH(int, position);
        QFETCH(QList<double>, rates);
        QFETCH(QList<int>, mci);
        QFETCH(QString, label);
        FakeHost host;
        host.kind = kind;
        TvideosetFrm window;
        window.setHost(&host);
        window.TrackBar2->setValue(position);
        QCOMPARE(host.rates.size(), rates.size());
        // Compared within 1e-6 since the rates are computed in floating point.
        for (int i = 0; i < rates.size(); ++i)
            QVERIFY(qAbs(host.rates[i] - rates[i]) < 1e-6);
        QCOMPARE(host.mciSpeeds, mci);
        QCOMPARE(window.Label2->text(), label);
    }

    void speedReadBackKeepsItsPosition()
    {
        FakeHost host;
        host.kind = ekWmp;
        TvideosetFrm window;
        window.setHost(&host);
        // The positions that truncating a read-back rate would lose; setWmpRate stores the rate in
        // host.rate, and FormShow reads it back through wmpRate.
        for (const int position : {7, 9, 13, 14, 18, 19}) {
            window.TrackBar2->setValue(position);
            window.FormShow();
            QCOMPARE(window.TrackBar2->value(), position);
        }
    }

    void showingWithTheFastButtonDown()
    {
        ScriptedDialogs dialogs;
        FakeHost host;
        host.kind = ekMci;
        host.fastDown = true;
        TvideosetFrm window;
        window.setHost(&host);
        // With the MCI engine and the fast button down, showing the window sets the slider to 20
        // and sends 2000 thousandths.
        window.FormShow();
        QCOMPARE(window.TrackBar2->value(), 20);
        QCOMPARE(host.mciSpeeds, QList<int>{2000});

        // A refused speed is shown; the label still follows the slider.
        host.mciSpeedError = QStringLiteral("指定的速度超出了设备允许的范围。");
        // Position 5 sends 500 thousandths, which the host refuses with the planted text.
        window.TrackBar2->setValue(5);
        QCOMPARE(dialogs.messages(), QStringList{host.mciSpeedError});
        QCOMPARE(window.Label2->text(), QStringLiteral("播放速度:偏慢"));
    }
};

QTEST_MAIN(SoundWindowsTest)
#include "SoundWindowsTest.moc"
