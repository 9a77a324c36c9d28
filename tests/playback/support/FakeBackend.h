#pragma once

#include "MediaBackend.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// A backend that plays by script: load reaches the playing (or paused) state at once with the
// length and picture the script gives the address, and the test moves it on (position, end,
// failure). It records every request, so a test checks what an engine asked for.
class FakeBackend : public MediaBackend
{
    Q_OBJECT
public:
    using MediaBackend::MediaBackend;

    // Script.
    bool startFails = false;
    QSet<QString> refused;          // load() says no at once
    QSet<QString> failing;          // opens, then fails
    QHash<QString, double> lengths; // seconds; 100 when not given
    QHash<QString, QSize> pictures; // none when not given

    // What was asked.
    QStringList requests;
    int playCount = 1;
    ChannelSource channelSource = ChannelSource::Stereo;
    double leftGain = 1.0;
    double rightGain = 1.0;
    QString subtitleFile;

    // Driving.
    void setPositionTo(double seconds) { publishPosition(seconds); }
    void reachEnd();
    void fail();

    bool start(QString *error) override;
    bool load(const QString &address, bool paused) override;
    void unload() override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(double seconds) override;
    bool setSpeed(double factor) override;
    void setPlayCount(int count) override;
    void setChannelMix(ChannelSource source, double left, double right) override;
    void setSubtitleFile(const QString &path) override;
    QWidget *createVideoWidget(QWidget *parent) override;

private:
    bool hasMedium() const;
};
