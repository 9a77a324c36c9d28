#include "DroppedFiles.h"

#include "TmainFrm.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"
#include "ui_TlstFrm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

const QString DroppedFiles::DefaultOpenFilter = QStringLiteral(
    "视频文件(*.dat;*.mpg;*.rm;*.swf;*.gif;*.avi)|*.DAT;*.MPG;*.MPV;*.M1V;*.M2V;*.MOV;*.AVI;"
    "*.VBS;*.QT;*.VOE;*.RM;*.RA;*.RAM;*.GIF;*.SWF;*.wmv;*vob;*.asf;*.asx;*rmvb|"
    "音频文件(*.cda;*.midi;*.mp3;*.wav;*.wma)|*.CDA;*.MID;*.MP3;*.MP2;*.MP1;*.ABS;*.WAV;*.wma|"
    "图像文件(*.bmp;*.jpg;*.gif)|*.BMP;*.JPG;*.JPEG;*.gif|"
    "所有媒体文件(*.*)|*.DAT;*.MPG;.mpeg;*.mpv;*.mpa;*.mpe;*.M1V;*.M2V;*.MOV;*.AVI;*.VBS;*.QT;"
    "*.VOE;*.CDA;*.MID;*.MP3;*.MP2;*.MP1;*.ABS;*.WAV;*.asf;*.asx;*.rmi;*.ra;*.ram;*.rm;*.rmm;"
    "*.aif;*.aifc;*.aiff;*.au;*.snd;*.gif;*.jpg;*.jpeg;*.pls;*mls;*.swf;*.wma;*.wmv;*.wax;*vob;"
    "*rmvb|所有文件(*.*)|*.*");

bool DroppedFiles::accepts(const QString &path, const QString &filter)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot);
    return filter.contains(extension, Qt::CaseSensitive);
}

void TmainFrm::AcceptDroppedFiles(const QStringList &paths)
{
    TlstFrm *list = m_windows.lstFrm;
    if (!list)
        return;
    // Paths are taken whole: cutting a long path short would add a file that does not exist.
    QStringList accepted;
    for (const QString &path : paths) {
        if (DroppedFiles::accepts(path, OpenFilter))
            accepted.append(path);
    }
    list->playList().append(accepted);
    if (!list->isVisible())
        list->show();
    if (list->ListMode >= 2) {
        list->ListMode = 0;
        QTreeWidget *tree = list->controls().TreeView1;
        tree->setCurrentItem(tree->topLevelItem(0));
        list->TreeView1Click();
    }
}

void TmainFrm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TmainFrm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    AcceptDroppedFiles(paths);
}
