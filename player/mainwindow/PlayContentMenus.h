#pragma once

#include "PlayMenuModel.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;

// One "播放内容" menu. Its entries and their check marks live in a PlayMenuModel; the menu's
// actions are made from it as the menu is about to open, for the entries added since it last
// opened only. A menu widget files each added or removed action with a scan of all its
// actions, so keeping the actions in step entry by entry would cost seconds for a long play
// list that was never opened.
class PlayContentMenu : public QObject
{
    Q_OBJECT
public:
    // A child of the menu it fills.
    explicit PlayContentMenu(QMenu *menu);

    QMenu *menu() const { return m_menu; }
    const PlayMenuModel &model() const { return m_model; }

    void appendFlat(const QString &path);
    void appendGrouped(const QString &folder, const QString &fileName, QString &menuFolder);
    // Empties the menu; its actions are freed at once.
    void clear();
    // Takes out the top-level entries at the given rows (ascending), and their actions.
    void removeRows(const QList<int> &ascendingRows);
    void uncheckAll();
    // Makes actions for the entries that have none yet. The menu runs it as it opens.
    void bringUpToDate();

signals:
    // A file entry was chosen; its check mark is still the one it had before.
    void chosen(QAction *entry);

private:
    QAction *makeFileEntry(QMenu *host, const PlayMenuModel::File &file);
    void appendFileEntries(QMenu *group, const PlayMenuModel::Item &item);
    // A mark turned on an action is written to its entry, wherever the entry stands now.
    void keepMark(QAction *entry, bool checked);
    // Entries changed while the menu is open show without closing it.
    void refreshIfOpen();

    QMenu *m_menu;
    PlayMenuModel m_model;
    // The top-level actions made so far, one per entry from the first on, in menu order;
    // only the last one's folder may lack files added since.
    QList<QAction *> m_built;
    bool m_unchecking = false;
    bool m_refreshQueued = false;
};
