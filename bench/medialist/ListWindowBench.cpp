// Times the list window on a list of 100,000 entries: loading a list file and showing it (by
// itself, and as the load command does it, with the play-content menu), looking an entry up
// without regard to letter case (every play and every next/previous does), removing 1,000
// selected entries, saving the list. Each step should take at most 0.2 s, so
// the window stays responsive. Run with a display (Xvfb) or QT_QPA_PLATFORM=offscreen.
#include "ScratchPlayer.h"
#include "ScriptedDialogs.h"
#include "mediadata/ListFile.h"
#include "mediadata/PlayList.h"
#include "medialist/TlstFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QListView>

#include "BenchReport.h"

#include <cstdio>

namespace {
const int EntryCount = 100000;
const int RemovedCount = 1000;

QStringList makeEntries()
{
    QStringList entries;
    entries.reserve(EntryCount);
    for (int i = 0; i < EntryCount; ++i)
        entries.append(
            i % 3 == 0 ? QStringLiteral("http://media.example.com/电台/节目%1.mp3").arg(i)
                       : QStringLiteral("/home/user/音乐/专辑%1/歌曲 %2.mp3").arg(i / 20).arg(i));
    return entries;
}

// Lets the window paint what it shows now.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The list window among the player's windows, so the play-content menu is kept as the
    // commands keep it.
    ScratchPlayer player;
    const QString source = player.folder.filePath(QStringLiteral("big.mls"));
    QString error;
    if (!ListFile::save(source, makeEntries(), &error)) {
        std::fprintf(stderr, "cannot write the list: %s\n", qPrintable(error));
        return 2;
    }

    TlstFrm &window = *player.session.windows().lstFrm;
    window.show();
    settle(&window);
    auto *listBox = window.findChild<QListView *>(QStringLiteral("ListBox1"));
    bool allMet = true;
    QElapsedTimer timer;

    timer.start();
    window.LoadListFile(source);
    settle(&window);
    allMet &= BenchReport::step("load a list file and show it", timer.nsecsElapsed());
    if (window.playList().count() != EntryCount)
        return 2;

    timer.start();
    listBox->scrollToBottom();
    settle(&window);
    allMet &= BenchReport::step("scroll to the end and paint", timer.nsecsElapsed());

    // The load command also rebuilds the main window's play-content menu, one entry per
    // list entry.
    ScriptedDialogs dialogs;
    dialogs.openAnswers.enqueue({source});
    timer.start();
    window.N4Click();
    settle(&window);
    allMet &= BenchReport::step("load command with the play-content menu", timer.nsecsElapsed());

    PlayList &list = window.playList();
    // The last entry in other letters, and an entry that is not there: both walk every entry.
    const QString last = list.at(EntryCount - 1).toUpper();
    timer.start();
    const bool found = list.IndexOf(last) == EntryCount - 1 &&
                       list.IndexOf(QStringLiteral("/home/user/音乐/none.mp3")) == -1;
    allMet &= BenchReport::step("look up the last entry and a missing one (IndexOf)",
                                timer.nsecsElapsed());
    if (!found)
        return 2;
    // For comparison, the same two look-ups over the entries as strings.
    const QStringList strings = list.entries();
    timer.start();
    int hits = 0;
    for (const QString &needle : {last, QStringLiteral("/home/user/音乐/none.mp3")})
        for (const QString &entry : strings)
            if (entry.compare(needle, Qt::CaseInsensitive) == 0) {
                ++hits;
                break;
            }
    BenchReport::step("  the same over a QStringList, for comparison", timer.nsecsElapsed(),
                      false);
    if (hits != 1)
        return 2;

    QItemSelection scattered;
    for (int i = 0; i < RemovedCount; ++i) {
        const QModelIndex row = list.index(i * (EntryCount / RemovedCount) + 7);
        scattered.select(row, row);
    }
    list.selection()->select(scattered, QItemSelectionModel::Select);
    timer.start();
    window.N2Click();
    settle(&window);
    allMet &= BenchReport::step("remove 1,000 selected entries", timer.nsecsElapsed());
    if (list.count() != EntryCount - RemovedCount)
        return 2;

    timer.start();
    window.SaveListFile(player.folder.filePath(QStringLiteral("saved.mls")));
    allMet &= BenchReport::step("save 99,000 entries", timer.nsecsElapsed());

    return allMet ? 0 : 1;
}
