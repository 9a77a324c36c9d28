/*
 * Pushes a settings result onto the main window; the background is always either set or removed,
 * and the tray icon is touched only when its flag changed.
 */
#include "SetupState.h"

void ApplySetup(const SetupState &before, const SetupState &after, SetupTarget &target)
{
    if (!after.Background.isNull())
        target.setBackground(after.Background, after.Stretch, after.BgFile);
    else
        target.removeBackground();
    target.setAutoPlay(after.AutoPlay);
    if (after.TrayVisible != before.TrayVisible)
        target.setTrayVisible(after.TrayVisible);
    target.setMainVisible(after.MainVisible);
    target.setAutoRun(after.AutoRun);
    target.setSearchLevel(after.SearchLevel);
    target.setRememberPositions(after.RememberPositions);
}
