#pragma once

#include "MixerDevice.h"
#include "MixerThread.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <array>
#include <functional>
#include <memory>

class QAbstractSlider;
class QSocketNotifier;
class QTimer;

enum TControlDevices { cdCD, cdSpeaker, cdMicrophone, cdMIDI, cdWave, cdLineIn, cdPhone };

// Volume and mute of one line of the sound card's mixer, with the last known values cached.
// The property setters write to the device only when the value changes, and keep the new
// value even when the device refuses it; the getters answer from the cache and never ask the
// device. Values run 0..65535.
//
// Unlike a mixer that is only read when asked, it follows the device: when another program
// moves the line's volume or mute, the cache, the bound bars and changedOutside() follow at
// once where the device signals changes, else within a second.
//
// A mixer opened by OpenInBackground keeps the device on the thread that opened it
// (MixerThread): the properties, the bars and the following of the device then never wait
// for it. Their writes are sent in order, the last level of a dragged bar replacing the ones
// not sent yet, and reads come back later (changedOutside() when they change the cache); a
// read overtaken by a newer write or line switch is dropped. The device- and value-level calls
// answer with the device's reply, so on such a mixer they wait for its thread: they are for
// tests and tools, never for a window.
class TMixer : public QObject
{
    Q_OBJECT
public:
    // Opens the device and loads the wave line's volume and mute, as the player's mixer
    // always starts on that line. Without a device (or one that cannot be opened) every
    // query fails and the cache stays 0.
    // A device already opened (by OpenInBackground) is taken as it is.
    explicit TMixer(std::unique_ptr<MixerDevice> device, QObject *parent = nullptr);
    ~TMixer() override;

    // Opening a mixer can block for seconds (the sound server's plugin waits for a slow
    // server), so it runs on a thread of its own, which stays the device's thread; ready then
    // gets the mixer on context's thread, its cache loaded from the line of `line`. Nothing is
    // delivered when context is gone by then.
    using ReadyFunction = std::function<void(std::unique_ptr<TMixer>)>;
    static void OpenInBackground(std::unique_ptr<MixerDevice> device, QObject *context,
                                 ReadyFunction ready, TControlDevices line = cdWave);

    // Published properties.
    TControlDevices ControlDevice() const { return FControlDevice; }
    void SetXDevice(TControlDevices value);
    bool GetXMute() const { return FMute != 0; }
    void SetXMute(bool value);
    int GetLeftValue() const { return int(FLeftValue); }
    void SetLeftValue(int value);
    int GetRightValue() const { return int(FRightValue); }
    void SetRightValue(int value);

    // Device level.
    int GetNumDevs() const;
    bool GetDevCaps(MixerDevice::Caps *caps) const;
    quint32 GetID();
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

    // Track bars: index 0 a volume bar, index 1 a balance bar (centre = both channels alike).
    void SetTrackBar(int index, QAbstractSlider *bar);
    // Sets the bound bars from the cache, without running their change handling.
    void Update();
    // A bound bar moved: the cache and the device take the new level or balance.
    void Changed(QAbstractSlider *sender);

    // Reads the current line again and, when another program changed it, updates the bars
    // and reports it. Runs by itself; public for a caller that knows of a change.
    void DeviceChanged();

    // Where the balance bar stands for a pair of levels: the centre when both are alike, the
    // minimum when only the left one sounds, the maximum when only the right one does.
    static int balancePosition(quint32 left, quint32 right, int minimum, int maximum);

    static constexpr quint32 UnknownId = 0xFFFFFFFFu;
    quint32 FMixerId = 0;
    quint32 FComponentType = 0;
    quint32 FRightValue = 0;
    quint32 FLeftValue = 0;
    bool FMono = false;
    quint32 FMute = 0;
    TControlDevices FControlDevice = cdWave;

signals:
    // Volume or mute of the current line was changed by another program.
    void changedOutside();

public:
    // What the device said of a line, read in one go.
    struct LineState
    {
        bool hasVolume = false;
        quint32 left = 0, right = 0;
        bool hasMute = false;
        quint32 mute = 0;
    };
    // What the mixer's thread found when it opened the device.
    struct Opened
    {
        bool open = false;
        quint32 id = UnknownId;
        QVector<int> changeDescriptors;
        LineState line;
    };

private:
    TMixer(std::unique_ptr<MixerDevice> device, bool tryOpen, QObject *parent);
    TMixer(std::shared_ptr<MixerThread> thread, TControlDevices line, const Opened &opened);
    void watchDevice(const QVector<int> &descriptors);
    void setWatching(bool on);
    // The device calls of this mixer: at once without a mixer thread, else on it, waiting.
    template <typename Result, typename Function> Result answer(Result failed, Function function);
    // The property level's device work: at once without a mixer thread, else sent to it.
    void sendVolume();
    void sendMute();
    bool readyToWrite();
    void refresh();
    void take(const LineState &state);
    bool writeVolume(quint32 destinationType, quint32 componentType, quint32 left, quint32 right,
                     bool mono);
    bool readVolume(quint32 destinationType, quint32 componentType, quint32 *left, quint32 *right,
                    bool mono);

    std::unique_ptr<MixerDevice> m_device;       // without a mixer thread
    std::shared_ptr<MixerThread> m_thread;       // or the thread that owns the device
    quint64 m_serial = 0; // counts writes and line switches: a read older than one is stale
    bool m_refreshing = false;
    bool m_open = false;
    std::array<QPointer<QAbstractSlider>, 2> FTrackBars;
    QVector<QSocketNotifier *> m_notifiers;
    std::array<QMetaObject::Connection, 2> m_barConnections;
    QTimer *m_followTimer = nullptr;
};
