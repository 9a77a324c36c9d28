#pragma once

#include "interfaces/ListWindowInterface.h"
#include "mediadata/Favourites.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <memory>

class LibraryGrid;
class LibraryModel;
class LibraryService;
struct LibraryReply;
class MainWindowInterface;
class PlaybackController;
class PlayList;
class QMenu;
class QTreeWidgetItem;
class SearchInterface;
class SongTextInterface;
class TitleStrip;
class UrlWindowInterface;

namespace Ui {
class TlstFrm;
}

// Kinds of favourite; the value is what the favourites file has always implied by the label.
enum FavouriteKind { fkLocal = 0, fkCustom = 1, fkLibrary = 3 };

// The media list window: a side window docked under the main window. A category tree on its
// left chooses what the right side shows: the play list (the ordered list the transport
// buttons step through), the favourites, or a category of the network media library.
// Its list is the play list of the whole player.
class TlstFrm : public QWidget, public ListWindowInterface
{
    Q_OBJECT
public:
    explicit TlstFrm(QWidget *parent = nullptr);
    // Saves the favourites when they were read in this run.
    ~TlstFrm() override;

    // Start-up wiring: the main window, the player, the URL window. Each may stay null (a
    // window test); what needs it then does nothing.
    void wire(MainWindowInterface *main, PlaybackController *playback, UrlWindowInterface *url);
    // The media search: with it the play list view offers search and add (ToolButton5).
    void wireSearch(SearchInterface *search);
    // The song-text window that the lyrics entries show; without one they stay disabled.
    void setSongText(SongTextInterface *songText);

    PlayList &playList() const override { return *m_playList; }
    Favourites &favourites() const override { return *m_favourites; }
    Ui::TlstFrm &controls() const { return *ui; }

    // The view shown now (0 play list, 1 favourites, 2 and up the library) and the view the
    // current medium was started from.
    int ListMode = 0;
    int PlaySource = 0;
    // Set once the song text was shown by itself for the current medium.
    bool SongTextShown = false;
    // Set once the favourites were read; only then are they written back.
    bool FavLoaded = false;

    // The library's thread, which the song texts of library media are read on too.
    LibraryService *libraryService() const { return m_libraryService; }

    // ListWindowInterface, for the main window and the playback controller.
    QWidget *listWidget() override { return this; }
    int listMode() const override { return ListMode; }
    int playSource() const override { return PlaySource; }
    void setPlaySource(int view) override { PlaySource = view; }
    void clearSongTextShown() override { SongTextShown = false; }
    bool songTextShown() const override { return SongTextShown; }
    void setSongTextShown(bool shown) override { SongTextShown = shown; }
    void playCurrentFavourite() override { ListBox1DblClick(); }
    LibraryModel *libraryQuery() const override { return m_library; }
    void playCurrentRecord() override;
    void showPlayListView() override;
    void setFramed(bool framed) override;

    // Search and add (ToolButton5 in the play list view).
    void ToolButton5Click();

    // Views.
    void TreeView1Click();
    void SwitchListMode(int mode, const QString &title);
    void PopupMenu1Popup();
    // The lyrics or introduction of the entry under the cursor: "歌词/简介" of the favourites
    // (N20) and, in a library view, the grid's lyrics entry.
    void N18Click();
    // The library name of the current entry of the view shown: a favourite's name inside its
    // library marks; the empty text in the play list and where the view has none.
    QString currentLibraryName() const;
    // The view code of a tree node: the digits of its own position and those of its parent
    // and grandparent among their siblings, outermost first ("网络电视"/"港澳台" gives 201).
    static int nodeCode(const QTreeWidgetItem *node);
    // The text of the title strip.
    QString titleText() const;

    // The play list's commands; the favourites view has its own branch in several of them.
    void N1Click();
    void URL1Click();
    void AddToPlayList(const QString &text);
    void N2Click();
    void N3Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void N4Click();
    void N5Click();
    void ListBox1DblClick();
    // Replaces the play list by a list file's entries; a failure is reported and changes
    // nothing. Used by N4Click and by callers that already have a file name.
    bool LoadListFile(const QString &path);
    bool SaveListFile(const QString &path);

    // Favourites.
    void AddFavourite(const QString &name, const QString &address, FavouriteKind kind);
    void N19Click();
    void SearchFavourites();
    void LoadFavourites();
    void SaveFavourites();
    static QString StripLibraryMarks(const QString &name)
    {
        return Favourites::StripLibraryMarks(name);
    }
    // Full path of the favourites file, in the data folder of the writable program folder.
    static QString favouritesFile();

    // The network media library's views: the grid DBGrid1 shows the query of a category.
    // QueryLibrary starts a category's statement (with a search text: its search) on the
    // library's thread; the grid shows its first rows when they come, a search that finds
    // nothing says so, and a failure is reported while the rows shown stay.
    void QueryLibrary(int code, const QString &text);
    void DBGrid1DblClick();
    void PopupMenu2Popup();
    void N14Click();
    void N16Click();
    void N17Click();
    // Beyond the classic menu: imports a .m3u/.m3u8/.pls list into the category shown.
    void ImportListClick();
    LibraryGrid *DBGrid1() const;
    QMenu *PopupMenu2() const;
    // The grid's popup entries: 编辑..., 收藏, 搜索..., 歌词.../简介... (N18 works once a
    // song-text window is handed in).
    QAction *N14 = nullptr;
    QAction *N16 = nullptr;
    QAction *N17 = nullptr;
    QAction *N18 = nullptr;

    // Docking under the main window.
    void FormShow() override;
    void DockUnderMain();
    // Whether a corner of this window's client area lies inside the main window's.
    bool overlapsMain() const;
    void SpeedButton10Click();
    void SpeedButton11Click();

protected:
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void removeToolbarPicture();
    // What follows a view's title in the window caption: it keeps the title clear of the
    // caption buttons of the framed look.
    static QString captionPadding();
    void setUpLook();
    void setUpMenus();
    void connectCommands();
    void rewireViewButtons();
    void setUpLibrary();
    // The library part of SwitchListMode: the view changes when its first rows come; on
    // failure it is reported and the view shown stays, its tree node included.
    void showLibraryView(int mode, const QString &title);
    void libraryOpened();
    void libraryFailed(const LibraryReply &reply);
    void selectPlayListNode();
    void runFavouriteAdd();

    // What the window asks of the main window and the player; each does nothing while none
    // is wired.
    void clearPlayMenu();
    void addToPlayMenu(const QString &path);
    void rebuildPlayMenu();
    // Takes the entries of the given play-list rows (ascending) out of a play-content menu
    // that mirrors the play list; false (and nothing changed) when it does not mirror it.
    bool removeFromPlayMenu(const QList<int> &rows);
    void updateButtons();
    bool playMedia(const QString &path, const QString &title);
    void openMainMenu(const QPoint &globalPos);
    void forwardDrop(const QStringList &paths);
    QString openFilter() const;
    QStringList askForListFile(const QString &title, const QString &filter);

    void showError(const QString &text);
    void showMessage(const QString &text);

    std::unique_ptr<Ui::TlstFrm> ui;
    TitleStrip *m_titleStrip = nullptr;
    MainWindowInterface *m_main = nullptr;
    PlaybackController *m_playback = nullptr;
    UrlWindowInterface *m_url = nullptr;
    SearchInterface *m_search = nullptr;
    SongTextInterface *m_songText = nullptr;
    PlayList *m_playList = nullptr;
    Favourites *m_favourites = nullptr;
    QMenu *m_add1 = nullptr;
    QMenu *m_ddel1 = nullptr;
    QMenu *m_list1 = nullptr;
    QMenu *m_popupMenu1 = nullptr;
    QMenu *m_popupMenu2 = nullptr;
    QAction *m_importList = nullptr;
    LibraryService *m_libraryService = nullptr;
    LibraryModel *m_library = nullptr;
    LibraryGrid *m_grid = nullptr;
    // What the statement on its way to the grid is for: showing a view (of a tree node), a
    // search, or a view shown again.
    struct LibraryRequest
    {
        enum Kind { None, View, Search } kind = None;
        int mode = 0;
        QString title;
        QTreeWidgetItem *node = nullptr;
    };
    LibraryRequest m_libraryRequest;
    bool m_playWhenMoved = false;
    // The tree node of the view shown, taken back when a library view cannot be shown.
    QTreeWidgetItem *m_shownNode = nullptr;
    QMetaObject::Connection m_toolButton5Click;
    QMetaObject::Connection m_toolButton6Click;
    bool m_badFavouritesReported = false;
    // The stored favourites exist but could not be read: they are not replaced by a save.
    bool m_storedUnreadable = false;
};
