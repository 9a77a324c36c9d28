#pragma once

#include "CdDrives.h"
#include "DiscSearch.h"
#include "FileSearch.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class MediaHost;
class QTimer;

// The disc commands of the main window: play the disc, eject or close the door, automatic
// play on or off, and the automatic disc scan of Timer2 with its re-arming Timer3.
//
// Drives are read, and their doors moved, on threads of their own, so a drive that spins up
// for seconds never freezes the windows: the play-disc command and the scan start their read
// and finish on this thread once it is done.
class DiscHandling : public QObject
{
    Q_OBJECT
public:
    static const QString NoDisc;      // "未找到可用于播放的光碟!"
    static const QString EjectInUse;  // "正在使用当前光盘,是否确实要弹出光驱?"
    static const QString PlayNewDisc; // "检测到光驱中有可播放的光盘,是否播放它?"
    static const QString EjectHint;   // "弹开光驱": the door is taken to be closed
    static const QString CloseHint;   // "关闭光驱": the door is taken to be open

    // Not owned: the timers (the main window's Timer2 and Timer3), the drives and the host.
    DiscHandling(MediaHost &host, CdDriveAccess &drives, QTimer *timer2, QTimer *timer3,
                 QObject *parent = nullptr);
    // Waits for drive reads and door commands still running: they use the drives object.
    ~DiscHandling() override;

    // The disc signature last detected; (-1, -1) after the disc in use was ejected.
    int DiscFileCount = 0;
    int DiscKindSum = 0;

    // The drive roots, in order; quick (the kernel's tables only).
    QStringList GetCdDrives();

    void SpeedButton4Click();
    void ejectbtnClick();
    void N13Click();
    void Timer2Timer();
    // Re-arms the scan, and reads the drive list again.
    void Timer3Timer();
    // Reads the drive list off this thread; when drives came or went since the last reading,
    // the host is told. A reading still under way is not doubled.
    void followDrives();

    // Whether a scan started by Timer2 is still reading the drives.
    bool scanRunning() const { return m_scanning; }

signals:
    // A scan has been read and acted on (or dropped); tests wait for it.
    void scanDone();
    // The play-disc command has read the drives and acted on what it found.
    void discPlayDone();
    // followDrives has read the list (changed or not).
    void drivesRead();

private:
    // Reads the drives for the play-disc command; then runs after it has acted.
    void playDisc(const std::function<void()> &then);
    void discRead(const DiscFind &find);
    void scanRead(const DiscSignature &signature, int generation);
    void armTimer2();
    void sendDoorCommand(bool open);

    void track(const QFuture<void> &read);

    MediaHost &m_host;
    CdDriveAccess &m_drives;
    QTimer *m_timer2;
    QTimer *m_timer3;
    MediaSearch m_search;
    bool m_scanning = false;
    bool m_readingDrives = false;
    // The drive roots as last read: a USB drive may be plugged in or taken away at any time.
    QStringList m_knownDrives;
    bool m_playingDisc = false;
    // One door command at a time: a disk service that hangs holds one worker, not one a
    // click. The last command asked meanwhile follows once it answers.
    bool m_movingDoor = false;
    std::optional<bool> m_nextDoorOpen;
    // Bumped by the eject command: a scan that began before it reads a door since moved.
    int m_generation = 0;
    QList<QFuture<void>> m_reads; // waited for before what they use goes
};
