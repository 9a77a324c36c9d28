// The two "播放内容" menus: flat entries (one per path) and entries grouped under folder
// entries, and playing a chosen entry.
#include "PlayContentMenus.h"

#include "TmainFrm.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>

QString PlayContentMenus::fileNamePart(const QString &path)
{
    const int cut = qMax(path.lastIndexOf(QDir::separator()), path.lastIndexOf(QLatin1Char(':')));
    return path.mid(cut + 1);
}

namespace {

QAction *fileEntry(QMenu *menu, const QString &caption, const QString &path)
{
    // Captions are file names, not commands: an "&" in a name must show, not underline.
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    auto *entry = new QAction(text, menu);
    entry->setToolTip(path);
    entry->setStatusTip(path);
    entry->setData(path);
    entry->setCheckable(true);
    return entry;
}

} // namespace

void TmainFrm::connectPlayMenuEntry(QAction *entry)
{
    connect(entry, &QAction::triggered, this, [this, entry] {
        // A checkable entry has turned its mark already; PlayMenuItemClick turns it itself,
        // as it does when it is called directly.
        entry->setChecked(!entry->isChecked());
        PlayMenuItemClick(entry);
    });
}

namespace {

} // namespace

void TmainFrm::AddPlayMenuItem(const QString &path, QMenu *menu)
{
    QAction *entry = fileEntry(menu, PlayContentMenus::fileNamePart(path), path);
    connectPlayMenuEntry(entry);
    menu->addAction(entry);
}

void TmainFrm::AddPlayMenuItem(const QString &path)
{
    AddPlayMenuItem(path, m_menus.playMenu);
}

void TmainFrm::AddGroupedPlayMenuItem(const QString &folder, const QString &fileName, QMenu *menu)
{
    auto addFolderEntry = [this, menu, &folder] {
        MenuFolder = folder;
        QString text = folder;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QMenu *group = menu->addMenu(text);
        group->setToolTipsVisible(true);
        return group;
    };
    QMenu *group = nullptr;
    if (menu->actions().isEmpty())
        group = addFolderEntry();
    else if (MenuFolder == folder)
        group = menu->actions().constLast()->menu();
    // The last entry may be a flat one when both shapes were mixed; it then gets a folder.
    if (!group)
        group = addFolderEntry();
    const QString path = folder + fileName;
    QAction *entry = fileEntry(group, fileName, path);
    connectPlayMenuEntry(entry);
    group->addAction(entry);
}

void TmainFrm::PlayMenuItemClick(QAction *entry)
{
    // The entry may be freed while the medium starts (a new search empties the menus).
    QPointer<QAction> guard(entry);
    PlayMedia(entry->data().toString(), QString());
    if (guard)
        guard->setChecked(!guard->isChecked());
    UpdateButtons();
}

void TmainFrm::ClearPlayMenu(QMenu *menu)
{
    const QList<QAction *> entries = menu->actions();
    for (QAction *entry : entries) {
        menu->removeAction(entry);
        // A folder entry is a submenu, which owns its entry and its file entries.
        if (QMenu *group = entry->menu(); group && group->parent() == menu)
            delete group;
        else if (entry->parent() == menu)
            delete entry;
    }
}
