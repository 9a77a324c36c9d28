// Times the caption normaliser on 1 MB files of two languages, both ways such files are
// written: both languages in one moment, and a moment per language. Median of seven runs.
#include "BenchReport.h"
#include "SamiCaptions.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <vector>

namespace {

// Builds a SAMI text whose head declares a Chinese and a Korean class, then appends captions a
// second apart in batches of 100 until its UTF-8 form reaches 1 MB. With momentPerLanguage the
// Korean paragraph gets its own SYNC at the same start time; otherwise it follows the Chinese one
// inside a single SYNC.
QString twoLanguageFile(bool momentPerLanguage)
{
    QString text = QStringLiteral(
        "<SAMI>\r\n<HEAD><STYLE TYPE=\"text/css\"><!--\r\n"
        ".KRCC {Name:Korean; lang:ko-KR; SAMIType:CC;}\r\n"
        ".ZHCC {Name:Chinese; lang:zh-CN; SAMIType:CC;}\r\n--></STYLE></HEAD>\r\n<BODY>\r\n");
    // The size is checked only once per batch, because toUtf8 encodes the whole text again each
    // time, so the file can end up over 1 MB by up to one batch.
    for (int caption = 0; text.toUtf8().size() < 1024 * 1024; caption += 100) {
        for (int i = caption; i < caption + 100; ++i)
            text += QStringLiteral("<SYNC Start=%1><P Class=ZHCC>第%2句中文字幕，欢迎收看。</P>")
                        .arg(i * 1000)
                        .arg(i) +
                    (momentPerLanguage ? QStringLiteral("\r\n<SYNC Start=%1>").arg(i * 1000)
                                       : QString()) +
                    QStringLiteral("<P Class=KRCC>%1번째 한국어 자막입니다.</P>\r\n").arg(i);
    }
    return text + QStringLiteral("</BODY>\r\n</SAMI>\r\n");
}

qint64 medianNanoseconds(const QString &text)
{
    std::vector<qint64> runs;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString result = SamiCaptions::normalised(text);
        runs.push_back(timer.nsecsElapsed());
        // A line is printed whenever the result is not shorter than the input.
        if (result.size() >= text.size())
            std::printf("nothing was left out\n");
    }
    // With seven runs sorted, index 7 / 2 = 3 is the middle one.
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main()
{
    bool met = true;
    // Each goal of 0.1 s is checked against the median, not the single runs.
    met &= BenchReport::stepWithin("1 MB SAMI, two languages in each moment",
                                   medianNanoseconds(twoLanguageFile(false)), 0.1);
    met &= BenchReport::stepWithin("1 MB SAMI, a moment per language",
                                   medianNanoseconds(twoLanguageFile(true)), 0.1);
    return met ? 0 : 1;
}
