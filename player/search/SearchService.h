#pragma once

#include "interfaces/SearchInterface.h"

#include <QObject>

#include <memory>

class CdDriveAccess;
class DiscHandling;
class MediaHost;
class QTimer;
class SearchCommands;

// The search and disc commands as the windows reach them: one object that the shell makes
// for the main window, owning the commands and the drives they read.
class SearchService : public QObject, public SearchInterface
{
    Q_OBJECT
public:
    // Reads the machine's drives. timer2 and timer3 are the main window's disc scan and
    // re-arming timers; the service drives them from now on.
    SearchService(MediaHost &host, QTimer *timer2, QTimer *timer3, QObject *parent = nullptr);
    // Uses the given drives (tests present folders as drives).
    SearchService(MediaHost &host, std::unique_ptr<CdDriveAccess> drives, QTimer *timer2,
                  QTimer *timer3, QObject *parent = nullptr);
    ~SearchService() override;

    void searchAndPlay() override;
    void searchAndAdd(QWidget *listWindow) override;
    void playDisc() override;
    void ejectOrClose() override;
    void switchAutoPlay() override;
    QStringList cdDrives() override;

    SearchCommands &search() const { return *m_search; }
    DiscHandling &disc() const { return *m_disc; }

private:
    std::unique_ptr<CdDriveAccess> m_drives;
    std::unique_ptr<SearchCommands> m_search;
    DiscHandling *m_disc; // a child of this object
};
