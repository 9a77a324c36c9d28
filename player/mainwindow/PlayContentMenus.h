#pragma once

#include "PlayMenuModel.h"

#include <QList>
#include <QObject>

#include <unordered_map>

class QAction;
class QMenu;

// One "播放内容" menu. Its entries and their check marks live in a PlayMenuModel; the menu's
// actions are made from it as the menu is about to open, for the entries added since it last
// opened only. A menu widget files each added or removed action with a scan of all its
// actions, so keeping the actions in step entry by entry would cost seconds for a long play
// list that was never opened. A folder entry's submenu likewise makes its file entries only
// when it opens.
//
// A menu of more than PageSize entries shows them in submenus of PageSize entries each,
// captioned with the range of entry numbers they hold ("1–1000", "1001–2000", ...); a
// submenu's actions are made only when that submenu opens. A folder entry of more than
// PageSize files shows its files the same way. A single column of a hundred thousand entries
// cannot be read or scrolled anyway, and making its actions took seconds.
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
    // A menu that shows a run of consecutive rows of its level: the level's menu itself while
    // it is short, else one range submenu. Its actions stand for the rows from firstRow on,
    // one per row in order, and always show them as the model has them.
    struct Section
    {
        QMenu *host = nullptr;
        int firstRow = 0;
        QList<QAction *> built;
    };
    // The rows one menu lists: the top level (the play-content menu, whose rows are the
    // entries) or a folder entry's submenu (whose rows are the folder's files). Whether it
    // holds range submenus follows its row count each time it opens.
    struct Level
    {
        QMenu *menu = nullptr;
        bool paged = false;
        // Short: one section, the menu itself. Long: one per range submenu, in order.
        QList<Section> sections;

        Section *sectionOf(const QObject *host);
    };

    bool isTop(const Level &level) const { return &level == &m_top; }
    // The level whose menu this is, if it has been opened.
    Level *levelOf(const QObject *menu);
    // The entry a folder submenu stands for, -1 once it is no longer in the menu.
    int folderRow(const QMenu *group);
    int rowCount(const Level &level);
    void bringLevelUpToDate(Level &level);
    void fillSection(Level &level, Section &section);
    void fillPage(QMenu *page);
    void openFolder(QMenu *group);
    // Frees a section's actions (and the folder submenus among them).
    static void dropActions(Section &section);
    void dropAllSections(Level &level);
    QAction *makeTopEntry(QMenu *host, const PlayMenuModel::Item &item);
    QAction *makeFileEntry(QMenu *host, const PlayMenuModel::File &file);
    // A mark turned on an action is written to its entry, wherever the entry stands now.
    void keepMark(QAction *entry, bool checked);
    // Entries changed while the menu is open show without closing it.
    void refreshIfOpen();
    void refreshOpenSections();
    void refreshLevel(Level &level);

    QMenu *m_menu;
    PlayMenuModel m_model;
    Level m_top;
    // The levels of the folder submenus opened so far, by submenu; a submenu's level goes
    // with it. Node-based, so a level stays where it is while others come and go.
    std::unordered_map<const QObject *, Level> m_folders;
    bool m_unchecking = false;
    bool m_refreshQueued = false;
};
