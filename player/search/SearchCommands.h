#pragma once

#include "FileSearch.h"

#include <QObject>
#include <QString>
#include <QStringList>

class MediaHost;
class QWidget;

// The two search commands: search and play (the main window's SpeedButton6 and N12) and the
// list window's search and add (ToolButton5). Each asks in its dialog, walks the tree while
// the wait window shows, and finishes when the walk has ended; meanwhile the window thread
// is free and another search command is not taken.
class SearchCommands : public QObject
{
    Q_OBJECT
public:
    static const QString NothingFound; // "未搜索到任何指定类型的媒体文件!"

    explicit SearchCommands(MediaHost &host, QObject *parent = nullptr);

    // Search, fill the play list, and play its first entry unless something plays already.
    void SpeedButton6Click();
    // The list window's form: its caption, "添加到媒体列表中" preselected, no playback.
    void ListSearchClick(QWidget *listWindow);

    // The walk's settings: SearchBaseDepth of the search under way or the last one; tests
    // hang a slow folder on it through its virtualFolder.
    MediaSearch &search() { return m_search; }
    bool searching() const { return m_searching; }

signals:
    // A search command is over: its dialog was cancelled, or its walk ended or was cancelled
    // and what it found has been put where it goes.
    void finished();

private:
    void run(QWidget *owner, bool fromList);
    void takeFinds(QWidget *owner, bool fromList, bool update, const QStringList &found);

    MediaHost &m_host;
    MediaSearch m_search;
    bool m_searching = false;
};
