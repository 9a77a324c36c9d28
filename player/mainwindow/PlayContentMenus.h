#pragma once

#include "PlayMenuModel.h"

#include <QList>
#include <QObject>

class QAction;
class QMenu;

// One "播放内容" menu. Its entries live in a PlayMenuModel; the menu's actions are made from
// the model as the menu is about to open, and made again only when the entries changed
// since. A menu widget files each added action with a scan of all its actions, so adding
// actions one by one as the entries come would cost seconds for a long play list.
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
    // Takes out the top-level entries at the given rows (ascending).
    void removeRows(const QList<int> &ascendingRows);
    void uncheckAll();
    // Makes the menu's actions show the entries and their marks. The menu runs it as it
    // opens; a mark set on an action goes back to the entry it was made from.
    void bringUpToDate();

signals:
    // A file entry was chosen; its check mark is still the one it had before.
    void chosen(QAction *entry);

private:
    QAction *makeFileEntry(QMenu *host, const PlayMenuModel::File &file, int item, int index);
    bool builtIsCurrent() const { return m_builtRevision == m_model.revision(); }
    void discardActions();
    // Entries changed while the menu is open show without closing it.
    void refreshIfOpen();

    QMenu *m_menu;
    PlayMenuModel m_model;
    QList<QAction *> m_built; // top-level actions of the last build, in menu order
    quint64 m_builtRevision = 0;
    bool m_refreshQueued = false;
};
