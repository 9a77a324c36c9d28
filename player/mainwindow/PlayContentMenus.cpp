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

void freeEntry(QAction *top)
{
    if (QMenu *group = top->menu())
        delete group; // frees its file entries and its folder entry
    else
        delete top;
}

} // namespace

PlayContentMenu::PlayContentMenu(QMenu *menu) : QObject(menu), m_menu(menu)
{
    m_top.menu = menu;
    connect(menu, &QMenu::aboutToShow, this, &PlayContentMenu::bringUpToDate);
}

QString PlayContentMenu::rangeCaption(int first, int last)
{
    if (first == last)
        return QString::number(first + 1);
    return QStringLiteral("%1\u2013%2").arg(first + 1).arg(last + 1);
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
    dropAllSections(m_top);
    m_top.paged = false;
}

void PlayContentMenu::removeRows(const QList<int> &ascendingRows)
{
    m_model.removeRows(ascendingRows);
    // A folder keeps its files: only the top level's rows move.
    if (m_top.paged) {
        // Every entry after the first one taken out moves up: the range submenus from the one
        // that held it on show other entries now, and are made afresh when they next open.
        int first = -1;
        for (int row : ascendingRows) {
            if (row >= 0) {
                first = row;
                break;
            }
        }
        if (first >= 0) {
            for (Section &section : m_top.sections) {
                if (section.firstRow + PageSize > first)
                    dropActions(section);
            }
        }
    } else if (!m_top.sections.isEmpty()) {
        QList<QAction *> &built = m_top.sections.first().built;
        int taken = -1;
        for (auto row = ascendingRows.crbegin(); row != ascendingRows.crend(); ++row) {
            if (*row < 0 || *row >= built.size() || *row == taken)
                continue;
            taken = *row;
            freeEntry(built.takeAt(*row));
        }
    }
    refreshIfOpen();
}

void PlayContentMenu::uncheckAll()
{
    m_model.uncheckAll();
    // The entries are unmarked already; writing each action's mark back would look each one
    // up again. File entries stand in the top level (flat ones) and in the opened folders.
    m_unchecking = true;
    const auto uncheck = [](const Level &level) {
        for (const Section &section : level.sections) {
            for (QAction *entry : section.built) {
                if (!entry->menu())
                    entry->setChecked(false);
            }
        }
    };
    uncheck(m_top);
    for (const auto &folder : m_folders)
        uncheck(folder.second);
    m_unchecking = false;
}

void PlayContentMenu::bringUpToDate()
{
    m_refreshQueued = false;
    bringLevelUpToDate(m_top);
}

PlayContentMenu::Section *PlayContentMenu::Level::sectionOf(const QObject *host)
{
    for (Section &section : sections) {
        if (section.host == host)
            return &section;
    }
    return nullptr;
}

PlayContentMenu::Level *PlayContentMenu::levelOf(const QObject *menu)
{
    if (menu == m_menu)
        return &m_top;
    const auto found = m_folders.find(menu);
    return found == m_folders.end() ? nullptr : &found->second;
}

int PlayContentMenu::folderRow(const QMenu *group)
{
    Section *section = m_top.sectionOf(group->parent());
    if (!section)
        return -1;
    const qsizetype at = section->built.indexOf(group->menuAction());
    return at < 0 ? -1 : section->firstRow + int(at);
}

int PlayContentMenu::rowCount(const Level &level)
{
    const QList<PlayMenuModel::Item> &items = m_model.items();
    if (isTop(level))
        return int(items.size());
    const int row = folderRow(level.menu);
    return row < 0 ? 0 : int(items.at(row).files.size());
}

void PlayContentMenu::bringLevelUpToDate(Level &level)
{
    const int count = rowCount(level);
    const bool paged = count > PageSize;
    if (paged != level.paged) {
        dropAllSections(level);
        level.paged = paged;
    }
    if (!level.paged) {
        if (level.sections.isEmpty())
            level.sections.append(Section{level.menu, 0, {}});
        fillSection(level, level.sections.first());
        return;
    }

    const int pages = (count + PageSize - 1) / PageSize;
    while (level.sections.size() > pages)
        delete level.sections.takeLast().host; // with its entries
    QList<QAction *> added;
    for (qsizetype k = level.sections.size(); k < pages; ++k) {
        auto *page = new QMenu(level.menu);
        page->setToolTipsVisible(true);
        connect(page, &QMenu::aboutToShow, this, [this, page] { fillPage(page); });
        level.sections.append(Section{page, int(k * PageSize), {}});
        added.append(page->menuAction());
    }
    appendInOrder(level.menu, added);
    // Only the last range can have grown or shrunk, but a hundred captions cost nothing.
    for (const Section &section : std::as_const(level.sections)) {
        const int last = qMin(section.firstRow + PageSize, count) - 1;
        section.host->setTitle(rangeCaption(section.firstRow, last));
    }
}

void PlayContentMenu::fillPage(QMenu *page)
{
    if (Level *level = levelOf(page->parent())) {
        if (Section *section = level->sectionOf(page))
            fillSection(*level, *section);
    }
}

void PlayContentMenu::openFolder(QMenu *group)
{
    auto [at, added] = m_folders.try_emplace(group);
    if (added) {
        at->second.menu = group;
        connect(group, &QObject::destroyed, this, [this, group] { m_folders.erase(group); });
    }
    bringLevelUpToDate(at->second);
}

void PlayContentMenu::fillSection(Level &level, Section &section)
{
    const QList<PlayMenuModel::Item> &items = m_model.items();
    const PlayMenuModel::Item *folder = nullptr;
    if (!isTop(level)) {
        const int row = folderRow(level.menu);
        if (row < 0)
            return;
        folder = &items.at(row);
    }
    const int count = int(folder ? folder->files.size() : items.size());
    const int end = level.paged ? qMin(section.firstRow + PageSize, count) : count;
    const int next = section.firstRow + int(section.built.size());
    QList<QAction *> added;
    if (end > next)
        added.reserve(end - next);
    for (int i = next; i < end; ++i) {
        added.append(folder ? makeFileEntry(section.host, folder->files.at(i))
                            : makeTopEntry(section.host, items.at(i)));
    }
    appendInOrder(section.host, added);
    section.built.append(added);
}

void PlayContentMenu::dropActions(Section &section)
{
    // Each action leaves its menu's list with a scan of it; taken from the last to the first,
    // each scan ends at once.
    const QList<QAction *> built = std::exchange(section.built, {});
    for (auto it = built.crbegin(); it != built.crend(); ++it)
        freeEntry(*it);
}

void PlayContentMenu::dropAllSections(Level &level)
{
    const QList<Section> sections = std::exchange(level.sections, {});
    for (auto it = sections.crbegin(); it != sections.crend(); ++it) {
        Section section = *it;
        if (section.host == level.menu)
            dropActions(section);
        else
            delete section.host; // a range submenu, with its entries
    }
}

QAction *PlayContentMenu::makeTopEntry(QMenu *host, const PlayMenuModel::Item &item)
{
    if (!item.isFolder)
        return makeFileEntry(host, item.files.constFirst());
    auto *group = new QMenu(menuCaption(item.folder), host);
    group->setToolTipsVisible(true);
    connect(group, &QMenu::aboutToShow, this, [this, group] { openFolder(group); });
    return group->menuAction();
}

QAction *PlayContentMenu::makeFileEntry(QMenu *host, const PlayMenuModel::File &file)
{
    auto *entry = new QAction(
        menuCaption(file.caption.isEmpty() ? PlayMenuModel::fileNamePart(file.path) : file.caption),
        host);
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
    // An entry stands in its level's menu, or in a range submenu of it.
    QObject *host = entry->parent();
    Level *level = levelOf(host);
    if (!level && host)
        level = levelOf(host->parent());
    Section *section = level ? level->sectionOf(host) : nullptr;
    if (!section)
        return;
    const qsizetype at = section->built.indexOf(entry);
    if (at < 0)
        return;
    const int row = section->firstRow + int(at);
    if (isTop(*level))
        m_model.setChecked(row, 0, checked);
    else
        m_model.setChecked(folderRow(level->menu), row, checked);
}

void PlayContentMenu::refreshIfOpen()
{
    if (!m_menu->isVisible() || m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &PlayContentMenu::refreshOpenSections, Qt::QueuedConnection);
}

void PlayContentMenu::refreshOpenSections()
{
    m_refreshQueued = false;
    // The top level first: regrouping it may free folder submenus, and their levels with them.
    refreshLevel(m_top);
    for (auto &folder : m_folders) {
        if (folder.second.menu->isVisible())
            refreshLevel(folder.second);
    }
}

void PlayContentMenu::refreshLevel(Level &level)
{
    bringLevelUpToDate(level);
    if (!level.paged)
        return;
    for (Section &section : level.sections) {
        if (section.host->isVisible())
            fillSection(level, section);
    }
}
