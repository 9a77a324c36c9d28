// The favourites: adding, the play list's "收藏", searching, reading and writing Favr.dxb.
#include "TlstFrm.h"

#include "AppPaths.h"
#include "interfaces/UrlWindowInterface.h"
#include "mediadata/FavouritesFile.h"
#include "mediadata/PlayList.h"
#include "ui_TlstFrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Builds the path from the writable program folder, a "data" subfolder and the fixed file name; it
// is computed anew on each call, so loading and saving always use the same rule.
QString TlstFrm::favouritesFile()
{
    return AppPaths::joinPath(
        AppPaths::joinPath(AppPaths::writableFolder(), QStringLiteral("data")),
        QStringLiteral("Favr.dxb"));
}

void TlstFrm::AddFavourite(const QString &name, const QString &address, FavouriteKind kind)
{
    QString shownName = name;
    QString label;
    // Local and custom favourites get fixed labels; a library favourite gets the label of its
    // category in the tree and a wrapped name.
    switch (kind) {
    case fkLocal:
        label = QStringLiteral("[本地媒体]");
        break;
    case fkCustom:
        label = QStringLiteral("[自定义媒体]");
        break;
    case fkLibrary: {
        const QTreeWidgetItem *node = ui->TreeView1->currentItem();
        // From a third-level node the label climbs one level, so a record taken from a node under
        // "港澳台" is labelled "[港澳台]"; a first- or second-level node labels with its own text.
        if (node && node->parent() && node->parent()->parent())
            node = node->parent();
        label = QLatin1Char('[') + (node ? node->text(0) : QString()) + QLatin1Char(']');
        // The name is wrapped in arrows and an empty one becomes "未命名", so a library favourite
        // never ends up with an empty name.
        shownName = QChar(u'→') + (name.isEmpty() ? QStringLiteral("未命名") : name) + QChar(u'←');
        break;
    }
    }
    // Without an address nothing is added, whatever label was worked out above.
    if (address.isEmpty())
        return;
    // For local and custom favourites an empty name falls back to the address itself.
    if (shownName.isEmpty())
        shownName = address;

    // Favourites added before the stored ones were read join them, so the next save keeps
    // both instead of replacing the file by the new ones alone.
    if (!FavLoaded) {
        // LoadFavourites replaces the whole list when the file is read, so it has to run before
        // the append. When the file is missing or damaged, the list in memory stays. FavLoaded is
        // set even when the file is unreadable; m_storedUnreadable then keeps SaveFavourites from
        // writing.
        LoadFavourites();
        FavLoaded = true;
    }
    m_favourites->append(shownName, label, address);
}

void TlstFrm::runFavouriteAdd()
{
    UrlWindowInterface *urlFrm = m_url;
    // The URL window must be wired here; URL1Click returns before calling this when it is not.
    urlFrm->prepare(UrlWindowInterface::Use::AddToFavourites);
    if (urlFrm->runModal())
        AddFavourite(urlFrm->favouriteName(), urlFrm->address(), fkCustom);
}

void TlstFrm::N19Click()
{
    UrlWindowInterface *urlFrm = m_url;
    const int row = m_playList->currentIndex();
    // Needs the URL window and a current play-list row with a non-empty entry; otherwise nothing
    // happens.
    if (!urlFrm || row < 0 || m_playList->at(row).isEmpty())
        return;
    const QString entry = m_playList->at(row);
    const QFileInfo file(entry);
    // An existing file is offered under its file name; an address that is not a file is offered as
    // "未命名".
    urlFrm->setFavouriteName(file.isFile() ? file.fileName() : QStringLiteral("未命名"));
    urlFrm->setAddress(entry);

    // The favourites branch of URL1Click runs under a temporary ListMode of 1, and the view is
    // restored afterwards. A larger count afterwards shows the dialog was confirmed with an
    // address: for example, 5 before and 6 after gives the message.
    const int before = m_favourites->count();
    const int view = ListMode;
    ListMode = 1;
    URL1Click();
    ListMode = view;
    if (m_favourites->count() > before)
        showMessage(QStringLiteral("已成功添加到我的收藏夹!"));
}

void TlstFrm::SearchFavourites()
{
    UrlWindowInterface *urlFrm = m_url;
    if (!urlFrm)
        return;
    urlFrm->prepare(UrlWindowInterface::Use::SearchFavourites);
    if (!urlFrm->runModal() || urlFrm->address().isEmpty())
        return;
    // The text entered in the dialog is looked up among the favourites; a negative row means no
    // match, and the user is told.
    const int row = m_favourites->find(urlFrm->address());
    if (row >= 0)
        m_favourites->setCurrentRow(row);
    else
        showMessage(QStringLiteral("Sorry,没有找到您要的东西!"));
}

void TlstFrm::LoadFavourites()
{
    const QString path = favouritesFile();
    FavouritesFile::Content content;
    QString error;
    switch (FavouritesFile::load(path, &content, &error)) {
    case FavouritesFile::LoadResult::Loaded:
        // This discards whatever the list held. Clearing the report flag lets a later damaged file
        // be reported again.
        m_favourites->replaceAll(content.display, content.addresses);
        m_badFavouritesReported = false;
        m_storedUnreadable = false;
        return;
    // A missing file is not an error; the first save creates it.
    case FavouritesFile::LoadResult::Missing:
        m_storedUnreadable = false;
        return;
    case FavouritesFile::LoadResult::Unreadable:
        // An unreadable file is flagged, so no save replaces it. No copy is attempted because the
        // file could not be read.
        m_storedUnreadable = true;
        showError(QStringLiteral("无法读取收藏夹文件“%1”：%2")
                      .arg(QDir::toNativeSeparators(path), error));
        return;
    case FavouritesFile::LoadResult::Malformed:
        m_storedUnreadable = false;
        // A malformed file falls through to the one-time backup below.
        break;
    }

    // A damaged file yields no favourites, and the next save replaces it: keep a copy of it
    // beside it first, so nothing the user collected is lost without a word.
    if (m_badFavouritesReported)
        return;
    m_badFavouritesReported = true;
    const QString kept = path + QStringLiteral(".bad");
    // QFile::copy does not overwrite an existing file, so an older copy is removed first. If the
    // copy still fails, the message goes without the note.
    QFile::remove(kept);
    const QString note =
        QFile::copy(path, kept)
            ? QStringLiteral("原文件已另存为“%1”。").arg(QDir::toNativeSeparators(kept))
            : QString();
    showError(QStringLiteral("收藏夹文件“%1”已损坏，无法读出其中的收藏。%2")
                  .arg(QDir::toNativeSeparators(path), note));
}

void TlstFrm::SaveFavourites()
{
    // Without a load, the list in memory does not hold the stored favourites, and writing it would
    // replace them.
    if (!FavLoaded)
        return;
    // Replacing a file that could not be read would lose every favourite stored in it.
    if (m_storedUnreadable) {
        showError(QStringLiteral("收藏夹文件“%1”无法读取，为免覆盖其中的收藏，收藏夹没有保存。")
                      .arg(QDir::toNativeSeparators(favouritesFile())));
        return;
    }
    QString error;
    // Display lines and address lines are written as two parallel lists taken from the favourites.
    const FavouritesFile::Content content{m_favourites->displayLines(),
                                          m_favourites->addressLines()};
    if (!FavouritesFile::save(favouritesFile(), content, &error))
        showError(QStringLiteral("无法保存收藏夹文件“%1”：%2")
                      .arg(QDir::toNativeSeparators(favouritesFile()), error));
}
