#include "TdisplayFrm.h"

TdisplayFrm::TdisplayFrm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("displayFrm"));
    setWindowTitle(QStringLiteral("视频窗口") + QString(48, QLatin1Char(' ')));
    resize(374, 302);
}
