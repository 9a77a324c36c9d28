// Subtitle files beside a medium: which belong to it, in what language, in what encoding,
// and what libmpv is handed for each.
#include "SidecarSubtitles.h"
#include "SubtitlePreparation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text in a legacy encoding, by the system's iconv.
QByteArray iconvFromUtf8(const QString &text, const QString &encoding)
{
    // Runs the system iconv as a child process, with the UTF-8 text fed on its standard input.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
                {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), encoding});
    // Closing the write channel tells iconv its input has ended; without it iconv would not exit,
    // and the 10 s wait would run out.
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    // A timeout or a nonzero exit gives an empty array. encodingOfEachFile checks for that, so it
    // cannot silently test empty input.
    if (!iconv.waitForFinished(10000) || iconv.exitCode() != 0)
        return QByteArray();
    return iconv.readAllStandardOutput();
}

// Parent folders are made first so that names such as "Subs/FILM.ENG.SRT" land in subfolders. The
// result is true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A leading UTF-8 byte-order mark is dropped so the decoded text does not begin with U+FEFF. An
// unreadable file gives an empty string.
QString contentsAsUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// A single cue shown from 0.3 s to 9 s, with CRLF line ends. The given text sits between the
// timing line and the closing blank line.
QString srt(const QString &text)
{
    return QStringLiteral("1\r\n00:00:00,300 --> 00:00:09,000\r\n") + text +
           QStringLiteral("\r\n\r\n");
}

// Samples for the three legacy encodings: traditional Chinese for Big5, Korean for CP949, and
// simplified Chinese for GBK.
const QString Taiwanese = QStringLiteral("《瀚神出品》這是一個測試字幕，歡迎收看今天的節目。");
const QString Korean = QStringLiteral("우-우 안녕하세요. 오늘의 프로그램에 오신 것을 환영합니다.");
const QString Chinese = QStringLiteral("这是一个测试字幕，欢迎收看今天的节目。");

} // namespace

class SubtitleFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // belongs says whether the file counts as a subtitle of "film". tag is what lies between the
    // medium's name and the extension, kept in its own case. language is the code that tag maps
    // to, and is empty when the tag is unknown or absent. For example, "film.english.forced.srt"
    // gives the tag "english.forced" and the language "en". Rows that do not belong expect an
    // empty tag and language.
    void namesThatBelongToTheMedium_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("belongs");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("language");
        QTest::newRow("plain") << "film.srt" << true << ""
                               << "";
        QTest::newRow("zh") << "film.zh.srt" << true << "zh"
                            << "zh";
        QTest::newRow("chs") << "film.chs.srt" << true << "chs"
                             << "zh";
        QTest::newRow("cht, upper case") << "FILM.CHT.SRT" << true << "CHT"
                                         << "zh";
        QTest::newRow("简体") << "film.简体.ass" << true << "简体"
                              << "zh";
        QTest::newRow("繁體中文") << "film.繁體中文.ssa" << true << "繁體中文"
                                  << "zh";
        QTest::newRow("zh-TW") << "film.zh-TW.srt" << true << "zh-TW"
                               << "zh";
        QTest::newRow("chs&eng") << "film.chs&eng.srt" << true << "chs&eng"
                                 << "zh";
        QTest::newRow("eng") << "film.eng.srt" << true << "eng"
                             << "en";
        QTest::newRow("english, forced") << "film.english.forced.srt" << true << "english.forced"
                                         << "en";
        QTest::newRow("ko") << "film.ko.srt" << true << "ko"
                            << "ko";
        QTest::newRow("jpn, SAMI") << "film.jpn.smi" << true << "jpn"
                                   << "ja";
        QTest::newRow("unknown tag") << "film.director.srt" << true << "director"
                                     << "";
        QTest::newRow("VobSub index") << "film.idx" << true << ""
                                      << "";
        QTest::newRow("WebVTT") << "film.en.vtt" << true << "en"
                                << "en";
        QTest::newRow("another medium's") << "film2.srt" << false << ""
                                          << "";
        QTest::newRow("a longer name") << "filmography.srt" << false << ""
                                       << "";
        QTest::newRow("not a subtitle") << "film.nfo" << false << ""
                                        << "";
        QTest::newRow("the medium itself") << "film.mkv" << false << ""
                                           << "";
        QTest::newRow("text notes") << "film.txt" << false << ""
                                    << "";
    }

    void namesThatBelongToTheMedium()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, belongs);
        QFETCH(QString, tag);
        QFETCH(QString, language);
        const SidecarSubtitles::Naming named =
            SidecarSubtitles::naming(QStringLiteral("film"), fileName);
        QCOMPARE(named.belongs, belongs);
        QCOMPARE(named.tag, tag);
        QCOMPARE(named.language, language);
    }

    // The language is judged from the script. A Han word among Hangul still counts as Korean, kana
    // marks Japanese, and Latin-only text gives an empty language.
    void languageOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::newRow("simplified") << Chinese << "zh";
        QTest::newRow("traditional") << Taiwanese << "zh";
        QTest::newRow("Korean with a Han word")
            << QStringLiteral("안녕하세요 大韓民國 사람") << "ko";
        QTest::newRow("Japanese") << QStringLiteral("今日はいい天気です") << "ja";
        QTest::newRow("English") << QStringLiteral("Hello there") << "";
    }

    void languageOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QCOMPARE(SidecarSubtitles::languageOfText(text), language);
    }

    // Each file's encoding is judged on its own.
    void encodingOfEachFile_data()
    {
        // The expected label is not always the name passed to iconv. GBK text is expected to be
        // reported as GB18030, and the mark iconv writes for "UTF-16" is expected to read as
        // little-endian.
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("Big5") << iconvFromUtf8(srt(Taiwanese), QStringLiteral("BIG5"))
                              << QByteArray("BIG5");
        QTest::newRow("CP949") << iconvFromUtf8(srt(Korean), QStringLiteral("CP949"))
                               << QByteArray("CP949");
        QTest::newRow("GBK") << iconvFromUtf8(srt(Chinese), QStringLiteral("GBK"))
                             << QByteArray("GB18030");
        QTest::newRow("UTF-8") << srt(Korean).toUtf8() << QByteArray("UTF-8");
        QTest::newRow("UTF-8 with its mark")
            << "\xEF\xBB\xBF" + srt(Korean).toUtf8() << QByteArray("UTF-8");
        QTest::newRow("UTF-16LE with its mark")
            << iconvFromUtf8(srt(Korean), QStringLiteral("UTF-16")) << QByteArray("UTF-16LE");
    }

    void encodingOfEachFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, encoding);
        QVERIFY(!contents.isEmpty());
        QCOMPARE(SubtitlePreparation::encodingOfHead(contents), encoding);
    }

    // What libmpv is handed for the files beside "film.mp4": every one that belongs, from the
    // medium's folder and its subtitle folders, as UTF-8 with its language, Chinese first.
    void filesBesideAMediumAreHandedOnAsUtf8_data()
    {
        // Expected rows follow the order sidecarsOf returns. A tagged file is titled by its tag
        // ("film.zh.srt" gives "zh"), and an untagged one by its file name. An untagged file's
        // language comes from its text, so a Big5 film.srt gives "zh".
        QTest::addColumn<QStringList>("files");    // name=encoding
        QTest::addColumn<QStringList>("expected"); // title|language|text
        QTest::newRow("Big5 film.zh.srt")
            << QStringList{"film.zh.srt=BIG5"} << QStringList{"zh|zh|" + Taiwanese};
        QTest::newRow("CP949 film.ko.srt")
            << QStringList{"film.ko.srt=CP949"} << QStringList{"ko|ko|" + Korean};
        QTest::newRow("Big5 film.srt, CP949 film.ko.srt")
            << QStringList{"film.ko.srt=CP949", "film.srt=BIG5"}
            << QStringList{"film.srt|zh|" + Taiwanese, "ko|ko|" + Korean};
        QTest::newRow("Big5 film.smi, CP949 film.srt")
            << QStringList{"film.smi=BIG5", "film.srt=CP949"}
            << QStringList{"film.smi|zh|" + Taiwanese, "film.srt|ko|" + Korean};
        // The files under "other/" and the file "film2.srt" are written but must not be handed on.
        // The folder "Subs" and the name "FILM.ENG.SRT" test that case does not matter.
        QTest::newRow("in Subs and subtitles folders, any case")
            << QStringList{"Subs/FILM.ENG.SRT=UTF-8", "subtitles/film.简体.srt=GBK",
                           "other/film.fr.srt=UTF-8", "film2.srt=UTF-8"}
            << QStringList{"简体|zh|" + Chinese, "ENG|en|Hello"};
    }

    void filesBesideAMediumAreHandedOnAsUtf8()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath(QStringLiteral("film.mp4")), "not a real video"));
        for (const QString &entry : files) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString encoding = entry.section(QLatin1Char('='), 1);
            QString text = encoding == QLatin1String("BIG5")    ? Taiwanese
                           : encoding == QLatin1String("CP949") ? Korean
                           : encoding == QLatin1String("GBK")   ? Chinese
                                                                : QStringLiteral("Hello");
            if (name.endsWith(QLatin1String(".smi")))
                text =
                    QStringLiteral("<SAMI><BODY><SYNC Start=300><P>%1</P></BODY></SAMI>").arg(text);
            else
                text = srt(text);
            // With "UTF-8" as the target, iconv passes the text through unchanged.
            QVERIFY(writeFile(folder.filePath(name), iconvFromUtf8(text, encoding)));
        }
        // copies stays alive until every prepared track's path has been read.
        SubtitleCopyFolder copies;
        const QList<PreparedSubtitle> prepared =
            SubtitlePreparation::sidecarsOf(folder.filePath(QStringLiteral("film.mp4")), copies);
        QStringList handed;
        for (const PreparedSubtitle &track : prepared) {
            const QString text = contentsAsUtf8(track.path);
            // When more tracks come back than expected, value() gives an empty string. Every text
            // contains that, so the extra entry ends with an empty text and the list sizes differ
            // in the comparison. When the expected text is missing, the whole file text is put in
            // instead, so the failure shows what was handed on.
            const QString expectedText = expected.value(handed.size()).section(QLatin1Char('|'), 2);
            handed << track.title + QLatin1Char('|') + track.language + QLatin1Char('|') +
                          (text.contains(expectedText) ? expectedText : text);
        }
        QCOMPARE(handed, expected);
    }

    // A medium path that does not exist gives an empty list instead of an error.
    void noFilesForAMediumThatIsNoFile()
    {
        SubtitleCopyFolder copies;
        QVERIFY(SubtitlePreparation::sidecarsOf(QStringLiteral("/nonexistent/film.mp4"), copies)
                    .isEmpty());
    }

    // A DVD's picture subtitles: the index is handed on, its ".sub" is not read as text.
    void aVobSubIsHandedOnByItsIndex()
    {
        // film.sub is written beside the index, so a single result shows that the .sub is not
        // listed as a separate text subtitle.
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath(QStringLiteral("film.mp4")), "x"));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("film.idx")), "# VobSub index file"));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("film.sub")), QByteArray(64, '\0')));
        const QList<SidecarSubtitles::File> found =
            SidecarSubtitles::find(folder.filePath(QStringLiteral("film.mp4")));
        QCOMPARE(found.size(), 1);
        QCOMPARE(QFileInfo(found.first().path).fileName(), QStringLiteral("film.idx"));
        QVERIFY(found.first().picture);
    }
};

QTEST_GUILESS_MAIN(SubtitleFilesTest)
#include "SubtitleFilesTest.moc"
