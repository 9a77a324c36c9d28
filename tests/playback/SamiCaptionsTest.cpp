// The caption files as libmpv is given them: one language kept of several, in one pass.
#include "SamiCaptions.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

namespace {

// KRCC is declared before ZHCC, so Korean is the language every test built on Head expects to be
// kept.
const QString Head = QStringLiteral(
    "<SAMI>\r\n<HEAD><STYLE TYPE=\"text/css\"><!--\r\n"
    ".KRCC {Name:Korean; lang:ko-KR; SAMIType:CC;}\r\n"
    ".ZHCC {Name:Chinese; lang:zh-CN; SAMIType:CC;}\r\n--></STYLE></HEAD>\r\n<BODY>\r\n");
const QString Tail = QStringLiteral("</BODY>\r\n</SAMI>\r\n");

// The moments of the body, each as "start:text", whitespace trimmed; what the decoder sees.
QStringList momentsOf(const QString &text)
{
    // Only the start value is captured; any further attributes up to '>' are skipped, and tags
    // match in any case.
    static const QRegularExpression sync(QStringLiteral("<sync\\s+start\\s*=\\s*(\\d+)[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList moments;
    QRegularExpressionMatchIterator it = sync.globalMatch(text);
    QRegularExpressionMatch previous;
    // Records the moment that began at previous as "start:text", with its text running up to end;
    // before the first match it adds nothing.
    auto close = [&](qsizetype end) {
        if (previous.hasMatch())
            moments << previous.captured(1) + QLatin1Char(':') +
                           text.mid(previous.capturedEnd(), end - previous.capturedEnd()).trimmed();
    };
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Each SYNC tag closes the moment before it at the tag's own start.
        close(match.capturedStart());
        previous = match;
    }
    // The last moment ends at </BODY>, or at the end of the text without it; e.g. "<SYNC
    // Start=1500>\r\n</BODY>" yields "1500:".
    const qsizetype end = text.indexOf(QLatin1String("</BODY>"), Qt::CaseInsensitive);
    close(end < 0 ? text.size() : end);
    return moments;
}

} // namespace

class SamiCaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheFirstDeclaredLanguage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("moments");
        // Both paragraphs share one moment: the ZHCC paragraph is cut out and the moment itself
        // stays.
        QTest::newRow("both languages in one moment")
            << "<SYNC Start=500><P Class=ZHCC>你好</P><P Class=KRCC>안녕</P>\r\n"
               "<SYNC Start=1500><P Class=ZHCC>&nbsp;</P><P Class=KRCC>&nbsp;</P>\r\n"
            << QStringList{"500:<P Class=KRCC>안녕</P>", "1500:<P Class=KRCC>&nbsp;</P>"};
        // Each language in a moment of its own at the same time: the moment left empty goes,
        // or it would end the kept caption where it starts.
        QTest::newRow("a moment per language, kept one first")
            << "<SYNC Start=500><P Class=KRCC>안녕</P>\r\n<SYNC Start=500><P "
               "Class=ZHCC>你好</P>\r\n"
               "<SYNC Start=1500><P Class=KRCC>&nbsp;</P>\r\n"
               "<SYNC Start=1500><P Class=ZHCC>&nbsp;</P>\r\n"
            << QStringList{"500:<P Class=KRCC>안녕</P>", "1500:<P Class=KRCC>&nbsp;</P>"};
        // The order of the two moments at one time does not matter: either way only the KRCC
        // moment is left at 500 and at 1500.
        QTest::newRow("a moment per language, kept one second")
            << "<SYNC Start=500><P Class=ZHCC>你好</P>\r\n<SYNC Start=500><P "
               "Class=KRCC>안녕</P>\r\n"
               "<SYNC Start=1500><P Class=ZHCC>&nbsp;</P>\r\n"
               "<SYNC Start=1500><P Class=KRCC>&nbsp;</P>\r\n"
            << QStringList{"500:<P Class=KRCC>안녕</P>", "1500:<P Class=KRCC>&nbsp;</P>"};
        // Without closing tags a paragraph runs to the next tag; the moment at 900 holds only
        // Chinese, so it goes entirely rather than ending the Korean caption early.
        QTest::newRow("paragraphs without closing tags")
            << "<SYNC Start=500><P Class=ZHCC>你好\r\n<P Class=KRCC>안녕\r\n"
               "<SYNC Start=900><P Class=ZHCC>再见\r\n<SYNC Start=1500><P Class=KRCC>&nbsp;\r\n"
            << QStringList{"500:<P Class=KRCC>안녕", "1500:<P Class=KRCC>&nbsp;"};
        // Class names match in any case and with either kind of quote, and a space inside a
        // closing tag is accepted.
        QTest::newRow("lower-case tags and quoted classes")
            << "<sync start=500><p class=\"zhcc\">你好</p ><p class='krcc'>안녕</p>\r\n"
            << QStringList{"500:<p class='krcc'>안녕</p>"};
        // An empty moment the file itself has ends a caption on purpose: it stays.
        QTest::newRow("an empty moment of the file's own")
            << "<SYNC Start=500><P Class=KRCC>안녕</P>\r\n<SYNC Start=1500>\r\n"
            << QStringList{"500:<P Class=KRCC>안녕</P>", "1500:"};
        // A paragraph without a class is kept while the classed Chinese one beside it goes.
        QTest::newRow("a paragraph without a class stays")
            << "<SYNC Start=500><P>공지</P><P Class=ZHCC>你好</P>\r\n"
            << QStringList{"500:<P>공지</P>"};
    }

    void keepsTheFirstDeclaredLanguage()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, moments);
        // Only the body may change: Head and Tail must come back character for character.
        const QString result = SamiCaptions::normalised(Head + body + Tail);
        QVERIFY(result.startsWith(Head));
        QVERIFY(result.endsWith(Tail));
        QCOMPARE(momentsOf(result), moments);
    }

    void leavesFilesOfOneLanguageAsTheyAre_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Only ZHCC is declared, so the file counts as one language and is left alone, even though
        // its body uses KRCC.
        const QString oneLanguage =
            QStringLiteral("<SAMI>\r\n<HEAD><STYLE><!--\r\n.ZHCC {lang:zh-CN;}\r\n--></STYLE>"
                           "</HEAD>\r\n<BODY><SYNC Start=1><P Class=KRCC>x</P>\r\n</BODY></SAMI>");
        QTest::newRow("one language") << oneLanguage << oneLanguage;
        // The leading spaces and the lower-case opening tag with its attribute become a bare
        // "<SAMI>"; mid(6) skips the six characters of oneLanguage's own "<SAMI>".
        QTest::newRow("opening tag made upper-case")
            << "  <sami lang=x>" + oneLanguage.mid(6) << "<SAMI>" + oneLanguage.mid(6);
        // Text without a SAMI tag comes back unchanged.
        QTest::newRow("not a caption file") << QStringLiteral("1\r\n00:00:01,000 --> 2\r\n<P>x")
                                            << QStringLiteral("1\r\n00:00:01,000 --> 2\r\n<P>x");
    }

    void leavesFilesOfOneLanguageAsTheyAre()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SamiCaptions::normalised(text), expected);
    }

    // Broken markup ends the work without losing what comes before it.
    void brokenMarkupKeepsTheRest_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // A tag that never closes stops the work there, and the text from that point on is kept as
        // it was.
        QTest::newRow("paragraph tag never closed")
            << "<SYNC Start=1><P Class=KRCC>a</P><P Class=ZHCC"
            << "<SYNC Start=1><P Class=KRCC>a</P><P Class=ZHCC";
        QTest::newRow("moment tag never closed")
            << "<SYNC Start=1><P Class=KRCC>a</P><SYNC Start=2"
            << "<SYNC Start=1><P Class=KRCC>a</P><SYNC Start=2";
        // A dropped paragraph with no end is removed through to the end of the text.
        QTest::newRow("dropped paragraph runs to the end")
            << "<SYNC Start=1><P Class=KRCC>a</P><P Class=ZHCC>b"
            << "<SYNC Start=1><P Class=KRCC>a</P>";
    }

    void brokenMarkupKeepsTheRest()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        // No Tail is appended, so each broken row runs to the very end of the text.
        QCOMPARE(SamiCaptions::normalised(Head + body), Head + expected);
    }

    // A two-language file of 1 MB, a moment per language: every kept caption is there and no
    // other. The time it takes is measured in bench/playback; the bound here only catches a
    // return to work that grows with the square of the size (it took 20 s).
    void aLargeTwoLanguageFileKeepsEveryCaption()
    {
        QString body;
        int captions = 0;
        // 700 Ki UTF-16 units, mostly Korean and Chinese characters that take three bytes each in
        // UTF-8, come to about 1 MB.
        while (body.size() < 700 * 1024) { // about 1 MB as UTF-8
            // Both languages share each start time, one second apart per caption: 0, 1000, 2000
            // and so on.
            const int at = captions * 1000;
            body += QStringLiteral("<SYNC Start=%1><P Class=KRCC>한국어 자막 %2</P>\r\n"
                                   "<SYNC Start=%1><P Class=ZHCC>中文字幕 %2</P>\r\n")
                        .arg(at)
                        .arg(captions);
            ++captions;
        }
        QElapsedTimer timer;
        timer.start();
        const QString result = SamiCaptions::normalised(Head + body + Tail);
        // Five seconds only separates linear work from work that grows with the square of the
        // size.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        const QStringList moments = momentsOf(result);
        // Exactly one moment per caption remains: every Chinese moment is gone and every Korean
        // one is kept.
        QCOMPARE(moments.size(), captions);
        // Checks the first, the middle and the last caption, so a loss at either end or in the
        // middle shows.
        for (int i : {0, captions / 2, captions - 1})
            QCOMPARE(moments.at(i),
                     QStringLiteral("%1:<P Class=KRCC>한국어 자막 %2</P>").arg(i * 1000).arg(i));
        // No Chinese paragraph survives anywhere in the result.
        QVERIFY(!result.contains(QLatin1String("ZHCC>")));
    }
};

// Needs only the event loop and no windows.
QTEST_GUILESS_MAIN(SamiCaptionsTest)
#include "SamiCaptionsTest.moc"
