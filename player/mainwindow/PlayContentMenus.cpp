#include "PlayContentMenus.h"

#include <QAction>
#include <QMenu>

namespace {

// Captions are file and folder names, not commands: an "&" in a name must show, not underline.
QString menuCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Inserts from the last action to the first, each in front of the one inserted before it: the
// menu then finds the insertion point at the front instead of scanning to the end for it.
void insertInOrder(QMenu *menu, const QList<QAction *> &actions)
{
    QAction *before = nullptr;
    for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
        menu->insertAction(before, *it);
        before = *it;
    }
}

} // namespace

PlayContentMenu::PlayContentMenu(QMenu *menu) : QObject(menu), m_menu(menu)
{
    connect(menu, &QMenu::aboutToShow, this, &PlayContentMenu::bringUpToDate);
}

void PlayContentMenu::appendFlat(const QString &path)
{
    m_model.appendFlat(path);
    refreshIfOpen();
}

void PlayContentMenu::appendGrouped(const QString &folder, const QString &fileName,
                                    QString &menuFolder)
{
    m_model.appendGrouped(folder, fileName, menuFolder);
    refreshIfOpen();
}

void PlayContentMenu::clear()
{
    m_model.clear();
    discardActions();
    m_builtRevision = m_model.revision();
}

void PlayContentMenu::removeRows(const QList<int> &ascendingRows)
{
    m_model.removeRows(ascendingRows);
    refreshIfOpen();
}

void PlayContentMenu::uncheckAll()
{
    m_model.uncheckAll();
    if (!builtIsCurrent())
        return;
    for (QAction *top : std::as_const(m_built)) {
        if (QMenu *group = top->menu()) {
            for (QAction *entry : group->actions())
                entry->setChecked(false);
        } else {
            top->setChecked(false);
        }
    }
}

void PlayContentMenu::bringUpToDate()
{
    m_refreshQueued = false;
    if (builtIsCurrent())
        return;
    discardActions();
    const QList<PlayMenuModel::Item> &items = m_model.items();
    m_built.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        const PlayMenuModel::Item &item = items.at(i);
        if (!item.isFolder) {
            m_built.append(makeFileEntry(m_menu, item.files.constFirst(), i, 0));
            continue;
        }
        auto *group = new QMenu(menuCaption(item.folder), m_menu);
        group->setToolTipsVisible(true);
        QList<QAction *> files;
        files.reserve(item.files.size());
        for (int f = 0; f < item.files.size(); ++f)
            files.append(makeFileEntry(group, item.files.at(f), i, f));
        insertInOrder(group, files);
        m_built.append(group->menuAction());
    }
    insertInOrder(m_menu, m_built);
    m_builtRevision = m_model.revision();
}

QAction *PlayContentMenu::makeFileEntry(QMenu *host, const PlayMenuModel::File &file, int item,
                                        int index)
{
    auto *entry = new QAction(menuCaption(file.caption), host);
    entry->setToolTip(file.path);
    entry->setStatusTip(file.path);
    entry->setData(file.path);
    entry->setCheckable(true);
    entry->setChecked(file.checked);
    connect(entry, &QAction::triggered, this, [this, entry] {
        // A checkable entry has turned its mark already; the handler of a chosen entry
        // turns it itself, as it does when it is called directly.
        entry->setChecked(!entry->isChecked());
        emit chosen(entry);
    });
    // Once the entries have changed the action stands for nothing any more: its position
    // may belong to another entry by now.
    connect(entry, &QAction::toggled, this,
            [this, item, index, revision = m_model.revision()](bool checked) {
                if (revision == m_model.revision())
                    m_model.setChecked(item, index, checked);
            });
    return entry;
}

void PlayContentMenu::discardActions()
{
    // Every action leaves the menu's own list with a scan of it; freeing the actions of a
    // long menu that was opened once still takes that time.
    const QList<QAction *> built = std::exchange(m_built, {});
    for (QAction *top : built) {
        if (QMenu *group = top->menu(); group && group->parent() == m_menu)
            delete group; // frees its files and its folder entry
        else
            delete top;
    }
}

void PlayContentMenu::refreshIfOpen()
{
    if (!m_menu->isVisible() || m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &PlayContentMenu::bringUpToDate, Qt::QueuedConnection);
}
