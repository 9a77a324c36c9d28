// The main window's operations on its two "播放内容" menus: adding flat and grouped entries,
// emptying a menu, and playing a chosen entry.
#include "PlayContentMenus.h"
#include "TmainFrm.h"

#include <QAction>
#include <QPointer>

void TmainFrm::setUpPlayContentMenus()
{
    m_playContent = new PlayContentMenu(m_menus.playMenu);
    m_mplayContent = new PlayContentMenu(m_menus.mplayMenu);
    for (PlayContentMenu *content : {m_playContent, m_mplayContent})
        connect(content, &PlayContentMenu::chosen, this, &TmainFrm::PlayMenuItemClick);
}

PlayContentMenu &TmainFrm::playContent(QMenu *menu) const
{
    Q_ASSERT(menu == m_menus.playMenu || menu == m_menus.mplayMenu);
    return menu == m_menus.mplayMenu ? *m_mplayContent : *m_playContent;
}

void TmainFrm::AddPlayMenuItem(const QString &path, QMenu *menu)
{
    playContent(menu).appendFlat(path);
}

void TmainFrm::AddPlayMenuItem(const QString &path)
{
    AddPlayMenuItem(path, m_menus.playMenu);
}

void TmainFrm::AddGroupedPlayMenuItem(const QString &folder, const QString &fileName, QMenu *menu)
{
    playContent(menu).appendGrouped(folder, fileName, MenuFolder);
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
    playContent(menu).clear();
}
