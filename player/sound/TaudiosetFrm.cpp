#include "TaudiosetFrm.h"

TaudiosetFrm::TaudiosetFrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("audiosetFrm"));
    setWindowTitle(QStringLiteral("音频控制"));
    resize(270, 100);
}
