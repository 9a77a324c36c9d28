#pragma once

#include "FileSearch.h"

#include <QString>
#include <QStringList>

class MediaHost;
class QWidget;

// The two search commands: search and play (the main window's SpeedButton6 and N12) and the
// list window's search and add (ToolButton5).
class SearchCommands
{
public:
    static const QString NothingFound; // "未搜索到任何指定类型的媒体文件!"

    explicit SearchCommands(MediaHost &host);

    // Search, fill the play list, and play its first entry unless something plays already.
    void SpeedButton6Click();
    // The list window's form: its caption, "添加到媒体列表中" preselected, no playback.
    void ListSearchClick(QWidget *listWindow);

    // The shared step: the wait window, the walk, the menus filled. See SearchRun.
    bool SearchWithProgress(QWidget *owner, const QString &start, const QString &mask,
                            QStringList &result, bool *cancelled = nullptr);

    // The walk's settings: SearchBaseDepth of the search under way or the last one; tests
    // hang a slow folder on it through its virtualFolder.
    MediaSearch &search() { return m_search; }

private:
    void run(QWidget *owner, bool fromList);

    MediaHost &m_host;
    MediaSearch m_search;
};
