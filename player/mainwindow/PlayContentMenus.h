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
//
// A menu of more than PageSize entries shows them in submenus of PageSize entries each,
// captioned with the range of entry numbers they hold ("1–1000", "1001–2000", ...); a
// submenu's actions are made only when that submenu opens. A single column of a hundred
// thousand entries cannot be read or scrolled anyway, and making its actions took seconds.
class PlayContentMenu : public QObject
{
    Q_OBJECT
public:
    static constexpr int PageSize = 1000;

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
    // Makes the top level's actions (the entries, or the range submenus of a long menu) for
    // what has none yet. The menu runs it as it opens.
    void bringUpToDate();

    // The caption of the range submenu that holds the entries first..last (0-based).
    static QString rangeCaption(int first, int last);

signals:
    // A file entry was chosen; its check mark is still the one it had before.
    void chosen(QAction *entry);

private:
    // A menu that shows a run of consecutive entries: the play-content menu itself while it
    // is short, else one range submenu. Its actions stand for the entries from firstRow on,
    // one per entry in menu order, and always show them as the model has them; only the last
    // one's folder may lack files added since.
    struct Section
    {
        QMenu *host = nullptr;
        int firstRow = 0;
        QList<QAction *> built;
    };

    bool paged() const { return m_paged; }
    void fillSection(Section &section);
    void fillPage(QMenu *page);
    // Frees a section's actions (and the folder submenus among them).
    static void dropActions(Section &section);
    void dropAllSections();
    Section *sectionOf(const QObject *host);
    QAction *makeFileEntry(QMenu *host, const PlayMenuModel::File &file);
    void appendFileEntries(QMenu *group, const PlayMenuModel::Item &item);
    // A mark turned on an action is written to its entry, wherever the entry stands now.
    void keepMark(QAction *entry, bool checked);
    // Entries changed while the menu is open show without closing it.
    void refreshIfOpen();
    void refreshOpenSections();

    QMenu *m_menu;
    PlayMenuModel m_model;
    // Whether the top level holds range submenus (else the entries themselves); it follows
    // the model's size each time the menu opens.
    bool m_paged = false;
    // Short menu: one section, the menu itself. Long menu: one per range submenu, in order.
    QList<Section> m_sections;
    bool m_unchecking = false;
    bool m_refreshQueued = false;
};
