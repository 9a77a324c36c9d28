#include "CommandLine.h"

void ApplyCommandLine(const QStringList &arguments, CommandLineTarget &target)
{
    const qsizetype n = arguments.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString argument = arguments.at(i);
        const QString lowered = argument.toLower();
        if (lowered == QLatin1String("/hide")) {
            target.hideToTray();
        } else if (lowered == QLatin1String("/play")) {
            QString entry = i + 1 < n ? arguments.at(i + 1) : QString();
            if (entry.isEmpty() && i > 0)
                entry = arguments.at(i - 1);
            if (!entry.isEmpty()) {
                target.appendToPlayList(entry);
                break;
            }
        } else if (target.fileExists(argument)) {
            target.appendToPlayList(argument);
        }
    }

    const QStringList entries = target.playListEntries();
    if (!entries.isEmpty()) {
        for (const QString &entry : entries)
            target.addPlayMenuItem(entry);
        target.playMedia(entries.first());
    }

    if (n == 0)
        target.showWelcomeTip();
}
