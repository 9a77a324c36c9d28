#include "SearchCommands.h"

#include "Dialogs.h"
#include "SearchRun.h"
#include "TsearchDlg.h"
#include "interfaces/MediaHost.h"
#include "mediadata/PlayList.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcSearch, "velmaris.search")

const QString SearchCommands::NothingFound = QStringLiteral("未搜索到任何指定类型的媒体文件!");

SearchCommands::SearchCommands(MediaHost &host) : m_host(host)
{
    m_search.AddGroupedPlayMenuItem = [this](const QString &folder, const QString &name) {
        m_host.addFoundToPlayMenus(folder, name);
    };
}

bool SearchCommands::SearchWithProgress(QWidget *owner, const QString &start, const QString &mask,
                                        QStringList &result, bool *cancelled)
{
    m_search.SearchLevel = m_host.searchLevel();
    return SearchRun::SearchWithProgress(owner, m_search, start, mask, result, cancelled);
}

void SearchCommands::SpeedButton6Click()
{
    run(m_host.mainWindow(), false);
}

void SearchCommands::ListSearchClick(QWidget *listWindow)
{
    run(listWindow, true);
}

void SearchCommands::run(QWidget *owner, bool fromList)
{
    // A fault in here ends the command quietly, as the player's other commands do; the play
    // list and the menus are only changed once the walk has ended.
    try {
        TsearchDlg dialog(owner);
        if (fromList) {
            dialog.setWindowTitle(QStringLiteral("搜索媒体文件添加到列表中"));
            dialog.setHandling(TsearchDlg::AddToList);
        } else {
            dialog.setHandling(TsearchDlg::UpdateList);
        }
        if (Dialogs::provider().execDialog(&dialog) != QDialog::Accepted)
            return;
        const bool update = dialog.handling() == TsearchDlg::UpdateList;
        const QString start = dialog.startFolder();
        const QString mask = dialog.mask();

        // The walk runs before the menus are emptied (the menus are filled only after it), so
        // a cancelled search leaves everything as it was.
        m_search.SearchLevel = m_host.searchLevel();
        const auto emptyMenusFirst = [&] {
            if (update && !fromList)
                m_host.clearPlayMenus(true);
        };
        const auto sink = m_search.AddGroupedPlayMenuItem;
        QStringList found;
        bool cancelled = false;
        m_search.AddGroupedPlayMenuItem = nullptr;
        SearchRun::SearchWithProgress(owner, m_search, start, mask, found, &cancelled);
        m_search.AddGroupedPlayMenuItem = sink;
        if (cancelled)
            return;
        emptyMenusFirst();
        SearchRun::replayToSink(m_search, found);

        if (found.isEmpty()) {
            Dialogs::information(owner, QCoreApplication::applicationName(), NothingFound);
            return;
        }
        PlayList &list = m_host.playList();
        if (update)
            list.clear();
        list.append(found);
        if (!fromList && list.count() > 0 && !m_host.enginePlaying())
            m_host.PlayMedia(list.at(0), QString());
    } catch (const std::exception &error) {
        qCWarning(lcSearch) << "search command ended:" << error.what();
    }
}
