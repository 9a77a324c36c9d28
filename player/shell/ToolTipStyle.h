#pragma once

#include <QProxyStyle>

// Hints show after 10 ms instead of the usual wait, so the small buttons explain themselves
// as soon as the pointer rests on them.
class ToolTipStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};
