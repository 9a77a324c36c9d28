#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

// One sound card's mixer as lines and controls: destination lines (the speakers output, the
// recording input), each with the source lines connected to it, and on a line a volume
// control with one value per channel and a mute switch. Values run 0..65535 whatever the
// hardware's own range. TMixer finds lines and controls through this; the ALSA mixer stands
// behind it in the player, a scripted one in tests.
class MixerDevice
{
public:
    // Component types of the lines, numbered as the mixer interface the player was designed
    // for numbers them, so the line table reads the same everywhere.
    enum ComponentType : quint32 {
        DstSpeakers = 4,
        DstWaveIn = 7,
        SrcLine = 0x1002,
        SrcMicrophone = 0x1003,
        SrcSynthesizer = 0x1004,
        SrcCompactDisc = 0x1005,
        SrcTelephone = 0x1006,
        SrcWaveOut = 0x1008,
    };
    enum class Control { Volume, Mute };

    struct Line
    {
        quint32 componentType = 0;
        int destination = -1; // index of the destination line
        int source = -1;      // index among its connections; -1 for the destination itself
        int channels = 0;
        int connections = 0; // destinations only
    };

    // What a device says of itself.
    struct Caps
    {
        QString name;
        int destinations = 0;
    };

    virtual ~MixerDevice() = default;

    // May block for as long as a sound server takes to answer: TMixer::OpenInBackground runs
    // it off the window thread.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Number of mixer devices in the system, and which of them this one is (its index among
    // them; 0xFFFFFFFF when it is none of them or not open).
    virtual int deviceCount() const = 0;
    virtual quint32 id() const = 0;
    virtual bool capabilities(Caps *caps) const = 0;
    // Descriptors that turn readable when the mixer changes (another program moved a
    // control); empty when the device offers none and must be asked now and then instead.
    virtual QVector<int> changeDescriptors() const { return {}; }
    // Takes in the changes that arrived since the last call, without waiting; true when
    // there were any.
    virtual bool takeChanges() { return false; }
    // Number of destination lines; -1 when the device is not open.
    virtual int destinationCount() const = 0;
    virtual bool destination(int index, Line *line) const = 0;
    virtual bool source(int destination, int index, Line *line) const = 0;
    virtual bool hasControl(const Line &line, Control control) const = 0;
    // Reads one value per channel (at most values->size() values; a mute switch has one).
    virtual bool readControl(const Line &line, Control control, QVector<quint32> *values) = 0;
    // Writes the given values: one value sets every channel alike, more set one channel each.
    virtual bool writeControl(const Line &line, Control control,
                              const QVector<quint32> &values) = 0;
};
