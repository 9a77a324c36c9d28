// The play list's commands: adding files and addresses, removing, moving, list files, playing.
#include "TlstFrm.h"

#include "Dialogs.h"
#include "interfaces/UrlWindowInterface.h"
#include "mediadata/ListFile.h"
#include "mediadata/PlayList.h"
#include "playback/MediaKind.h"
#include "ui_TlstFrm.h"
#include "mediadata/LibraryModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Both filters use the dialog's "description|patterns" form; loading accepts several list formats,
// while saving offers only .mls.
const QString ListFileLoadFilter =
    QStringLiteral("Media List File(*.pls;*.m3u;*.mls)|*.pls;*.m3u;*.m3u8;*.mls");
const QString ListFileSaveFilter = QStringLiteral("Media List File(*.mls)|*.mls");

} // namespace

void TlstFrm::showError(const QString &text)
{
    // Errors and messages are titled with the application name.
    Dialogs::error(this, QCoreApplication::applicationName(), text);
}

void TlstFrm::showMessage(const QString &text)
{
    Dialogs::information(this, QCoreApplication::applicationName(), text);
}

void TlstFrm::N1Click()
{
    DialogProvider::FileRequest request{QStringLiteral("添加媒体文件到列表中"),
                                        WithCurrentMediaKinds(openFilter())};
    // Index 4 picks the filter entry for all media files; several files can be chosen at once.
    request.filterIndex = 4; // "所有媒体文件"
    request.multiple = true;
    const QStringList files = Dialogs::provider().openFiles(this, request);
    if (files.isEmpty())
        return;
    // In the favourites view each file becomes a local favourite named after its file name; the
    // play list and its menu stay untouched.
    if (ListMode == 1) {
        for (const QString &file : files)
            AddFavourite(QFileInfo(file).fileName(), file, fkLocal);
        return;
    }
    m_playList->append(files);
    // Each added entry is appended to the play-content menu in the same order, so the menu keeps
    // mirroring the list.
    for (const QString &file : files)
        addToPlayMenu(file);
}

void TlstFrm::URL1Click()
{
    UrlWindowInterface *urlFrm = m_url;
    if (!urlFrm)
        return;
    // In the favourites view the address goes to the favourites instead of the play list.
    if (ListMode == 1) {
        runFavouriteAdd();
        return;
    }
    urlFrm->prepare(UrlWindowInterface::Use::AddToPlayList);
    if (urlFrm->runModal())
        AddToPlayList(urlFrm->address());
}

void TlstFrm::AddToPlayList(const QString &text)
{
    // The question is asked only for an entry already in the list; answering no leaves the list
    // and the menu unchanged.
    if (m_playList->IndexOf(text) >= 0 &&
        !Dialogs::askYesNo(this, QStringLiteral("提示"),
                           QStringLiteral("当前列表中己存在该媒体文件,是否添加？")))
        return;
    m_playList->append(text);
    addToPlayMenu(text);
}

void TlstFrm::N2Click()
{
    if (ListMode == 1) {
        m_favourites->removeAt(m_favourites->currentRow());
        return;
    }
    const QList<int> rows = m_playList->selectedRows();
    // The menu is checked while it still matches the list, before the rows go. Only if it did not
    // match is it rebuilt afterwards from the shortened list.
    const bool menuFollowed = removeFromPlayMenu(rows);
    m_playList->removeRowsAt(rows);
    if (!menuFollowed)
        rebuildPlayMenu();
    updateButtons();
}

void TlstFrm::N3Click()
{
    if (ListMode == 1) {
        // The file keeps the favourites until the next save.
        m_favourites->clear();
        return;
    }
    m_playList->clear();
    clearPlayMenu();
}

void TlstFrm::ToolButton3Click()
{
    // In a library view the arrows step through records; in the favourites view they only move the
    // selection. In the play list they move the entry itself, for example row 3 to row 2.
    if (ListMode >= 2) {
        m_library->Prior();
        return;
    }
    if (ListMode == 1) {
        const int row = m_favourites->currentRow();
        if (row > 0)
            m_favourites->setCurrentRow(row - 1);
        return;
    }
    const int row = m_playList->currentIndex();
    // The moved entry stays current, so pressing again moves it further.
    if (row > 0 && m_playList->moveRow(row, -1))
        m_playList->setCurrentIndex(row - 1);
}

void TlstFrm::ToolButton4Click()
{
    if (ListMode >= 2) {
        m_library->Next();
        return;
    }
    if (ListMode == 1) {
        const int row = m_favourites->currentRow();
        // The last row is never moved down, and no current row (-1) does nothing.
        if (row >= 0 && row < m_favourites->count() - 1)
            m_favourites->setCurrentRow(row + 1);
        return;
    }
    const int row = m_playList->currentIndex();
    if (row >= 0 && row < m_playList->count() - 1 && m_playList->moveRow(row, +1))
        m_playList->setCurrentIndex(row + 1);
}

void TlstFrm::N5Click()
{
    // An empty play list is not saved.
    if (m_playList->count() == 0)
        return;
    DialogProvider::FileRequest request{QStringLiteral("保存媒体列表文件"), ListFileSaveFilter};
    request.defaultSuffix = QStringLiteral("pls");
    const QString chosen = Dialogs::provider().saveFile(this, request);
    if (!chosen.isEmpty())
        SaveListFile(chosen);
}

bool TlstFrm::SaveListFile(const QString &path)
{
    QString error;
    QStringList left;
    // Entries whose names the format cannot hold are skipped into left, and the save still counts
    // as done.
    if (ListFile::save(path, m_playList->store(), &error, &left)) {
        if (!left.isEmpty()) {
            QStringList shown;
            // At most 10 skipped entries are listed, with line breaks turned into ↵ so each stays
            // one line. For 12 skipped, 10 lines and "……共 12 个" are shown.
            for (const QString &entry : left.mid(0, 10))
                shown.append(QDir::toNativeSeparators(entry)
                                 .replace(QLatin1Char('\n'), QStringLiteral("↵"))
                                 .replace(QLatin1Char('\r'), QStringLiteral("↵")));
            if (left.size() > shown.size())
                shown.append(QStringLiteral("……共 %1 个").arg(left.size()));
            showMessage(QStringLiteral("媒体列表文件“%1”已保存，但以下条目的名称含有换行符，"
                                       "这种列表格式无法保存，已略去（可改存为 .m3u8）：\n%2")
                            .arg(QDir::toNativeSeparators(path), shown.join(QLatin1Char('\n'))));
        }
        return true;
    }
    showError(
        QStringLiteral("无法保存媒体列表文件“%1”：%2").arg(QDir::toNativeSeparators(path), error));
    return false;
}

void TlstFrm::N4Click()
{
    // askForListFile lends the list filter to the main window while the dialog is open.
    const QStringList files =
        askForListFile(QStringLiteral("载入媒体列表文件"), ListFileLoadFilter);
    if (!files.isEmpty())
        LoadListFile(files.first());
    // The menu is brought in line even after a cancel or a failed load; when it already mirrors
    // the list, only its check marks are cleared.
    rebuildPlayMenu();
    updateButtons();
}

bool TlstFrm::LoadListFile(const QString &path)
{
    EntryStore entries;
    QString error;
    // On failure the play list keeps its entries.
    if (!ListFile::load(path, &entries, &error)) {
        showError(QStringLiteral("无法载入媒体列表文件“%1”：%2")
                      .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_playList->replaceAll(std::move(entries));
    return true;
}

void TlstFrm::ListBox1DblClick()
{
    if (ListMode == 1) {
        // A favourite is played by its address, looked up through its shown name, which also
        // becomes the title.
        const QString key = m_favourites->nameAt(m_favourites->currentRow());
        if (m_favourites->currentRow() >= 0)
            playMedia(m_favourites->addressOf(key), key);
        return;
    }
    const int row = m_playList->currentIndex();
    // Play-list entries are played with an empty title.
    if (row >= 0)
        playMedia(m_playList->at(row), QString());
}
