// A list saved by the player and loaded again plays its entries in order, over libmpv without
// picture or sound devices.
#include "MpvBackend.h"
#include "PlayerFixture.h"
#include "ScriptedDialogs.h"
#include "TempFolder.h"
#include "TestMedia.h"
#include "mainwindow/TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "playback/TdisplayFrm.h"

#include <QFile>
#include <QTest>

#include <clocale>

class ListPlaybackTest : public QObject
{
    Q_OBJECT

private slots:
    // libmpv expects LC_NUMERIC to be "C", so the locale is set once for the whole run, before any
    // backend is built.
    void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

    void savedListPlaysInOrder()
    {
        const TestMedia &media = TestMedia::get();
        QVERIFY2(media.ready(), qPrintable(media.error()));
        TempFolder folder;
        // A copy under a non-ASCII name checks that the path survives the save and load of the
        // list file.
        const QString chinese = folder.file(QStringLiteral("短曲.mp3"));
        QVERIFY(QFile::copy(media.shortMp3(), chinese));

        ScriptedDialogs dialogs;
        // libmpv gets null video and audio outputs and no hardware decoding, so the test needs no
        // display or sound device. The int argument is ignored.
        PlayerFixture fx([](int) {
            MpvOptions options;
            options.videoOutput = QStringLiteral("null");
            options.audioOutput = QStringLiteral("null");
            options.hardwareDecoding = false;
            return std::make_unique<MpvBackend>(options);
        });
        // In-order play with looping off, so playback moves forward through the three entries.
        fx.windows.mainFrm->OrderPlay = true;
        fx.windows.mainFrm->LoopPlay = false;
        TlstFrm &list = *fx.windows.lstFrm;
        const TdisplayFrm &video = *fx.windows.displayFrm;

        const QStringList entries{media.shortMp3(), chinese, media.mp3()};
        list.playList().replaceAll(entries);
        // No extension is typed, so the save adds ".pls", which is the name loaded back below.
        dialogs.saveAnswers.enqueue(folder.file("order"));
        // Save, clear, then load, so the comparison below sees only what came back from the file.
        list.N5Click();
        list.N3Click();
        dialogs.openAnswers.enqueue({folder.file("order.pls")});
        list.N4Click();
        QCOMPARE(list.playList().entries(), entries);

        list.playList().setCurrentIndex(0);
        list.ListBox1DblClick();
        QCOMPARE(video.CurrentFile, entries.at(0));
        // Each step waits up to ten seconds for libmpv to finish the previous file and move to the
        // next.
        QTRY_COMPARE_WITH_TIMEOUT(video.CurrentFile, entries.at(1), 10000);
        // The list's selection follows the entry now playing.
        QCOMPARE(list.playList().selectedRows(), QList<int>{1});
        QTRY_COMPARE_WITH_TIMEOUT(video.CurrentFile, entries.at(2), 10000);
        QVERIFY(dialogs.messages().isEmpty());
    }
};

QTEST_MAIN(ListPlaybackTest)
#include "ListPlaybackTest.moc"
