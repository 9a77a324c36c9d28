#pragma once

#include <QString>

// Remembers, across a crash, which skin start-up was putting on. A skin that takes the player
// down while it is being loaded and first shown would do so again at every start, with no way
// back but editing the settings by hand; the marker file left behind by such a start makes the
// next one start in the built-in look instead.
class SkinStartGuard
{
public:
    explicit SkinStartGuard(QString markerFile) : m_markerFile(std::move(markerFile)) {}

    // The skin a start before this one was loading when it ended, or empty.
    QString interruptedSkin() const;
    // Called before the skin is loaded, and once it is shown.
    void begin(const QString &skinFile);
    void end();

private:
    QString m_markerFile;
};
