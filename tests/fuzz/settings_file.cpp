// The shared settings file as both programs read it, and one write into it.
#include "FuzzTarget.h"
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One static folder serves every run, so each input overwrites the same plyset.ini.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plyset.ini"));
    {
        QFile file(path);
        // An input that cannot be written to the file is skipped.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        // The file closes at the end of the block, before IniFile reads it.
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    IniFile settings(path);
    settings.readString(QStringLiteral("bgImage"), QStringLiteral("bgFile"), QString());
    settings.readInteger(QStringLiteral("bgImage"), QStringLiteral("SkinMode"), 0);
    settings.readBool(QStringLiteral("bgImage"), QStringLiteral("AutoPlay"), true);
    settings.readString(QStringLiteral("OnlineTip"), QStringLiteral("Content"), QString());
    // Only a write that reports success must read back the exact value just written.
    if (settings.writeString(QStringLiteral("bgImage"), QStringLiteral("SkinFile"),
                             QStringLiteral("/skins/jade.SKN"))) {
        fuzzCheck(settings.readString(QStringLiteral("bgImage"), QStringLiteral("SkinFile"),
                                      QString()) == QLatin1String("/skins/jade.SKN"),
                  "a written key reads back");
    }
    return 0;
}
