/*
 * Only the tooltip wake-up delay changes, to 10 ms; every other hint comes from the proxied style.
 */
#include "ToolTipStyle.h"

int ToolTipStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return 10;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
