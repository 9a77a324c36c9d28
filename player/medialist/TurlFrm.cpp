#include "TurlFrm.h"

TurlFrm::TurlFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("urlFrm"));
    setWindowTitle(QStringLiteral("网上播放"));
    resize(384, 165);
}
