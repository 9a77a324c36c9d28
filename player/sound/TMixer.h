#pragma once

#include "MixerDevice.h"

#include <memory>

enum TControlDevices { cdCD, cdSpeaker, cdMicrophone, cdMIDI, cdWave, cdLineIn, cdPhone };

// Volume and mute of one line of the sound card's mixer, with the last known values cached.
// The property setters write to the device only when the value changes, and keep the new
// value even when the device refuses it; the getters answer from the cache and never ask the
// device. Values run 0..65535.
class TMixer
{
public:
    // Opens the device and loads the wave line's volume and mute, as the player's mixer
    // always starts on that line. Without a device (or one that cannot be opened) every
    // query fails and the cache stays 0.
    explicit TMixer(std::unique_ptr<MixerDevice> device);
    ~TMixer();
    TMixer(const TMixer &) = delete;
    TMixer &operator=(const TMixer &) = delete;

    // Published properties.
    TControlDevices ControlDevice() const { return FControlDevice; }
    void SetXDevice(TControlDevices value);
    bool GetXMute() const { return FMute != 0; }
    void SetXMute(bool value);
    int GetLeftValue() const { return int(FLeftValue); }
    void SetLeftValue(int value);
    int GetRightValue() const { return int(FRightValue); }
    void SetRightValue(int value);

    bool Open();
    void Close();

    // Lines and controls.
    bool GetLineInfo(MixerDevice::Line *line, quint32 destinationType, quint32 componentType) const;
    bool GetLineControl(const MixerDevice::Line &line, MixerDevice::Control control) const;

    // Value level, by component type.
    bool SetVolume(quint32 componentType, quint32 left, quint32 right, bool mono);
    bool GetVolume(quint32 componentType, quint32 *left, quint32 *right, bool mono);
    bool SetRecordVolume(quint32 componentType, quint32 left, quint32 right, bool mono);
    bool GetRecordVolume(quint32 componentType, quint32 *left, quint32 *right, bool mono);
    bool SetMute(quint32 componentType, quint32 value);
    bool GetMute(quint32 componentType, quint32 *value);

    // Property level: the current line with the cached values.
    void DoComponentType(TControlDevices device);
    bool SetDeviceVolume();
    bool GetDeviceVolume();
    bool SetDeviceMute();
    bool GetDeviceMute();
    bool SetDeviceRecordVolume();
    bool GetDeviceRecordVolume();

    quint32 FComponentType = 0;
    quint32 FRightValue = 0;
    quint32 FLeftValue = 0;
    bool FMono = false;
    quint32 FMute = 0;
    TControlDevices FControlDevice = cdWave;

private:
    bool writeVolume(quint32 destinationType, quint32 componentType, quint32 left, quint32 right,
                     bool mono);
    bool readVolume(quint32 destinationType, quint32 componentType, quint32 *left, quint32 *right,
                    bool mono);

    std::unique_ptr<MixerDevice> m_device;
    bool m_open = false;
};
