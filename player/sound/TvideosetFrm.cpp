#include "TvideosetFrm.h"

TvideosetFrm::TvideosetFrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("videosetFrm"));
    setWindowTitle(QStringLiteral("播放设置") + QString(83, QLatin1Char(' ')));
    resize(270, 101);
}
