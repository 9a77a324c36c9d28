#include "TMixer.h"

using Control = MixerDevice::Control;
using Line = MixerDevice::Line;

TMixer::TMixer(std::unique_ptr<MixerDevice> device) : m_device(std::move(device))
{
    DoComponentType(FControlDevice);
    Open();
    GetDeviceVolume();
    GetDeviceMute();
}

TMixer::~TMixer()
{
    Close();
}

bool TMixer::Open()
{
    m_open = m_device && m_device->open();
    return m_open;
}

void TMixer::Close()
{
    if (m_open)
        m_device->close();
    m_open = false;
}

void TMixer::SetXDevice(TControlDevices value)
{
    if (value == FControlDevice)
        return;
    FControlDevice = value;
    GetDeviceVolume();
    GetDeviceMute();
}

// The setters ignore the device's answer on purpose: the cache holds what was asked for,
// so the window shows the user's choice even on a card that refused it.
void TMixer::SetXMute(bool value)
{
    const quint32 mute = value ? 1 : 0;
    if (mute == FMute)
        return;
    FMute = mute;
    SetDeviceMute();
}

void TMixer::SetLeftValue(int value)
{
    if (quint32(value) == FLeftValue)
        return;
    FLeftValue = quint32(value);
    SetDeviceVolume();
}

void TMixer::SetRightValue(int value)
{
    if (quint32(value) == FRightValue)
        return;
    FRightValue = quint32(value);
    SetDeviceVolume();
}

bool TMixer::GetLineInfo(Line *line, quint32 destinationType, quint32 componentType) const
{
    if (!m_open)
        return false;
    const int destinations = m_device->destinationCount();
    Line destination;
    bool found = false;
    for (int d = 0; d < destinations && !found; ++d)
        found =
            m_device->destination(d, &destination) && destination.componentType == destinationType;
    if (!found)
        return false;
    if (componentType == destinationType) {
        *line = destination;
        return true;
    }
    for (int s = 0; s < destination.connections; ++s) {
        Line source;
        if (m_device->source(destination.destination, s, &source) &&
            source.componentType == componentType) {
            *line = source;
            return true;
        }
    }
    return false;
}

bool TMixer::GetLineControl(const Line &line, Control control) const
{
    return m_open && m_device->hasControl(line, control);
}

bool TMixer::writeVolume(quint32 destinationType, quint32 componentType, quint32 left,
                         quint32 right, bool mono)
{
    Line line;
    if (!GetLineInfo(&line, destinationType, componentType) ||
        !GetLineControl(line, Control::Volume))
        return false;
    QVector<quint32> values;
    if (mono) {
        values = {left};
    } else {
        // Channels past the second follow the right one: on a surround line the rear pair
        // then keeps the level of the front pair rather than falling silent.
        values.fill(right, qMax(line.channels, 1));
        values[0] = left;
    }
    return m_device->writeControl(line, Control::Volume, values);
}

bool TMixer::readVolume(quint32 destinationType, quint32 componentType, quint32 *left,
                        quint32 *right, bool mono)
{
    Line line;
    if (!GetLineInfo(&line, destinationType, componentType) ||
        !GetLineControl(line, Control::Volume))
        return false;
    QVector<quint32> values(qMax(line.channels, 1), 0);
    if (!m_device->readControl(line, Control::Volume, &values) || values.isEmpty())
        return false;
    *left = values[0];
    if (!mono)
        *right = values.size() > 1 ? values[1] : values[0];
    return true;
}

bool TMixer::SetVolume(quint32 componentType, quint32 left, quint32 right, bool mono)
{
    return writeVolume(MixerDevice::DstSpeakers, componentType, left, right, mono);
}

bool TMixer::GetVolume(quint32 componentType, quint32 *left, quint32 *right, bool mono)
{
    return readVolume(MixerDevice::DstSpeakers, componentType, left, right, mono);
}

bool TMixer::SetRecordVolume(quint32 componentType, quint32 left, quint32 right, bool mono)
{
    return writeVolume(MixerDevice::DstWaveIn, componentType, left, right, mono);
}

bool TMixer::GetRecordVolume(quint32 componentType, quint32 *left, quint32 *right, bool mono)
{
    return readVolume(MixerDevice::DstWaveIn, componentType, left, right, mono);
}

bool TMixer::SetMute(quint32 componentType, quint32 value)
{
    Line line;
    if (!GetLineInfo(&line, MixerDevice::DstSpeakers, componentType) ||
        !GetLineControl(line, Control::Mute))
        return false;
    return m_device->writeControl(line, Control::Mute, {value});
}

bool TMixer::GetMute(quint32 componentType, quint32 *value)
{
    Line line;
    if (!GetLineInfo(&line, MixerDevice::DstSpeakers, componentType) ||
        !GetLineControl(line, Control::Mute))
        return false;
    QVector<quint32> values(1, 0);
    if (!m_device->readControl(line, Control::Mute, &values) || values.isEmpty())
        return false;
    *value = values[0] ? 1 : 0;
    return true;
}

void TMixer::DoComponentType(TControlDevices device)
{
    FMono = false;
    switch (device) {
    case cdCD:
        FComponentType = MixerDevice::SrcCompactDisc;
        break;
    case cdSpeaker:
        FComponentType = MixerDevice::DstSpeakers;
        break;
    case cdMicrophone:
        FComponentType = MixerDevice::SrcMicrophone;
        FMono = true;
        FRightValue = 0;
        break;
    case cdMIDI:
        FComponentType = MixerDevice::SrcSynthesizer;
        break;
    case cdWave:
        FComponentType = MixerDevice::SrcWaveOut;
        break;
    case cdLineIn:
        FComponentType = MixerDevice::SrcLine;
        break;
    case cdPhone:
        FComponentType = MixerDevice::SrcTelephone;
        FMono = true;
        FRightValue = 0;
        break;
    }
}

bool TMixer::SetDeviceVolume()
{
    DoComponentType(FControlDevice);
    return SetVolume(FComponentType, FLeftValue, FRightValue, FMono);
}

bool TMixer::GetDeviceVolume()
{
    DoComponentType(FControlDevice);
    return GetVolume(FComponentType, &FLeftValue, &FRightValue, FMono);
}

bool TMixer::SetDeviceMute()
{
    DoComponentType(FControlDevice);
    return SetMute(FComponentType, FMute);
}

bool TMixer::GetDeviceMute()
{
    DoComponentType(FControlDevice);
    return GetMute(FComponentType, &FMute);
}

bool TMixer::SetDeviceRecordVolume()
{
    DoComponentType(FControlDevice);
    return SetRecordVolume(FComponentType, FLeftValue, FRightValue, FMono);
}

bool TMixer::GetDeviceRecordVolume()
{
    DoComponentType(FControlDevice);
    return GetRecordVolume(FComponentType, &FLeftValue, &FRightValue, FMono);
}
