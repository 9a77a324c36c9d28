/*
 * Opens the ALSA mixer of one card by its device name and shows it as the player's mixer model: a
 * speakers destination built on the "Master" element and a capture destination built on "Capture",
 * each with source lines found among a fixed set of element names. open() must succeed before any
 * other read or write; close() drops the destinations together with the mixer handle, so the
 * Element pointers in them never outlive the mixer. Volumes travel on a 0..65535 scale that is
 * mapped to each element's own raw range, and mute is the inverse of an ALSA switch.
 */
#include "AlsaMixerDevice.h"

#include <alsa/asoundlib.h>
#include <poll.h>

namespace {

// A machine without a sound card is an ordinary case: open() reports it by its result, and
// ALSA's own messages on the terminal would only alarm.
void ignoreAlsaMessage(const char *, int, const char *, int, const char *, ...) {}

// Pairs an ALSA element name with the component type its line reports.
struct NamedLine
{
    const char *name;
    quint32 componentType;
};

// The element names ALSA drivers give the lines the player knows.
const NamedLine SourceLines[] = {
    {"PCM", MixerDevice::SrcWaveOut},    {"CD", MixerDevice::SrcCompactDisc},
    {"Mic", MixerDevice::SrcMicrophone}, {"Synth", MixerDevice::SrcSynthesizer},
    {"Line", MixerDevice::SrcLine},      {"Phone", MixerDevice::SrcTelephone},
};

// Only index 0 of a name is looked up; null when the card has no such element. The id lives on
// this function's stack and is used only before it returns.
snd_mixer_elem_t *findElement(snd_mixer_t *mixer, const char *name)
{
    snd_mixer_selem_id_t *id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name);
    return snd_mixer_find_selem(mixer, id);
}

// Maps 0..65535 onto min..max, rounding to nearest, with inputs above 65535 clamped; the product
// is taken in 64 bits so it cannot overflow. Example: range 0..100 and value 32768 give
// (32768*100+32767)/65535 = 50.
long toElementRange(quint32 value, long min, long max)
{
    const quint64 span = quint64(max - min);
    return min + long((quint64(qMin<quint32>(value, 65535)) * span + 32767) / 65535);
}

// Inverse of toElementRange: an empty or reversed range gives 0, and raw values outside the range
// are clamped first. Example: range 0..100 and raw 50 give (50*65535+50)/100 = 32768.
quint32 fromElementRange(long value, long min, long max)
{
    if (max <= min)
        return 0;
    const long clamped = qBound(min, value, max);
    return quint32((quint64(clamped - min) * 65535 + quint64(max - min) / 2) / quint64(max - min));
}

} // namespace

// "default" always comes first, then "hw:N" for each card ALSA lists; the loop ends when
// snd_card_next fails or reports -1 for no further card. id() is a position in this list.
QList<QByteArray> AlsaMixerDevice::deviceNames()
{
    QList<QByteArray> names{QByteArrayLiteral("default")};
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0)
        names.append("hw:" + QByteArray::number(card));
    return names;
}

AlsaMixerDevice::AlsaMixerDevice(QByteArray card) : m_card(std::move(card)) {}

AlsaMixerDevice::~AlsaMixerDevice()
{
    close();
}

// Any mixer opened earlier is closed first, so open() may be called again. The error handler is
// the library's own, set for the whole process.
bool AlsaMixerDevice::open()
{
    close();
    snd_lib_error_set_handler(&ignoreAlsaMessage);
    if (snd_mixer_open(&m_mixer, 0) < 0) {
        m_mixer = nullptr;
        return false;
    }
    // A failure after snd_mixer_open closes the half-built mixer, leaving the device closed.
    if (snd_mixer_attach(m_mixer, m_card.constData()) < 0 ||
        snd_mixer_selem_register(m_mixer, nullptr, nullptr) < 0 || snd_mixer_load(m_mixer) < 0) {
        close();
        return false;
    }

    // A source element joins every destination whose direction it has a volume or a switch for, so
    // an element such as "Mic" may appear under both. A destination whose own element is missing
    // is left out with all its sources; without "Master", destination 0 is the capture one.
    // Success does not require any destination.
    Destination speakers;
    speakers.element = {findElement(m_mixer, "Master"), DstSpeakers, false};
    Destination capture;
    capture.element = {findElement(m_mixer, "Capture"), DstWaveIn, true};
    for (const NamedLine &named : SourceLines) {
        snd_mixer_elem_t *elem = findElement(m_mixer, named.name);
        if (!elem)
            continue;
        if (snd_mixer_selem_has_playback_volume(elem) || snd_mixer_selem_has_playback_switch(elem))
            speakers.sources.append({elem, named.componentType, false});
        if (snd_mixer_selem_has_capture_volume(elem) || snd_mixer_selem_has_capture_switch(elem))
            capture.sources.append({elem, named.componentType, true});
    }
    if (speakers.element.elem)
        m_destinations.append(speakers);
    if (capture.element.elem)
        m_destinations.append(capture);
    return true;
}

void AlsaMixerDevice::close()
{
    m_destinations.clear();
    if (m_mixer)
        snd_mixer_close(m_mixer);
    m_mixer = nullptr;
}

// Counts cards anew on every call.
int AlsaMixerDevice::deviceCount() const
{
    return int(deviceNames().size());
}

// 0xFFFFFFFF when the mixer is closed or its name no longer appears among deviceNames().
quint32 AlsaMixerDevice::id() const
{
    const qsizetype index = m_mixer ? deviceNames().indexOf(m_card) : -1;
    return index < 0 ? 0xFFFFFFFFu : quint32(index);
}

bool AlsaMixerDevice::capabilities(Caps *caps) const
{
    if (!m_mixer)
        return false;
    caps->destinations = int(m_destinations.size());
    caps->name = QString::fromLocal8Bit(m_card);
    // The card's own name where the control interface tells it ("PulseAudio" for the
    // sound server's plugin); the device name otherwise.
    snd_hctl_t *hctl = nullptr;
    snd_ctl_card_info_t *info = nullptr;
    snd_ctl_card_info_alloca(&info);
    if (snd_mixer_get_hctl(m_mixer, m_card.constData(), &hctl) == 0 && hctl &&
        snd_ctl_card_info(snd_hctl_ctl(hctl), info) == 0) {
        const char *name = snd_ctl_card_info_get_name(info);
        if (name && *name)
            caps->name = QString::fromLocal8Bit(name);
    }
    return true;
}

// The descriptors to watch for changes made to the mixer; empty when closed or when ALSA reports
// none.
QVector<int> AlsaMixerDevice::changeDescriptors() const
{
    QVector<int> descriptors;
    if (!m_mixer)
        return descriptors;
    const int count = snd_mixer_poll_descriptors_count(m_mixer);
    if (count <= 0)
        return descriptors;
    QVector<pollfd> fds(count);
    const int filled = snd_mixer_poll_descriptors(m_mixer, fds.data(), unsigned(count));
    for (int i = 0; i < filled; ++i)
        descriptors.append(fds[i].fd);
    return descriptors;
}

bool AlsaMixerDevice::takeChanges()
{
    if (!m_mixer)
        return false;
    // A plugin's descriptor (the sound server's) stays readable until its revents are
    // taken; left alone it would wake the event loop without end.
    const int count = snd_mixer_poll_descriptors_count(m_mixer);
    if (count > 0) {
        QVector<pollfd> fds(count);
        const int filled = snd_mixer_poll_descriptors(m_mixer, fds.data(), unsigned(count));
        // A zero timeout makes this poll only collect revents and never wait.
        if (filled > 0 && poll(fds.data(), nfds_t(filled), 0) > 0) {
            unsigned short revents = 0;
            snd_mixer_poll_descriptors_revents(m_mixer, fds.data(), unsigned(filled), &revents);
        }
    }
    // True when at least one mixer event was handled.
    return snd_mixer_handle_events(m_mixer) > 0;
}

int AlsaMixerDevice::destinationCount() const
{
    return m_mixer ? int(m_destinations.size()) : -1;
}

// A mono element counts as one channel; otherwise each channel id up to SND_MIXER_SCHN_LAST that
// the element has in its direction is counted.
int AlsaMixerDevice::channelCount(const Element &element) const
{
    if (element.capture ? snd_mixer_selem_is_capture_mono(element.elem)
                        : snd_mixer_selem_is_playback_mono(element.elem))
        return 1;
    int channels = 0;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST; ++c) {
        const auto channel = snd_mixer_selem_channel_id_t(c);
        if (element.capture ? snd_mixer_selem_has_capture_channel(element.elem, channel)
                            : snd_mixer_selem_has_playback_channel(element.elem, channel))
            ++channels;
    }
    return channels;
}

bool AlsaMixerDevice::destination(int index, Line *line) const
{
    if (index < 0 || index >= m_destinations.size())
        return false;
    const Destination &d = m_destinations[index];
    *line = {d.element.componentType, index, -1, channelCount(d.element), int(d.sources.size())};
    return true;
}

bool AlsaMixerDevice::source(int destination, int index, Line *line) const
{
    if (destination < 0 || destination >= m_destinations.size())
        return false;
    const Destination &d = m_destinations[destination];
    if (index < 0 || index >= d.sources.size())
        return false;
    const Element &e = d.sources[index];
    *line = {e.componentType, destination, index, channelCount(e), 0};
    return true;
}

// A negative source selects the destination's own element; an index out of range gives null.
const AlsaMixerDevice::Element *AlsaMixerDevice::elementOf(const Line &line) const
{
    if (line.destination < 0 || line.destination >= m_destinations.size())
        return nullptr;
    const Destination &d = m_destinations[line.destination];
    if (line.source < 0)
        return &d.element;
    return line.source < d.sources.size() ? &d.sources[line.source] : nullptr;
}

bool AlsaMixerDevice::hasControl(const Line &line, Control control) const
{
    const Element *e = elementOf(line);
    if (!e)
        return false;
    if (control == Control::Volume)
        return e->capture ? snd_mixer_selem_has_capture_volume(e->elem)
                          : snd_mixer_selem_has_playback_volume(e->elem);
    return e->capture ? snd_mixer_selem_has_capture_switch(e->elem)
                      : snd_mixer_selem_has_playback_switch(e->elem);
}

// The size of values on entry caps how many channels are read; on return it holds exactly the
// channels read, in channel-id order. False when nothing was read or any read fails.
bool AlsaMixerDevice::readControl(const Line &line, Control control, QVector<quint32> *values)
{
    const Element *e = elementOf(line);
    if (!e || !hasControl(line, control))
        return false;
    // Another program may have changed the mixer since it was loaded.
    snd_mixer_handle_events(m_mixer);
    long min = 0, max = 0;
    // A mute read needs no range, so min and max stay 0 for it.
    if (control == Control::Volume &&
        (e->capture ? snd_mixer_selem_get_capture_volume_range(e->elem, &min, &max)
                    : snd_mixer_selem_get_playback_volume_range(e->elem, &min, &max)) < 0)
        return false;
    int filled = 0;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST && filled < values->size(); ++c) {
        const auto channel = snd_mixer_selem_channel_id_t(c);
        const bool present = e->capture ? snd_mixer_selem_has_capture_channel(e->elem, channel)
                                        : snd_mixer_selem_has_playback_channel(e->elem, channel);
        if (!present)
            continue;
        long raw = 0;
        int on = 0;
        int rc = 0;
        if (control == Control::Volume) {
            rc = e->capture ? snd_mixer_selem_get_capture_volume(e->elem, channel, &raw)
                            : snd_mixer_selem_get_playback_volume(e->elem, channel, &raw);
            (*values)[filled] = fromElementRange(raw, min, max);
        } else {
            rc = e->capture ? snd_mixer_selem_get_capture_switch(e->elem, channel, &on)
                            : snd_mixer_selem_get_playback_switch(e->elem, channel, &on);
            (*values)[filled] = on ? 0 : 1; // switch off = muted
        }
        if (rc < 0)
            return false;
        ++filled;
    }
    // Shrinks the vector to the channels actually present, e.g. 2 for a stereo element read into a
    // vector of 8.
    values->resize(filled);
    return filled > 0;
}

// Mute uses only values[0], for all channels at once: nonzero turns the switch off. One volume
// value is applied to all channels; several are written to the present channels in order, extra
// values ignored and channels beyond the values left as they are.
bool AlsaMixerDevice::writeControl(const Line &line, Control control,
                                   const QVector<quint32> &values)
{
    const Element *e = elementOf(line);
    if (!e || values.isEmpty() || !hasControl(line, control))
        return false;
    if (control == Control::Mute) {
        const int on = values[0] ? 0 : 1;
        return (e->capture ? snd_mixer_selem_set_capture_switch_all(e->elem, on)
                           : snd_mixer_selem_set_playback_switch_all(e->elem, on)) >= 0;
    }
    long min = 0, max = 0;
    if ((e->capture ? snd_mixer_selem_get_capture_volume_range(e->elem, &min, &max)
                    : snd_mixer_selem_get_playback_volume_range(e->elem, &min, &max)) < 0)
        return false;
    if (values.size() == 1) {
        const long raw = toElementRange(values[0], min, max);
        return (e->capture ? snd_mixer_selem_set_capture_volume_all(e->elem, raw)
                           : snd_mixer_selem_set_playback_volume_all(e->elem, raw)) >= 0;
    }
    int written = 0;
    for (int c = 0; c <= SND_MIXER_SCHN_LAST && written < values.size(); ++c) {
        const auto channel = snd_mixer_selem_channel_id_t(c);
        const bool present = e->capture ? snd_mixer_selem_has_capture_channel(e->elem, channel)
                                        : snd_mixer_selem_has_playback_channel(e->elem, channel);
        if (!present)
            continue;
        const long raw = toElementRange(values[written], min, max);
        // A failing channel ends the write with false; channels already written keep their new
        // volume.
        if ((e->capture ? snd_mixer_selem_set_capture_volume(e->elem, channel, raw)
                        : snd_mixer_selem_set_playback_volume(e->elem, channel, raw)) < 0)
            return false;
        ++written;
    }
    return written > 0;
}
