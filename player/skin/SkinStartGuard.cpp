#include "SkinStartGuard.h"

#include <QFile>

QString SkinStartGuard::interruptedSkin() const
{
    QFile marker(m_markerFile);
    if (!marker.open(QIODevice::ReadOnly))
        return QString();
    const QString skin = QString::fromUtf8(marker.read(64 * 1024)).trimmed();
    // A marker emptied by a crash while it was written still says a start failed.
    return skin.isEmpty() ? QStringLiteral("?") : skin;
}

void SkinStartGuard::begin(const QString &skinFile)
{
    QFile marker(m_markerFile);
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        marker.write(skinFile.toUtf8());
        marker.flush();
    }
}

void SkinStartGuard::end()
{
    QFile::remove(m_markerFile);
}
