// A skin file as the player reads it: the bundle check, then, for a bundle it accepts, Qt's
// resource reader over every entry and the style sheet check.
#include "FuzzTarget.h"
#include "skin/SkinBundle.h"

#include <QDirIterator>
#include <QFile>
#include <QResource>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bundle(reinterpret_cast<const char *>(data), qsizetype(size));
    SkinBundle::checkStyleSheet(QString::fromUtf8(bundle));
    if (!SkinBundle::checkStructure(bundle).isEmpty())
        return 0;
    const QString root = QStringLiteral("/fuzz-skin");
    const auto *rcc = reinterpret_cast<const uchar *>(bundle.constData());
    if (!QResource::registerResource(rcc, root))
        return 0;
    qint64 total = 0;
    QDirIterator entries(QLatin1Char(':') + root,
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        QFile entry(entries.next());
        if (entry.open(QIODevice::ReadOnly))
            total += entry.readAll().size();
    }
    fuzzCheck(total <= SkinBundle::MaxTotalBytes, "an accepted bundle unpacks within its cap");
    QFile sheet(QLatin1Char(':') + root + QStringLiteral("/skin.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        SkinBundle::checkStyleSheet(QString::fromUtf8(sheet.readAll()));
    QResource::unregisterResource(rcc, root);
    return 0;
}
