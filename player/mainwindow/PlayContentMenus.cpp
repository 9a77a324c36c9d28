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
    dropAllSections();
    m_paged = false;
}

void PlayContentMenu::removeRows(const QList<int> &ascendingRows)
{
    m_model.removeRows(ascendingRows);
    if (m_paged) {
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
            for (Section &section : m_sections) {
                if (section.firstRow + PageSize > first)
                    dropActions(section);
            }
        }
    } else if (!m_sections.isEmpty()) {
        QList<QAction *> &built = m_sections.first().built;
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
    // up again.
    m_unchecking = true;
    for (const Section &section : std::as_const(m_sections)) {
        for (QAction *top : section.built) {
            if (QMenu *group = top->menu()) {
                for (QAction *entry : group->actions())
                    entry->setChecked(false);
            } else {
                top->setChecked(false);
            }
        }
    }
    m_unchecking = false;
}

void PlayContentMenu::bringUpToDate()
{
    m_refreshQueued = false;
    const qsizetype count = m_model.items().size();
    const bool paged = count > PageSize;
    if (paged != m_paged) {
        dropAllSections();
        m_paged = paged;
    }
    if (!m_paged) {
        if (m_sections.isEmpty())
            m_sections.append(Section{m_menu, 0, {}});
        fillSection(m_sections.first());
        return;
    }

    const qsizetype pages = (count + PageSize - 1) / PageSize;
    while (m_sections.size() > pages)
        delete m_sections.takeLast().host; // with its entries
    QList<QAction *> added;
    for (qsizetype k = m_sections.size(); k < pages; ++k) {
        auto *page = new QMenu(m_menu);
        page->setToolTipsVisible(true);
        connect(page, &QMenu::aboutToShow, this, [this, page] { fillPage(page); });
        m_sections.append(Section{page, int(k * PageSize), {}});
        added.append(page->menuAction());
    }
    appendInOrder(m_menu, added);
    // Only the last range can have grown or shrunk, but a hundred captions cost nothing.
    for (const Section &section : std::as_const(m_sections)) {
        const int last = int(qMin<qsizetype>(section.firstRow + PageSize, count)) - 1;
        section.host->setTitle(rangeCaption(section.firstRow, last));
    }
}

void PlayContentMenu::fillPage(QMenu *page)
{
    if (Section *section = sectionOf(page))
        fillSection(*section);
}

void PlayContentMenu::fillSection(Section &section)
{
    const QList<PlayMenuModel::Item> &items = m_model.items();
    const qsizetype end =
        m_paged ? qMin<qsizetype>(section.firstRow + PageSize, items.size()) : items.size();
    const qsizetype next = section.firstRow + section.built.size();
    if (!section.built.isEmpty() && next <= items.size()) {
        if (QMenu *group = section.built.constLast()->menu())
            appendFileEntries(group, items.at(next - 1));
    }
    QList<QAction *> added;
    if (end > next)
        added.reserve(end - next);
    for (qsizetype i = next; i < end; ++i) {
        const PlayMenuModel::Item &item = items.at(i);
        if (!item.isFolder) {
            added.append(makeFileEntry(section.host, item.files.constFirst()));
            continue;
        }
        auto *group = new QMenu(menuCaption(item.folder), section.host);
        group->setToolTipsVisible(true);
        appendFileEntries(group, item);
        added.append(group->menuAction());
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

void PlayContentMenu::dropAllSections()
{
    const QList<Section> sections = std::exchange(m_sections, {});
    for (auto it = sections.crbegin(); it != sections.crend(); ++it) {
        Section section = *it;
        if (section.host == m_menu)
            dropActions(section);
        else
            delete section.host; // a range submenu, with its entries
    }
}

PlayContentMenu::Section *PlayContentMenu::sectionOf(const QObject *host)
{
    for (Section &section : m_sections) {
        if (section.host == host)
            return &section;
    }
    return nullptr;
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
    QAction *top = entry;
    int file = 0;
    Section *section = sectionOf(entry->parent());
    if (!section) {
        // An entry in a folder submenu: the folder entry stands in its section.
        auto *group = qobject_cast<QMenu *>(entry->parent());
        if (!group)
            return;
        top = group->menuAction();
        file = int(group->actions().indexOf(entry));
        section = sectionOf(group->parent());
    }
    if (!section)
        return;
    const qsizetype at = section->built.indexOf(top);
    if (at >= 0)
        m_model.setChecked(section->firstRow + int(at), file, checked);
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
    bringUpToDate();
    if (!m_paged)
        return;
    for (Section &section : m_sections) {
        if (section.host->isVisible())
            fillSection(section);
    }
}
