/*
 * Drives the disc features of the player window: playing the disc in the drives, opening and
 * closing the door, following the list of drives, and offering to play a newly inserted disc.
 * Everything that reads a drive runs on a worker through KeptThreads::start, with a follow-up that
 * handles the result; each worker's future is kept so the destructor can wait for it. The flags
 * m_playingDisc, m_movingDoor, m_readingDrives and m_scanning allow one run of each kind at a
 * time. m_generation lets a door move void any scan already running. Timer3 re-reads the drive
 * list and re-arms timer2; timer2, while auto-play is on, compares a disc signature with
 * DiscFileCount and DiscKindSum.
 */
#include "DiscHandling.h"

#include "Dialogs.h"
#include "KeptThreads.h"
#include "SearchRun.h"
#include "interfaces/MediaHost.h"
#include "mediadata/PlayList.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>
#include <utility>

const QString DiscHandling::NoDisc = QStringLiteral("未找到可用于播放的光碟!");
const QString DiscHandling::EjectInUse = QStringLiteral("正在使用当前光盘,是否确实要弹出光驱?");
const QString DiscHandling::PlayNewDisc = QStringLiteral("检测到光驱中有可播放的光盘,是否播放它?");
// Also the button's state: ejectbtnClick opens the door when the host's hint equals this text, and
// closes it otherwise.
const QString DiscHandling::EjectHint = QStringLiteral("弹开光驱");
const QString DiscHandling::CloseHint = QStringLiteral("关闭光驱");

DiscHandling::DiscHandling(MediaHost &host, CdDriveAccess &drives, QTimer *timer2, QTimer *timer3,
                           QObject *parent)
    : QObject(parent), m_host(host), m_drives(drives), m_timer2(timer2), m_timer3(timer3)
{
    // Workers get copies of m_search with this callback cleared, so only the window thread's
    // search adds to the host's menus.
    m_search.AddGroupedPlayMenuItem = [this](const QString &folder, const QString &name) {
        m_host.addFoundToPlayMenus(folder, name);
    };
    connect(m_timer2, &QTimer::timeout, this, &DiscHandling::Timer2Timer);
    connect(m_timer3, &QTimer::timeout, this, &DiscHandling::Timer3Timer);
    // The list read at start is the one the first followDrives result is compared with.
    m_knownDrives = GetCdDrives();
}

DiscHandling::~DiscHandling()
{
    // The workers hold a pointer to m_drives, so each must finish before the object goes.
    for (QFuture<void> &read : m_reads)
        read.waitForFinished();
}

void DiscHandling::track(const QFuture<void> &read)
{
    // Finished futures are dropped first, so the list does not grow with every timer tick.
    m_reads.removeIf([](const QFuture<void> &earlier) { return earlier.isFinished(); });
    m_reads.append(read);
}

QStringList DiscHandling::GetCdDrives()
{
    return ::GetCdDrives(m_drives);
}

void DiscHandling::SpeedButton4Click()
{
    playDisc([this] { emit discPlayDone(); });
}

void DiscHandling::playDisc(const std::function<void()> &then)
{
    // A second click while the drives are read is not taken.
    if (m_playingDisc)
        return;
    m_playingDisc = true;
    m_host.clearPlayMenus(true);

    // The worker walks its own copy, which adds nothing to the host's play menus; the shared find
    // outlives both the worker and the follow-up.
    auto walk = std::make_shared<MediaSearch>(m_search);
    walk->AddGroupedPlayMenuItem = nullptr;
    auto find = std::make_shared<DiscFind>();
    CdDriveAccess *access = &m_drives;
    track(KeptThreads::start(
        [walk, find, access] { *find = FindDiscMedia(*walk, DiscSnapshot::take(*access)); }, this,
        [this, find, then] {
            // The flag is cleared before then() runs, so a follow-up may start another disc play.
            m_playingDisc = false;
            discRead(*find);
            then();
        }));
}

void DiscHandling::discRead(const DiscFind &find)
{
    if (find.files.isEmpty()) {
        Dialogs::information(m_host.mainWindow(), QCoreApplication::applicationName(), NoDisc);
        return;
    }
    // The found files go to the sink and replace the play list, and the first entry starts
    // playing.
    SearchRun::replayToSink(m_search, find.files);
    PlayList &list = m_host.playList();
    list.replaceAll(find.files);
    if (list.count() > 0)
        m_host.PlayMedia(list.at(0), QString());
}

void DiscHandling::sendDoorCommand(bool open)
{
    // Only the latest request is kept while the door moves: open, close, open during one move
    // sends just one open afterwards.
    if (m_movingDoor) {
        m_nextDoorOpen = open;
        return;
    }
    m_movingDoor = true;
    // The door commands go to the first drive, as the system's default CD device would. The
    // disk service may take seconds (it unmounts first); their result is not examined.
    CdDriveAccess *access = &m_drives;
    track(KeptThreads::start(
        [access, open] {
            // The drive list is read on the worker, as the door commands may block.
            const QList<CdDrive> drives = access->drives();
            if (drives.isEmpty())
                return;
            const CdDrive &drive = drives.constFirst();
            if (open)
                access->openDoor(drive);
            else
                access->closeDoor(drive);
        },
        this, [this] {
            m_movingDoor = false;
            // exchange clears the pending request before it is sent, so it is sent once.
            if (const std::optional<bool> next = std::exchange(m_nextDoorOpen, std::nullopt))
                sendDoorCommand(*next);
        }));
}

void DiscHandling::ejectbtnClick()
{
    // Any scan already reading the drives now carries an old generation and is dropped in
    // scanRead.
    ++m_generation;
    m_timer3->stop();
    m_timer2->stop();

    bool proceed = true;
    if (m_host.ejectHint() == EjectHint) {
        const QString current = m_host.currentFile();
        bool inUse = false;
        // The current file counts as in use when it lies under any drive root.
        for (const QString &root : GetCdDrives())
            inUse = inUse || (!current.isEmpty() && current.startsWith(root));
        if (inUse) {
            proceed =
                Dialogs::askOkCancel(m_host.mainWindow(), QStringLiteral("Velmaris"), EjectInUse);
            if (proceed) {
                m_host.StopPlayback();
                // -1 is cleared as the stored signature, so the next disc found is treated as new.
                DiscFileCount = -1;
                DiscKindSum = -1;
                m_host.playList().clear();
                m_host.clearPlayMenus(false);
            }
        }
        if (proceed) {
            sendDoorCommand(true);
            // The button face changes at once, before the door command finishes.
            m_host.setEjectFace(0, CloseHint);
        }
    } else {
        sendDoorCommand(false);
        m_host.setEjectFace(1, EjectHint);
    }

    // The door command runs on its own; a scan that reads the drives meanwhile is dropped by
    // the generation count.
    armTimer2();
    // Timer3 restarts whatever happened, including a cancelled question.
    m_timer3->start();
}

void DiscHandling::N13Click()
{
    m_host.setAutoPlay(!m_host.autoPlay());
    armTimer2();
}

void DiscHandling::Timer3Timer()
{
    // Timer2 follows the auto-play setting on every tick, even when it changes elsewhere.
    armTimer2();
    followDrives();
}

void DiscHandling::followDrives()
{
    // A tick while the list is still being read is skipped.
    if (m_readingDrives)
        return;
    m_readingDrives = true;
    auto roots = std::make_shared<QStringList>();
    CdDriveAccess *access = &m_drives;
    track(KeptThreads::start([roots, access] { *roots = ::GetCdDrives(*access); }, this,
                             [this, roots] {
                                 m_readingDrives = false;
                                 // The host hears only of a changed list; drivesRead is emitted
                                 // after every read.
                                 if (*roots != m_knownDrives) {
                                     m_knownDrives = *roots;
                                     m_host.drivesChanged(m_knownDrives);
                                 }
                                 emit drivesRead();
                             }));
}

void DiscHandling::armTimer2()
{
    // Enabling a running timer leaves its beat alone, as the timer a tick re-arms expects.
    if (!m_host.autoPlay())
        m_timer2->stop();
    else if (!m_timer2->isActive())
        m_timer2->start();
}

void DiscHandling::Timer2Timer()
{
    // One scan at a time; none while a search walks or a disc is being read for play.
    if (m_scanning || m_playingDisc || SearchRun::running())
        return;
    m_scanning = true;
    // The generation at the start is passed along for scanRead to compare.
    const int generation = m_generation;
    auto signature = std::make_shared<DiscSignature>();
    auto walk = std::make_shared<MediaSearch>(m_search);
    walk->AddGroupedPlayMenuItem = nullptr;
    CdDriveAccess *access = &m_drives;
    track(KeptThreads::start(
        [signature, walk, access] {
            *signature = ReadDiscSignature(*walk, DiscSnapshot::take(*access));
        },
        this, [this, signature, generation] { scanRead(*signature, generation); }));
}

void DiscHandling::scanRead(const DiscSignature &signature, int generation)
{
    // m_scanning is cleared so the next tick can start a fresh read.
    if (generation != m_generation) {
        // The door moved while the drives were read; the next tick reads them afresh.
        m_scanning = false;
        emit scanDone();
        return;
    }
    const DiscSignature stored{DiscFileCount, DiscKindSum};
    // An unchanged disc, or a signature equal to the default, stops timer2 until armTimer2 starts
    // it again.
    if (signature == stored || signature == DiscSignature{}) {
        m_timer2->stop();
        m_scanning = false;
        emit scanDone();
        return;
    }
    // Stored before the question, so a later scan of the same disc matches and asks nothing.
    DiscFileCount = signature.fileCount;
    DiscKindSum = signature.kindSum;
    // The question below waits for the user; the scan counts as running until it is
    // answered, so no tick meanwhile offers the same disc again.
    const auto done = [this] {
        m_scanning = false;
        emit scanDone();
    };
    // When the host reports that the scan sees no playback the disc plays without a question;
    // otherwise the user is asked. A disc play already running takes precedence.
    if (!m_host.discScanSeesPlayback() ||
        Dialogs::askOkCancel(nullptr, QStringLiteral("Velmaris"), PlayNewDisc)) {
        if (!m_playingDisc) {
            // done runs only after the disc has been read, so the scan counts as running until
            // then.
            playDisc(done);
            return;
        }
    }
    // Reached on a refusal, or when a disc play was already running.
    done();
}
