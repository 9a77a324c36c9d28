#include "MainSettings.h"

#include "Autostart.h"
#include "IniFile.h"

namespace {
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
    SearchLevel = file.readInteger(MainSection, QStringLiteral("SeacthLevel"), 2);
    SkinMode = file.readInteger(MainSection, QStringLiteral("SkinMode"), 0);
    StretchImage = file.readBool(MainSection, QStringLiteral("Stretch"), true);
    OnlineTipText = file.readString(QStringLiteral("OnlineTip"), QStringLiteral("Content"), QString());
    AutoRun = autostart.isOn();
}

bool MainSettings::SaveMainSettings(IniFile &file, Autostart &autostart, bool backgroundStretched,
                                    QString *error)
{
    const bool written =
        file.writeString(MainSection, QStringLiteral("bgFile"), BgFile) &&
        file.writeString(MainSection, QStringLiteral("SkinFile"), SkinFile) &&
        file.writeBool(MainSection, QStringLiteral("Stretch"), backgroundStretched) &&
        file.writeBool(MainSection, QStringLiteral("AutoPlay"), AutoPlay) &&
        file.writeBool(MainSection, QStringLiteral("OrderPlay"), OrderPlay) &&
        file.writeBool(MainSection, QStringLiteral("LoopPlay"), LoopPlay) &&
        file.writeBool(MainSection, QStringLiteral("AutoTip"), AutoTip) &&
        file.writeInteger(MainSection, QStringLiteral("SeacthLevel"), SearchLevel) &&
        file.writeInteger(MainSection, QStringLiteral("SkinMode"), SkinMode);
    if (!written) {
        if (error)
            *error = file.errorString();
        return false;
    }
    autostart.write(AutoRun);
    return true;
}
