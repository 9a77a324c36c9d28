/*
 * Shows the song text automatically at most once per medium. nameFor turns the play source and
 * title into a lookup name, and tick shows it through the caller's flag, then starts the
 * launcher's tip.
 */
#include "AutoSongText.h"

#include "ToolLauncher.h"
#include "interfaces/SongTextInterface.h"
#include "mediadata/Favourites.h"

AutoSongText::AutoSongText(ToolLauncher &launcher) : m_launcher(launcher) {}

QString AutoSongText::nameFor(int playSource, const QString &title)
{
    if (playSource == 1)
        return Favourites::StripLibraryMarks(title.trimmed());
    if (playSource >= 2)
        return title.trimmed();
    return QString();
}

bool AutoSongText::tick(SongTextInterface *display, bool autoTip, const Medium &medium,
                        bool &songTextShown)
{
    if (!display || !autoTip)
        return false;
    const QString name = nameFor(medium.playSource, medium.title);
    if (name.isEmpty() || !medium.playing || songTextShown)
        return false;
    // Set before the display, so the next tick for the same medium stops at the check above.
    songTextShown = true;
    display->ShowSongText(name, medium.playSource, true, true);
    m_launcher.startTipOnce();
    return true;
}
