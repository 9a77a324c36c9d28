#include "TScrFrm.h"

TScrFrm::TScrFrm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ScrFrm"));
    setWindowTitle(QStringLiteral("ScrFrm"));
    resize(640, 480);
}
