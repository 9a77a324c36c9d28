#include "DroppedFiles.h"

#include "TmainFrm.h"
#include "LocalPath.h"
#include "interfaces/ListWindowInterface.h"
#include "mediadata/PlayList.h"
#include "playback/MediaKind.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

const QString &DroppedFiles::DefaultOpenFilter = MediaOpenFilter;

bool DroppedFiles::accepts(const QString &path, const QString &filter)
{
    // Kinds the filter text predates, which people drop most today: without them a dropped
    // film or album vanishes without a word.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot);
    return filter.contains(extension, Qt::CaseSensitive) ||
           CurrentMediaExtensions.contains(extension, Qt::CaseInsensitive);
}

void TmainFrm::AcceptDroppedFiles(const QStringList &paths)
{
    ListWindowInterface *list = m_links.list;
    if (!list)
        return;
    // Paths are taken whole: cutting a long path short would add a file that does not exist.
    QStringList accepted;
    for (const QString &path : paths) {
        if (DroppedFiles::accepts(path, OpenFilter))
            accepted.append(path);
    }
    list->playList().append(accepted);
    if (!list->listWidget()->isVisible())
        list->listWidget()->show();
    if (list->listMode() >= 2)
        list->showPlayListView();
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
            paths.append(LocalPath::fromFileUrl(url));
    }
    event->acceptProposedAction();
    AcceptDroppedFiles(paths);
}
