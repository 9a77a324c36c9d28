#pragma once

#include "MixerDevice.h"

#include <QByteArray>
#include <QList>
#include <QVector>

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

// The simple mixer of one ALSA card ("default" unless named) as mixer lines: the speakers
// destination is the "Master" element's playback side, with the playback elements "PCM"
// (wave), "CD", "Mic", "Synth" (MIDI), "Line" and "Phone" connected to it; the recording
// destination is "Capture", with the capture sides of the source elements connected to it.
// Volumes are mapped from 0..65535 onto each element's own range; mute is the element's
// switch turned off.
class AlsaMixerDevice : public MixerDevice
{
public:
    explicit AlsaMixerDevice(QByteArray card = QByteArrayLiteral("default"));
    ~AlsaMixerDevice() override;

    // The mixer devices of the system: the desktop's own ("default", which is the sound
    // server where one runs) first, then each card ("hw:0", "hw:1"...). An identifier is an
    // index into this list.
    static QList<QByteArray> deviceNames();

    bool open() override;
    void close() override;
    bool isOpen() const override { return m_mixer != nullptr; }
    int deviceCount() const override;
    quint32 id() const override;
    bool capabilities(Caps *caps) const override;
    QVector<int> changeDescriptors() const override;
    bool takeChanges() override;
    int destinationCount() const override;
    bool destination(int index, Line *line) const override;
    bool source(int destination, int index, Line *line) const override;
    bool hasControl(const Line &line, Control control) const override;
    bool readControl(const Line &line, Control control, QVector<quint32> *values) override;
    bool writeControl(const Line &line, Control control, const QVector<quint32> &values) override;

private:
    struct Element
    {
        snd_mixer_elem_t *elem = nullptr;
        quint32 componentType = 0;
        bool capture = false;
    };
    struct Destination
    {
        Element element;
        QVector<Element> sources;
    };

    const Element *elementOf(const Line &line) const;
    int channelCount(const Element &element) const;

    QByteArray m_card;
    snd_mixer_t *m_mixer = nullptr;
    QVector<Destination> m_destinations;
};
