/*
 * A scripted media backend for tests. Each control call is recorded as text in requests, and
 * changes are published as position, length, picture-size and state reports. The tables refused,
 * failing, lengths and pictures, keyed by address, decide what a load does. reachEnd and fail let
 * a test cause an end or a failure at any moment. play, pause, stop and seek are recorded even
 * when there is no medium (state Empty or Failed), but then change nothing.
 */
#include "FakeBackend.h"

#include <QWidget>

bool FakeBackend::start(QString *error)
{
    requests.append(QStringLiteral("start"));
    if (startFails && error)
        *error = QStringLiteral("scripted failure");
    return !startFails;
}

bool FakeBackend::hasMedium() const
{
    return state() != State::Empty && state() != State::Failed;
}

// A refused address returns false and publishes nothing. Any other address first has its position,
// picture and length reset and Opening published, so listeners see the reset before the outcome. A
// failing address stops at Failed yet still returns true. Otherwise the length defaults to 100 s
// and the picture to 0×0.
bool FakeBackend::load(const QString &address, bool paused)
{
    requests.append(QStringLiteral("load ") + address +
                    (paused ? QStringLiteral(" paused") : QString()));
    if (refused.contains(address))
        return false;
    publishPosition(0);
    publishPictureSize(QSize(0, 0));
    publishLength(0);
    publishState(State::Opening);
    if (failing.contains(address)) {
        publishState(State::Failed);
        return true;
    }
    publishLength(lengths.value(address, 100.0));
    publishPictureSize(pictures.value(address, QSize(0, 0)));
    publishState(paused ? State::Paused : State::Playing);
    return true;
}

void FakeBackend::unload()
{
    requests.append(QStringLiteral("unload"));
    publishPosition(0);
    publishLength(0);
    publishPictureSize(QSize(0, 0));
    publishState(State::Empty);
}

void FakeBackend::play()
{
    requests.append(QStringLiteral("play"));
    if (!hasMedium())
        return;
    // Playing again after the end starts over from 0 rather than staying at the length.
    if (state() == State::Ended)
        publishPosition(0);
    publishState(State::Playing);
}

void FakeBackend::pause()
{
    requests.append(QStringLiteral("pause"));
    if (hasMedium())
        publishState(State::Paused);
}

void FakeBackend::stop()
{
    requests.append(QStringLiteral("stop"));
    if (hasMedium())
        publishState(State::Stopped);
}

void FakeBackend::seek(double seconds)
{
    requests.append(QStringLiteral("seek %1").arg(seconds));
    // The target is clamped to [0, length]: seeking to 150 on a 100 s medium lands at 100, and
    // seeking to -5 lands at 0.
    if (hasMedium())
        publishPosition(qBound(0.0, seconds, length()));
}

bool FakeBackend::setSpeed(double factor)
{
    requests.append(QStringLiteral("speed %1").arg(factor));
    publishSpeed(factor);
    return true;
}

void FakeBackend::setPlayCount(int count)
{
    requests.append(QStringLiteral("count %1").arg(count));
    playCount = count;
}

// Unlike the other setters, this one leaves no entry in requests; it only stores the values for a
// test to inspect.
void FakeBackend::setChannelMix(ChannelSource source, double left, double right)
{
    channelSource = source;
    leftGain = left;
    rightGain = right;
}

void FakeBackend::setSubtitleFile(const QString &path)
{
    requests.append(QStringLiteral("subtitle ") + path);
    subtitleFile = path;
}

QWidget *FakeBackend::createVideoWidget(QWidget *parent)
{
    return new QWidget(parent);
}

void FakeBackend::reachEnd()
{
    publishPosition(length());
    publishState(State::Ended);
}

void FakeBackend::fail()
{
    publishPosition(0);
    publishLength(0);
    publishPictureSize(QSize(0, 0));
    publishState(State::Failed);
}
