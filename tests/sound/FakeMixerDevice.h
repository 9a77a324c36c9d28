/*
 * Stands in for a MixerDevice whose card is described by plain fields: each destination holds its
 * own line and a list of source lines, and every control call finds its line through lineOf. The
 * other queries answer only while the last open() succeeded and close() has not followed. Each
 * write is appended to writes before refuseWrites is consulted, so a refused write is still
 * recorded, and the counters and hooks let tests see how often, and from which thread, the device
 * was used.
 */
#pragma once

#include "sound/MixerDevice.h"

#include <QMap>
#include <QPair>
#include <QVector>

#include <functional>

// A mixer laid out by the test: destinations with their sources, each line with a volume
// control of some channels and a mute switch. Records every write and can refuse them.
class FakeMixerDevice : public MixerDevice
{
public:
    struct FakeLine
    {
        // FakeLine fields in declaration order, as typicalCard lists them: component type, channel
        // count, whether there are volume and mute controls, one volume per channel, and the mute
        // value (nonzero when muted).
        quint32 componentType = 0;
        int channels = 2;
        bool hasVolume = true;
        bool hasMute = true;
        QVector<quint32> volume;
        quint32 mute = 0;
    };
    struct FakeDestination
    {
        FakeLine line;
        QVector<FakeLine> sources;
    };
    struct Write
    {
        quint32 componentType;
        Control control;
        QVector<quint32> values;
    };

    // A sound card as the player meets it: speakers with wave, CD and microphone sources,
    // and a recording destination.
    static FakeMixerDevice *typicalCard()
    {
        // The caller owns the returned device. Only the wave line starts muted, and neither
        // recording line has a mute switch.
        auto *device = new FakeMixerDevice;
        FakeDestination speakers{{DstSpeakers, 2, true, true, {40000, 30000}, 0}, {}};
        speakers.sources.append({SrcWaveOut, 2, true, true, {20000, 10000}, 1});
        speakers.sources.append({SrcCompactDisc, 2, true, true, {5000, 6000}, 0});
        speakers.sources.append({SrcMicrophone, 1, true, true, {7000}, 0});
        FakeDestination recording{{DstWaveIn, 2, true, false, {1000, 1000}, 0}, {}};
        recording.sources.append({SrcMicrophone, 1, true, false, {9000}, 0});
        device->destinations = {speakers, recording};
        return device;
    }

    QVector<FakeDestination> destinations;
    bool canOpen = true;
    bool refuseWrites = false;
    bool opened = false;
    QVector<Write> writes;
    // reads counts readControl calls that found their line; opens counts every open() attempt,
    // failed ones included.
    int reads = 0;
    int opens = 0;
    // Run inside open() and writeControl(), on whatever thread makes the call, and by the
    // destructor: the hooks of tests that watch the device from another thread.
    std::function<void()> onOpen;
    std::function<void(const Write &)> onWrite;
    std::function<void()> onDestroyed;

    ~FakeMixerDevice() override
    {
        if (onDestroyed)
            onDestroyed();
    }

    // A negative source index means the destination's own line. Any index out of range gives
    // nullptr, which makes the control calls fail. It does not check opened.
    FakeLine *lineOf(const Line &line)
    {
        if (line.destination < 0 || line.destination >= destinations.size())
            return nullptr;
        FakeDestination &d = destinations[line.destination];
        if (line.source < 0)
            return &d.line;
        return line.source < d.sources.size() ? &d.sources[line.source] : nullptr;
    }

    bool open() override
    {
        ++opens;
        if (onOpen)
            onOpen();
        // Runs the hook even when canOpen is false; opened then stays false.
        return opened = canOpen;
    }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    int deviceCount() const override { return 3; }
    quint32 id() const override { return opened ? 2 : 0xFFFFFFFFu; }
    bool capabilities(Caps *caps) const override
    {
        if (!opened)
            return false;
        *caps = {QStringLiteral("Fake card"), int(destinations.size())};
        return true;
    }
    int destinationCount() const override { return opened ? int(destinations.size()) : -1; }
    bool destination(int index, Line *line) const override
    {
        if (!opened || index < 0 || index >= destinations.size())
            return false;
        const FakeDestination &d = destinations[index];
        *line = {d.line.componentType, index, -1, d.line.channels, int(d.sources.size())};
        return true;
    }
    bool source(int destination, int index, Line *line) const override
    {
        if (!opened || destination < 0 || destination >= destinations.size())
            return false;
        const FakeDestination &d = destinations[destination];
        if (index < 0 || index >= d.sources.size())
            return false;
        *line = {d.sources[index].componentType, destination, index, d.sources[index].channels, 0};
        return true;
    }
    bool hasControl(const Line &line, Control control) const override
    {
        // const_cast only to reuse lineOf, which changes nothing.
        const FakeLine *l = const_cast<FakeMixerDevice *>(this)->lineOf(line);
        return l && (control == Control::Volume ? l->hasVolume : l->hasMute);
    }
    bool readControl(const Line &line, Control control, QVector<quint32> *values) override
    {
        FakeLine *l = lineOf(line);
        if (!l)
            return false;
        ++reads;
        // Mute always yields one value. Volume yields as many channels as the caller sized values
        // to, up to the line's own count: two slots on the speakers give {40000, 30000}, one slot
        // gives {40000}, an empty vector gives nothing.
        if (control == Control::Mute) {
            values->resize(1);
            (*values)[0] = l->mute;
        } else {
            *values = l->volume.mid(0, values->size());
        }
        return true;
    }
    bool writeControl(const Line &line, Control control, const QVector<quint32> &values) override
    {
        FakeLine *l = lineOf(line);
        if (!l)
            return false;
        writes.append({l->componentType, control, values});
        if (onWrite)
            onWrite(writes.last());
        if (refuseWrites)
            return false;
        // Mute takes the first value, or 0 when values is empty. A single volume is spread over
        // every channel, so {500} on the speakers gives {500, 500}; otherwise the vector replaces
        // the volumes whatever its length.
        if (control == Control::Mute)
            l->mute = values.value(0);
        else if (values.size() == 1)
            l->volume.fill(values[0], l->channels);
        else
            l->volume = values;
        return true;
    }
};
