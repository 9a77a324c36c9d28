#include "SearchCommands.h"

#include "Dialogs.h"
#include "SearchRun.h"
#include "TsearchDlg.h"
#include "interfaces/MediaHost.h"
#include "mediadata/PlayList.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <exception>

Q_LOGGING_CATEGORY(lcSearch, "velmaris.search")

const QString SearchCommands::NothingFound = QStringLiteral("未搜索到任何指定类型的媒体文件!");

SearchCommands::SearchCommands(MediaHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    m_search.AddGroupedPlayMenuItem = [this](const QString &folder, const QString &name) {
        m_host.addFoundToPlayMenus(folder, name);
    };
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
    // One search at a time: its wait window holds the windows, but a key may still reach a
    // command.
    if (m_searching)
        return;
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
        if (Dialogs::provider().execDialog(&dialog) != QDialog::Accepted) {
            emit finished();
            return;
        }
        const bool update = dialog.handling() == TsearchDlg::UpdateList;
        m_search.SearchLevel = m_host.searchLevel();
        m_searching = true;
        QPointer<QWidget> window(owner);
        SearchRun::SearchWithProgress(
            owner, m_search, dialog.startFolder(), dialog.mask(), this,
            [this, window, fromList, update](const SearchRun::Outcome &outcome) {
                m_searching = false;
                if (!outcome.cancelled)
                    takeFinds(window, fromList, update, outcome.found);
                emit finished();
            });
    } catch (const std::exception &error) {
        m_searching = false;
        qCWarning(lcSearch) << "search command ended:" << error.what();
        emit finished();
    }
}

void SearchCommands::takeFinds(QWidget *owner, bool fromList, bool update, const QStringList &found)
{
    try {
        // The menus are emptied only now, so a cancelled search leaves everything as it was.
        if (update && !fromList)
            m_host.clearPlayMenus(true);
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
