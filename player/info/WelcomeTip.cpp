/*
 * Picks and shows the start-up tip. nextStart reads the stored count from the settings file,
 * textForStart chooses the online tip or the welcome text by the parity of the start number, and
 * show passes the result to the song-text window. saveStart writes the number back when the caller
 * asks.
 */
#include "WelcomeTip.h"

#include "IniFile.h"
#include "interfaces/SongTextInterface.h"

#include <QStringList>

namespace {

const QString CountSection = QStringLiteral("bgImage");
const QString CountKey = QStringLiteral("StartCount");

} // namespace

namespace WelcomeTip {

QString welcomeText()
{
    const QStringList paragraphs{
        QStringLiteral("欢迎使用Velmaris!"),
        QStringLiteral("您可以从主界面中打开、搜索本地媒体或光盘来播放。对于多音轨的媒体(VCD、"
                       "DVD),您还可以调整声道尽显卡拉OK风采;"),
        QStringLiteral("点击主界面左下角『媒体列表』小按钮打开媒体列表界面,在此您可编辑媒体列表;"),
        QStringLiteral("也可点击网络媒体库中的网络电视、电台、音乐、电影等进行播放,"
                       "并收藏您喜欢的媒体资源;"),
        QStringLiteral("本窗口可根据您选择播放的媒体智能地进行相关提示,您若不喜欢它,"
                       "可在播放设置中的『自动窗口提示』关闭它."),
        QStringLiteral("  >>>>>>> 祝您愉快每一天！<<<<<<<"),
    };
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString caption()
{
    return QStringLiteral("友情提示");
}

QString textForStart(int startNumber, const QString &onlineTip)
{
    // Start 4 with a tip shows the tip; start 4 with an empty tip, and every odd start, shows the
    // welcome text.
    if (startNumber % 2 == 0 && !onlineTip.isEmpty())
        return onlineTip;
    return welcomeText();
}

int nextStart(const IniFile &settings)
{
    // A negative stored count reads as 0, so the next start is 1, never 0, and show's 0 stays free
    // to mean nothing was shown.
    const int previous = qMax(0, settings.readInteger(CountSection, CountKey, 0));
    // Only the parity matters; the wrap at an even number keeps it while the count never
    // overflows.
    return previous % 1000000 + 1;
}

bool saveStart(IniFile &settings, int startNumber)
{
    return settings.writeInteger(CountSection, CountKey, startNumber);
}

int show(bool autoTip, const QString &onlineTip, const IniFile &settings,
         SongTextInterface &display)
{
    if (!autoTip)
        return 0;
    const int start = nextStart(settings);
    display.ShowTip(textForStart(start, onlineTip), caption());
    return start;
}

} // namespace WelcomeTip
