/*
 * Moves the main window's settings between the settings file and the MainSettings fields. Load
 * reads each key with its default, and save writes the same key names back in one call. Autostart
 * is read from and written to its own store, not the ini file. Key spellings must match on both
 * sides, or a saved value is lost on the next load.
 */
#include "MainSettings.h"

#include "Autostart.h"
#include "IniFile.h"

namespace {
// Load and save share this section name, so the two stay in step.
const QString MainSection = QStringLiteral("bgImage");
} // namespace

void MainSettings::LoadMainSettings(const IniFile &file, const Autostart &autostart)
{
    BgFile = file.readString(MainSection, QStringLiteral("bgFile"), QString());
    SkinFile = file.readString(MainSection, QStringLiteral("SkinFile"), QString());
    AutoPlay = file.readBool(MainSection, QStringLiteral("AutoPlay"), true);
    OrderPlay = file.readBool(MainSection, QStringLiteral("OrderPlay"), true);
    LoopPlay = file.readBool(MainSection, QStringLiteral("LoopPlay"), true);
    AutoTip = file.readBool(MainSection, QStringLiteral("AutoTip"), true);
    // Read and written with this exact spelling. Renaming it on one side alone would reset the
    // value to 2.
    SearchLevel = file.readInteger(MainSection, QStringLiteral("SeacthLevel"), 2);
    SkinMode = file.readInteger(MainSection, QStringLiteral("SkinMode"), 0);
    StretchImage = file.readBool(MainSection, QStringLiteral("Stretch"), true);
    // Read from its own section and never saved from here.
    OnlineTipText = file.readString(QStringLiteral("OnlineTip"), QStringLiteral("Content"), QString());
    AutoRun = autostart.isOn();
    RememberPositions = file.readBool(MainSection, QStringLiteral("RememberPosition"), true);
    // A key that loads as off stays stored from now on. For example, stored 0 and then switched on
    // is saved as 1; without the write, the old 0 would turn it off again on the next load.
    m_rememberKeyStored = !RememberPositions;
}

bool MainSettings::SaveMainSettings(IniFile &file, Autostart &autostart, bool backgroundStretched,
                                    QString *error)
{
    // One locked pass and one rename for all keys: a save that fails leaves none of them half
    // written, and a large file is read and written once, not once a key.
    const auto entry = [](const QString &key, const QString &value) {
        return IniFile::Entry{MainSection, key, value};
    };
    // Flags are stored as "1" and "0".
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QList<IniFile::Entry> entries = {
        entry(QStringLiteral("bgFile"), BgFile),
        entry(QStringLiteral("SkinFile"), SkinFile),
        entry(QStringLiteral("Stretch"), flag(backgroundStretched)),
        entry(QStringLiteral("AutoPlay"), flag(AutoPlay)),
        entry(QStringLiteral("OrderPlay"), flag(OrderPlay)),
        entry(QStringLiteral("LoopPlay"), flag(LoopPlay)),
        entry(QStringLiteral("AutoTip"), flag(AutoTip)),
        entry(QStringLiteral("SeacthLevel"), QString::number(SearchLevel)),
        entry(QStringLiteral("SkinMode"), QString::number(SkinMode)),
    };
    // Written when off, or when the file already held an off value.
    if (!RememberPositions || m_rememberKeyStored)
        entries.append(entry(QStringLiteral("RememberPosition"), flag(RememberPositions)));
    if (!file.write(entries)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Autostart changes only after the ini file was written; a failed write leaves it untouched.
    autostart.write(AutoRun);
    return true;
}
