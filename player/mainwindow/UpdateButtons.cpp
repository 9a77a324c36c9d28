/*
 * Refreshes the enabled state of the transport buttons from the current play source and the
 * playback position, and does nothing once Stopped is set. The play source decides which list
 * governs next and previous. The loaded file and its position then decide play, fast, stop, step
 * and back.
 */
#include "TmainFrm.h"

#include "interfaces/ListWindowInterface.h"
#include "mediadata/Favourites.h"
#include "mediadata/PlayList.h"
#include "playback/PlaybackController.h"
#include "ui_TmainFrm.h"

namespace {

// Only a change of state touches the button, so the once-a-second refresh repaints nothing
// while nothing changes.
void enable(QWidget *button, bool enabled)
{
    if (button->isEnabled() != enabled)
        button->setEnabled(enabled);
}

} // namespace

void TmainFrm::UpdateButtons()
{
    if (Stopped)
        return;
    Ui::TmainFrm &ui = *m_ui;
    const PlaybackController &playback = *m_playback;
    const ListWindowInterface *list = m_links.list;

    // With no list window yet, the source reads as 0, the plain play list.
    const int source = list ? list->playSource() : 0;
    if (source == 0) {
        // Before start-up has made the list window, the buttons show its empty play list.
        const PlayList &playList = list ? list->playList() : this->playList();
        const int n = playList.count();
        const int i = playback.listIndex();
        // Next is off on an empty list, or on its last row without LoopPlay: with 5 rows and index
        // 4, n equals i + 1.
        enable(ui.nextbtn, !(n == 0 || (n == i + 1 && !LoopPlay)));
        // No current row counts as "not the first one".
        enable(ui.prevbtn, i > 1 || playList.currentIndex() != 0);
    } else if (source == 1 && list) {
        const int rows = list->favourites().rowCount();
        const int current = list->favourites().currentRow();
        enable(ui.nextbtn, !(rows == 0 || (rows == current + 1 && !LoopPlay)));
        enable(ui.prevbtn, current >= 2);
    } else if (source >= 2 && libraryPosition) {
        // The library callback reports whether the current item is at its end and at its start.
        const auto [atEnd, atStart] = libraryPosition();
        enable(ui.nextbtn, !atEnd || LoopPlay);
        enable(ui.prevbtn, !atStart);
    }

    if (playback.currentFile().isEmpty()) {
        for (QWidget *button :
             {static_cast<QWidget *>(ui.playbtn), static_cast<QWidget *>(ui.fastbtn),
              static_cast<QWidget *>(ui.stopbtn), static_cast<QWidget *>(ui.stepbtn),
              static_cast<QWidget *>(ui.backbtn)})
            enable(button, false);
    } else {
        enable(ui.playbtn, true);
        enable(ui.fastbtn, EngineKind != 3);
        enable(ui.stopbtn, true);
        const qint64 length = playback.mediaLength();
        const qint64 position = playback.mediaPosition();
        // Step and back each need a tenth of the length ahead or behind: with length 1000 and
        // position 950, step is off and back is on.
        enable(ui.stepbtn, position + length / 10 <= length);
        enable(ui.backbtn, position - length / 10 >= 0);
    }

    enable(ui.ejectbtn, !CdDrives.isEmpty());
}
