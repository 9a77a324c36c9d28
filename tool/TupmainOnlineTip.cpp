// The online tip: the text the server offers, kept in the settings file for the player.

#include "Tupmain.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

void Tupmain::SaveOnlineTip(const QString &tip)
{
    // The settings file holds one line per value and the player reads only the first line.
    // The tip's further lines are not written: they would stand in the file as lines of
    // their own, pile up with every fetch (a rewrite replaces only the first), and a tip line
    // such as "[bgImage]" would reach into the player's keys.
    const QString firstLine = tip.left(tip.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
    IniFile settings(AppPaths::settingsFile());
    const QString section = QStringLiteral("OnlineTip");
    const QString key = QStringLiteral("Content");
    if (settings.readString(section, key, QString()) != firstLine)
        settings.writeString(section, key, firstLine); // a failed write is not the user's concern
    QCoreApplication::processEvents();
    EndTool();
}
