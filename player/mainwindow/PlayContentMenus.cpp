#include "PlayContentMenus.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace {

// Captions are file and folder names, not commands: an "&" in a name must show, not underline.
QString menuCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Appends the actions from the last to the first, each in front of the one inserted before
// it: the menu then finds each insertion point at once instead of scanning to its end.
void appendInOrder(QMenu *menu, const QList<QAction *> &actions)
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
    // Each action leaves the menu's list with a scan of it: freeing the actions of a long
    // menu that was opened still takes that time.
    const QList<QAction *> built = std::exchange(m_built, {});
    for (QAction *top : built) {
        if (QMenu *group = top->menu())
            delete group; // frees its file entries and its folder entry
        else
            delete top;
    }
}

void PlayContentMenu::removeRows(const QList<int> &ascendingRows)
{
    m_model.removeRows(ascendingRows);
    int taken = -1;
    for (auto row = ascendingRows.crbegin(); row != ascendingRows.crend(); ++row) {
        if (*row < 0 || *row >= m_built.size() || *row == taken)
            continue;
        taken = *row;
        QAction *top = m_built.takeAt(*row);
        if (QMenu *group = top->menu())
            delete group;
        else
            delete top;
    }
    refreshIfOpen();
}

void PlayContentMenu::uncheckAll()
{
    m_model.uncheckAll();
    // The entries are unmarked already; writing each action's mark back would look each one
    // up again.
    m_unchecking = true;
    for (QAction *top : std::as_const(m_built)) {
        if (QMenu *group = top->menu()) {
            for (QAction *entry : group->actions())
                entry->setChecked(false);
        } else {
            top->setChecked(false);
        }
    }
    m_unchecking = false;
}

void PlayContentMenu::bringUpToDate()
{
    m_refreshQueued = false;
    const QList<PlayMenuModel::Item> &items = m_model.items();
    if (!m_built.isEmpty()) {
        if (QMenu *group = m_built.constLast()->menu())
            appendFileEntries(group, items.at(m_built.size() - 1));
    }
    QList<QAction *> added;
    added.reserve(items.size() - m_built.size());
    for (qsizetype i = m_built.size(); i < items.size(); ++i) {
        const PlayMenuModel::Item &item = items.at(i);
        if (!item.isFolder) {
            added.append(makeFileEntry(m_menu, item.files.constFirst()));
            continue;
        }
        auto *group = new QMenu(menuCaption(item.folder), m_menu);
        group->setToolTipsVisible(true);
        appendFileEntries(group, item);
        added.append(group->menuAction());
    }
    appendInOrder(m_menu, added);
    m_built.append(added);
}

void PlayContentMenu::appendFileEntries(QMenu *group, const PlayMenuModel::Item &item)
{
    const QList<QAction *> made = group->actions();
    QList<QAction *> added;
    for (qsizetype f = made.size(); f < item.files.size(); ++f)
        added.append(makeFileEntry(group, item.files.at(f)));
    appendInOrder(group, added);
}

QAction *PlayContentMenu::makeFileEntry(QMenu *host, const PlayMenuModel::File &file)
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
    connect(entry, &QAction::toggled, this,
            [this, entry](bool checked) { keepMark(entry, checked); });
    return entry;
}

void PlayContentMenu::keepMark(QAction *entry, bool checked)
{
    if (m_unchecking)
        return;
    auto *host = qobject_cast<QMenu *>(entry->parent());
    if (host == m_menu) {
        m_model.setChecked(m_built.indexOf(entry), 0, checked);
    } else if (host) {
        m_model.setChecked(m_built.indexOf(host->menuAction()), host->actions().indexOf(entry),
                           checked);
    }
}

void PlayContentMenu::refreshIfOpen()
{
    if (!m_menu->isVisible() || m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &PlayContentMenu::bringUpToDate, Qt::QueuedConnection);
}
