// Timed lyrics in the song-text window: found beside a song in the encodings they come in,
// shown as lines that follow a position, and chosen over the library only when a file exists.
#include "TempFolder.h"
#include "songtext/LrcFile.h"
#include "songtext/SongTextDisplay.h"
#include "songtext/SyncedLyricsView.h"
#include "songtext/TsongtxtFrm.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString Song = QStringLiteral(
    "[ti:月亮代表我的心]\n"
    "[00:01.00]你问我爱你有多深\n"
    "[00:03.00]我爱你有几分\n"
    "[00:05.00]我的情也真\n"
    "[00:07.00]我的爱也真\n"
    "[00:09.00]月亮代表我的心\n"
    "[00:11.00]轻轻的一个吻\n"
    "[00:13.00]已经打动我的心\n"
    "[00:15.00]深深的一段情\n"
    "[00:17.00]教我思念到如今\n");

// The same in the characters Big5 has.
const QString TraditionalSong = QStringLiteral(
    "[ti:月亮代表我的心]\n"
    "[00:01.00]你問我愛你有多深\n"
    "[00:03.00]我愛你有幾分\n"
    "[00:05.00]我的情也真\n"
    "[00:07.00]我的愛也真\n"
    "[00:09.00]月亮代表我的心\n");

// The encoding rows reject any result containing '?', and Song and TraditionalSong hold none of
// their own.
QByteArray encoded(const QString &text, const char *encoding)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// What the window reads of the player: a medium and a position the test moves.
struct FakePlayback
{
    // The medium the probe reports; a view follows only while this matches the medium it was
    // given, so changing it ends the following.
    QString file = QStringLiteral("/music/song.mp3");
    // Read through the captured pointer on every call, so a change made after probe() is seen on
    // the view's next poll.
    double seconds = 0;
    // Counts position reads only, so a test can see whether a hidden view still polls.
    int reads = 0;

    // Both callables capture this, so the FakePlayback has to outlive anything that keeps the
    // probe; the first gives the medium, the second the position and counts the read.
    PlaybackProbe probe()
    {
        return {[this] { return file; },
                [this] {
                    ++reads;
                    return seconds;
                }};
    }
};

// Returns the text of the block holding the first extra selection, or an empty string when there
// is none; the tests read an empty result as no highlight, and later selections are not looked at.
QString highlightedText(QTextEdit *edit)
{
    const QList<QTextEdit::ExtraSelection> selections = edit->extraSelections();
    return selections.isEmpty() ? QString() : selections.first().cursor.block().text();
}

// True when the caret rectangle at the start of the block lies wholly inside the visible viewport,
// so the line counts as in view only once the edit has scrolled to it.
bool lineInView(QTextEdit *edit, int line)
{
    const QTextBlock block = edit->document()->findBlockByNumber(line);
    const QRect where = edit->cursorRect(QTextCursor(block));
    return edit->viewport()->rect().contains(where);
}

// The caller owns the returned window and wraps it in a unique_ptr.
TsongtxtFrm *shownWindow()
{
    auto *window = new TsongtxtFrm;
    window->show();
    return window;
}

} // namespace

// Each private slot is a Qt Test case, and a slot ending in _data supplies the rows for the slot
// of the same name without it.
class SyncedLyricsTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows cover UTF-8 with and without a byte order mark, GB18030, Big5 with an upper-case .LRC
    // suffix, and a name with several dots where only the last suffix is swapped.
    void lyricsFileBesideSongInItsEncoding_data()
    {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("lyricsName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << "歌.mp3" << "歌.lrc" << Song.toUtf8() << Song;
        QTest::newRow("UTF-8 with its mark")
            << "歌.flac" << "歌.lrc" << QByteArray("\xEF\xBB\xBF") + Song.toUtf8() << Song;
        QTest::newRow("GB18030") << "song.mp3" << "song.lrc" << encoded(Song, "GB18030") << Song;
        QTest::newRow("Big5") << "song.mp3" << "song.LRC" << encoded(TraditionalSong, "Big5")
                              << TraditionalSong;
        QTest::newRow("name with dots") << "a.b.c.ogg" << "a.b.c.lrc" << Song.toUtf8() << Song;
    }
    // findBeside must return the file as it lies on disk, so the Big5 row expects song.LRC, and
    // read must decode whichever encoding the bytes are in.
    void lyricsFileBesideSongInItsEncoding()
    {
        QFETCH(QString, medium);
        QFETCH(QString, lyricsName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QVERIFY(!bytes.contains('?')); // every character has its bytes in the encoding
        TempFolder folder;
        folder.write(medium, "audio");
        folder.write(lyricsName, bytes);
        const QString found = LrcFile::findBeside(folder.file(medium));
        QCOMPARE(QFileInfo(found).fileName(), lyricsName);
        QString read;
        QVERIFY(LrcFile::read(found, &read));
        // U+FEFF is dropped before comparing, so the row with the mark passes whether or not read
        // keeps it.
        QCOMPARE(read.remove(QChar(0xFEFF)), text);
    }

    // None of these may match: another stem, a .lrc.bak file, a medium that does not exist, a URL,
    // an empty path, and last a directory named song.lrc.
    void noLyricsFileWhereNoneCanBe()
    {
        TempFolder folder;
        folder.write(QStringLiteral("song.mp3"), "audio");
        folder.write(QStringLiteral("other.lrc"), Song.toUtf8());
        folder.write(QStringLiteral("song.lrc.bak"), Song.toUtf8());
        QVERIFY(LrcFile::findBeside(folder.file(QStringLiteral("song.mp3"))).isEmpty());
        QVERIFY(LrcFile::findBeside(folder.file(QStringLiteral("gone.mp3"))).isEmpty());
        QVERIFY(LrcFile::findBeside(QStringLiteral("http://example.com/song.mp3")).isEmpty());
        QVERIFY(LrcFile::findBeside(QString()).isEmpty());
        // A folder called like the lyrics is no lyrics file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("song.lrc")));
        QVERIFY(LrcFile::findBeside(folder.file(QStringLiteral("song.mp3"))).isEmpty());
    }

    // Checks the size limit at its edge: one byte over MaxBytes fails and exactly MaxBytes reads;
    // each 'a' decodes to one character, so the text length equals MaxBytes.
    void oversizedLyricsFileIsNotRead()
    {
        TempFolder folder;
        folder.write(QStringLiteral("big.lrc"), QByteArray(LrcFile::MaxBytes + 1, 'a'));
        folder.write(QStringLiteral("fits.lrc"), QByteArray(LrcFile::MaxBytes, 'a'));
        QString text;
        QVERIFY(!LrcFile::read(folder.file(QStringLiteral("big.lrc")), &text));
        QVERIFY(LrcFile::read(folder.file(QStringLiteral("fits.lrc")), &text));
        QCOMPARE(text.size(), LrcFile::MaxBytes);
    }

    void viewFollowsThePosition()
    {
        FakePlayback playback;
        std::unique_ptr<TsongtxtFrm> window(shownWindow());
        auto *view = new SyncedLyricsView(window->RichEdit1, LrcLyrics::parse(Song),
                                          playback.probe(), playback.file);
        // The window shows the words alone, one line each.
        QCOMPARE(window->RichEdit1->document()->blockCount(), 9);
        QCOMPARE(window->RichEdit1->document()->findBlockByNumber(0).text(),
                 QStringLiteral("你问我爱你有多深"));
        // At 0 s the first line, tagged 1.00, has not begun, which the view reports as -1.
        QCOMPARE(view->currentLine(), -1);

        // Playing on, a seek far ahead, a seek back: the highlight goes where the song is.
        const struct
        {
            double seconds;
            int line;
        } steps[] = {{0.5, -1}, {1.2, 0}, {3.0, 1}, {16.5, 7}, {17.2, 8}, {4.9, 1}, {0, -1}};
        for (const auto &step : steps) {
            playback.seconds = step.seconds;
            // Waits up to a second because the line changes on the view's next poll, not when
            // seconds is set.
            QTRY_COMPARE_WITH_TIMEOUT(view->currentLine(), step.line, 1000);
            const QString expected =
                step.line < 0 ? QString()
                              : window->RichEdit1->document()->findBlockByNumber(step.line).text();
            QCOMPARE(highlightedText(window->RichEdit1), expected);
            if (step.line >= 0) {
                // The sung line must be scrolled into view, and so must the line after it when
                // there is one.
                QVERIFY2(lineInView(window->RichEdit1, step.line), qPrintable(expected));
                // The next line shows below the one being sung.
                if (step.line + 1 < 9)
                    QVERIFY(lineInView(window->RichEdit1, step.line + 1));
            }
        }
    }

    // Builds 1440 lines, one a minute over a day, each 3000 characters, to check that the window
    // caps what it shows while lines past the cap still count for timing.
    void hugeLyricsShowWithinTheWindowsBound()
    {
        // A line a second for a day, each far longer than a line can be.
        QString huge;
        const QString longWords(3000, QChar(u'字'));
        for (int second = 0; second < 24 * 3600; second += 60)
            huge += QStringLiteral("[%1:00.00]").arg(second / 60) + longWords + QLatin1Char('\n');
        FakePlayback playback;
        std::unique_ptr<TsongtxtFrm> window(shownWindow());
        auto *view = new SyncedLyricsView(window->RichEdit1, LrcLyrics::parse(huge),
                                          playback.probe(), playback.file);
        const QTextDocument *document = window->RichEdit1->document();
        // characterCount includes the final paragraph separator, hence the + 1.
        QVERIFY2(document->characterCount() <= TsongtxtFrm::MaxShownChars + 1,
                 qPrintable(QString::number(document->characterCount())));
        QCOMPARE(document->firstBlock().text().size(), TsongtxtFrm::MaxLineChars);
        playback.seconds = 90;
        QTRY_COMPARE_WITH_TIMEOUT(view->currentLine(), 1, 1000);
        // A line left out is sung without a highlight.
        playback.seconds = 20 * 3600;
        QTRY_VERIFY_WITH_TIMEOUT(view->currentLine() > document->blockCount(), 1000);
        QVERIFY(window->RichEdit1->extraSelections().isEmpty());
    }

    void hiddenViewReadsNothingAndCatchesUpWhenShown()
    {
        FakePlayback playback;
        std::unique_ptr<TsongtxtFrm> window(shownWindow());
        auto *view = new SyncedLyricsView(window->RichEdit1, LrcLyrics::parse(Song),
                                          playback.probe(), playback.file);
        // Confirms polling has begun before hiding, so an unchanged count later means polling
        // stopped rather than never started.
        QTRY_VERIFY_WITH_TIMEOUT(playback.reads > 0, 1000);
        window->hide();
        const int readsWhenHidden = playback.reads;
        playback.seconds = 9.5;
        QTest::qWait(3 * SyncedLyricsView::FollowIntervalMs);
        QCOMPARE(playback.reads, readsWhenHidden);
        window->show();
        // Shown again, it shows where the song is at once, not a tick later.
        QCOMPARE(view->currentLine(), 4);
    }

    void anotherMediumEndsTheFollowing()
    {
        FakePlayback playback;
        std::unique_ptr<TsongtxtFrm> window(shownWindow());
        auto *view = new SyncedLyricsView(window->RichEdit1, LrcLyrics::parse(Song),
                                          playback.probe(), playback.file);
        playback.seconds = 5.5;
        QTRY_COMPARE_WITH_TIMEOUT(view->currentLine(), 2, 1000);
        playback.file = QStringLiteral("/music/next.mp3");
        playback.seconds = 11.5;
        QTRY_VERIFY_WITH_TIMEOUT(!view->isFollowing(), 1000);
        QCOMPARE(view->currentLine(), -1);
        QVERIFY(window->RichEdit1->extraSelections().isEmpty());
    }

    void libraryTextWithTimeTagsFollowsTheMedium()
    {
        FakePlayback playback;
        playback.seconds = 7.5;
        SongTextDisplay display(nullptr, answeredAtOnce([](const QString &) {
            return SongTextRecord{SongTextRecord::Status::Found, Song};
        }));
        display.setPlaybackProbe(playback.probe());
        QVERIFY(display.ShowSongText(QStringLiteral("月亮代表我的心"), 220, false, false));
        TsongtxtFrm *window = display.current();
        QVERIFY(window);
        QCOMPARE(window->text().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("你问我爱你有多深"));
        QTRY_COMPARE_WITH_TIMEOUT(highlightedText(window->RichEdit1),
                                  QStringLiteral("我的爱也真"), 1000);
    }

    // A title tag alone does not make text timed: the text is shown exactly as given, tag
    // included, and no SyncedLyricsView is made under the window.
    void plainLibraryTextShowsAsBefore()
    {
        const QString plain = QStringLiteral("[ti:歌名]\n没有时间的歌词");
        SongTextDisplay display(nullptr, answeredAtOnce([plain](const QString &) {
            return SongTextRecord{SongTextRecord::Status::Found, plain};
        }));
        FakePlayback playback;
        display.setPlaybackProbe(playback.probe());
        QVERIFY(display.ShowSongText(QStringLiteral("歌名"), 220, false, false));
        QCOMPARE(display.current()->text(), plain);
        QVERIFY(!display.current()->findChild<SyncedLyricsView *>());
    }

    void lyricsFileBesideTheMediumComesFirst()
    {
        TempFolder folder;
        folder.write(QStringLiteral("song.mp3"), "audio");
        folder.write(QStringLiteral("song.lrc"), encoded(Song, "GB18030"));
        // The lookup only records names, so an empty list afterwards shows the library was never
        // asked.
        QStringList asked;
        SongTextDisplay display(nullptr, answeredAtOnce([&asked](const QString &name) {
            asked << name;
            return SongTextRecord{SongTextRecord::Status::Found, QStringLiteral("库里的")};
        }));
        FakePlayback playback;
        playback.file = folder.file(QStringLiteral("song.mp3"));
        playback.seconds = 13.2;
        display.setPlaybackProbe(playback.probe());
        QSignalSpy done(&display, &SongTextDisplay::mediumLyricsDone);

        display.ShowMediumLyrics(playback.file, QStringLiteral("song.mp3"), 0);
        // The result arrives through mediumLyricsDone within five seconds; its first argument is
        // true when the file beside the medium was used.
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().toBool(), true);
        QVERIFY(asked.isEmpty());
        // The title is built from the display name passed in, not from the file path.
        QCOMPARE(display.current()->windowTitle(), QStringLiteral("歌词：song.mp3"));
        QTRY_COMPARE_WITH_TIMEOUT(highlightedText(display.current()->RichEdit1),
                                  QStringLiteral("已经打动我的心"), 1000);
    }

    // Without a file the signal carries false, the lookup is asked once with the display name, and
    // the library's text is shown.
    void withoutLyricsFileTheLibraryIsAsked()
    {
        TempFolder folder;
        folder.write(QStringLiteral("song.mp3"), "audio");
        QStringList asked;
        SongTextDisplay display(nullptr, answeredAtOnce([&asked](const QString &name) {
            asked << name;
            return SongTextRecord{SongTextRecord::Status::Found, QStringLiteral("库里的")};
        }));
        QSignalSpy done(&display, &SongTextDisplay::mediumLyricsDone);
        display.ShowMediumLyrics(folder.file(QStringLiteral("song.mp3")),
                                 QStringLiteral("song.mp3"), 0);
        QVERIFY(done.wait(5000));
        QCOMPARE(done.first().first().toBool(), false);
        QCOMPARE(asked, QStringList{QStringLiteral("song.mp3")});
        QCOMPARE(display.current()->text(), QStringLiteral("库里的"));
    }

    // The answer arrives through lyricsBesideLookedFor with the medium and whether a file was
    // found, and HasLyricsBeside only knows the answer for the medium looked for last.
    void lyricsBesideAreLookedForAsAMediumStarts()
    {
        TempFolder folder;
        folder.write(QStringLiteral("with.mp3"), "audio");
        folder.write(QStringLiteral("with.lrc"), Song.toUtf8());
        folder.write(QStringLiteral("without.mp3"), "audio");
        const QString with = folder.file(QStringLiteral("with.mp3"));
        const QString without = folder.file(QStringLiteral("without.mp3"));
        SongTextDisplay display(nullptr, {});
        QSignalSpy looked(&display, &SongTextDisplay::lyricsBesideLookedFor);

        display.lookForLyricsBeside(with);
        QVERIFY(!display.HasLyricsBeside(with)); // not known before the look has ended
        QVERIFY(looked.wait(5000));
        QVERIFY(display.HasLyricsBeside(with));
        QVERIFY(!display.HasLyricsBeside(without));

        display.lookForLyricsBeside(without);
        QVERIFY(!display.HasLyricsBeside(with)); // another medium plays now
        QVERIFY(looked.wait(5000));
        QCOMPARE(looked.last().at(1).toBool(), false);
        QVERIFY(!display.HasLyricsBeside(without));

        // A look overtaken by the next medium's says nothing.
        looked.clear();
        // Two looks in a row: only the second may signal, and the 200 ms wait gives a stray first
        // signal time to arrive.
        display.lookForLyricsBeside(with);
        display.lookForLyricsBeside(without);
        QVERIFY(looked.wait(5000));
        QTest::qWait(200);
        QCOMPARE(looked.size(), 1);
        QCOMPARE(looked.first().first().toString(), without);
    }

    // ShowTip called right after ShowMediumLyrics wins: after 500 ms no done signal has come and
    // the window still holds the tip, whose first argument is the text and second the title.
    void anOvertakenLookUpIsDropped()
    {
        TempFolder folder;
        folder.write(QStringLiteral("first.mp3"), "audio");
        folder.write(QStringLiteral("first.lrc"), Song.toUtf8());
        SongTextDisplay display(nullptr, {});
        QSignalSpy done(&display, &SongTextDisplay::mediumLyricsDone);
        display.ShowMediumLyrics(folder.file(QStringLiteral("first.mp3")),
                                 QStringLiteral("first"), 0);
        // The welcome tip takes the window before the file is read.
        display.ShowTip(QStringLiteral("提示"), QStringLiteral("友情提示"));
        QTest::qWait(500);
        QCOMPARE(done.count(), 0);
        QCOMPARE(display.current()->windowTitle(), QStringLiteral("友情提示"));
        QCOMPARE(display.current()->text(), QStringLiteral("提示"));
    }
};

// Generates main, which creates the application object the windows need and then runs every slot.
QTEST_MAIN(SyncedLyricsTest)
#include "SyncedLyricsTest.moc"
