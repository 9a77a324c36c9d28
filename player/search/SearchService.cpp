/*
 * Forwards the shell's search and disc commands to two owned helpers: SearchCommands walks
 * folders, and DiscHandling reads the drives and runs the main window's two disc timers.
 */
#include "SearchService.h"

#include "CdDrives.h"
#include "DiscHandling.h"
#include "SearchCommands.h"

SearchService::SearchService(MediaHost &host, QTimer *timer2, QTimer *timer3, QObject *parent)
    : SearchService(host, std::make_unique<SystemCdDrives>(), timer2, timer3, parent)
{
}

// Members are built in declaration order, so m_drives is moved in before DiscHandling takes a
// reference to it; m_disc, being a child of this object, is held as a plain pointer.
SearchService::SearchService(MediaHost &host, std::unique_ptr<CdDriveAccess> drives, QTimer *timer2,
                             QTimer *timer3, QObject *parent)
    : QObject(parent), m_drives(std::move(drives)),
      m_search(std::make_unique<SearchCommands>(host)),
      m_disc(new DiscHandling(host, *m_drives, timer2, timer3, this))
{
}

SearchService::~SearchService()
{
    // The disc handling waits for its drive threads; they use m_drives, which goes after it.
    delete m_disc;
}

void SearchService::searchAndPlay()
{
    m_search->SpeedButton6Click();
}

void SearchService::searchAndAdd(QWidget *listWindow)
{
    m_search->ListSearchClick(listWindow);
}

void SearchService::playDisc()
{
    m_disc->SpeedButton4Click();
}

void SearchService::ejectOrClose()
{
    m_disc->ejectbtnClick();
}

void SearchService::switchAutoPlay()
{
    m_disc->N13Click();
}

QStringList SearchService::cdDrives()
{
    return m_disc->GetCdDrives();
}
