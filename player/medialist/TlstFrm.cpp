#include "TlstFrm.h"

#include "PlayList.h"

TlstFrm::TlstFrm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_playList(new PlayList(this))
{
    setObjectName(QStringLiteral("lstFrm"));
    setWindowTitle(QStringLiteral("媒体列表"));
    resize(382, 225);
}
