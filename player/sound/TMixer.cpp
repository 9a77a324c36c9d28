#include "TMixer.h"

#include <QAbstractSlider>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QTimer>

using Control = MixerDevice::Control;
using Line = MixerDevice::Line;

namespace {

// How often a device that cannot signal its changes is asked for them: once a second, as
// often as the main window refreshes its buttons, so a change shows within a second.
constexpr int FollowIntervalMs = 1000;

// The line and control look-ups and the value reads and writes, on a device that is open.
// Free of any TMixer, so that they can run on the mixer's thread after the TMixer is gone.
namespace Lines {

bool find(MixerDevice &device, Line *line, quint32 destinationType, quint32 componentType)
{
    const int destinations = device.destinationCount();
    Line destination;
    bool found = false;
    for (int d = 0; d < destinations && !found; ++d)
        found = device.destination(d, &destination) && destination.componentType == destinationType;
    if (!found)
        return false;
    if (componentType == destinationType) {
        *line = destination;
        return true;
    }
    for (int s = 0; s < destination.connections; ++s) {
        Line source;
        if (device.source(destination.destination, s, &source) &&
            source.componentType == componentType) {
            *line = source;
            return true;
        }
    }
    return false;
}

bool writeVolume(MixerDevice &device, quint32 destinationType, quint32 componentType,
                 quint32 left, quint32 right, bool mono)
{
    Line line;
    if (!find(device, &line, destinationType, componentType) ||
        !device.hasControl(line, Control::Volume))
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
    return device.writeControl(line, Control::Volume, values);
}

bool readVolume(MixerDevice &device, quint32 destinationType, quint32 componentType,
                quint32 *left, quint32 *right, bool mono)
{
    Line line;
    if (!find(device, &line, destinationType, componentType) ||
        !device.hasControl(line, Control::Volume))
        return false;
    QVector<quint32> values(qMax(line.channels, 1), 0);
    if (!device.readControl(line, Control::Volume, &values) || values.isEmpty())
        return false;
    *left = values[0];
    if (!mono)
        *right = values.size() > 1 ? values[1] : values[0];
    return true;
}

bool writeMute(MixerDevice &device, quint32 componentType, quint32 value)
{
    Line line;
    if (!find(device, &line, MixerDevice::DstSpeakers, componentType) ||
        !device.hasControl(line, Control::Mute))
        return false;
    return device.writeControl(line, Control::Mute, {value});
}

bool readMute(MixerDevice &device, quint32 componentType, quint32 *value)
{
    Line line;
    if (!find(device, &line, MixerDevice::DstSpeakers, componentType) ||
        !device.hasControl(line, Control::Mute))
        return false;
    QVector<quint32> values(1, 0);
    if (!device.readControl(line, Control::Mute, &values) || values.isEmpty())
        return false;
    *value = values[0] ? 1 : 0;
    return true;
}

// The volume and mute of one line as the property level keeps them; a value the device
// cannot give keeps what the cache had (passed in), as a failed read always has.
TMixer::LineState read(MixerDevice &device, quint32 componentType, bool mono,
                       TMixer::LineState state)
{
    state.hasVolume = readVolume(device, MixerDevice::DstSpeakers, componentType, &state.left,
                                 &state.right, mono);
    state.hasMute = readMute(device, componentType, &state.mute);
    return state;
}

} // namespace Lines

// The component type and channel layout a control device stands for.
struct LineKind
{
    quint32 componentType;
    bool mono;
};

LineKind kindOf(TControlDevices device)
{
    switch (device) {
    case cdCD:
        return {MixerDevice::SrcCompactDisc, false};
    case cdSpeaker:
        return {MixerDevice::DstSpeakers, false};
    case cdMicrophone:
        return {MixerDevice::SrcMicrophone, true};
    case cdMIDI:
        return {MixerDevice::SrcSynthesizer, false};
    case cdWave:
        return {MixerDevice::SrcWaveOut, false};
    case cdLineIn:
        return {MixerDevice::SrcLine, false};
    case cdPhone:
        return {MixerDevice::SrcTelephone, true};
    }
    return {MixerDevice::SrcWaveOut, false};
}

// Takes the open's answer on the asker's thread until the mixer itself takes over; it goes
// with the asker, and no answer reaches it after that.
class OpenGuard : public QObject
{
public:
    OpenGuard(std::weak_ptr<MixerThread> thread, QObject *context)
        : QObject(context), m_thread(std::move(thread))
    {
    }
    ~OpenGuard() override
    {
        if (const std::shared_ptr<MixerThread> thread = m_thread.lock())
            thread->dropReceiver(this);
    }

private:
    std::weak_ptr<MixerThread> m_thread;
};

} // namespace

TMixer::TMixer(std::unique_ptr<MixerDevice> device, QObject *parent)
    : TMixer(std::move(device), true, parent)
{
}

TMixer::TMixer(std::unique_ptr<MixerDevice> device, bool tryOpen, QObject *parent)
    : QObject(parent), m_device(std::move(device))
{
    DoComponentType(FControlDevice);
    if (tryOpen || (m_device && m_device->isOpen()))
        Open();
    GetDeviceVolume();
    GetDeviceMute();
    watchDevice(m_open ? m_device->changeDescriptors() : QVector<int>());
}

TMixer::TMixer(std::shared_ptr<MixerThread> thread, TControlDevices line, const Opened &opened)
    : QObject(nullptr), FControlDevice(line), m_thread(std::move(thread)), m_open(opened.open)
{
    FMixerId = opened.id;
    DoComponentType(FControlDevice);
    take(opened.line);
    m_thread->setReceiver(this);
    watchDevice(opened.changeDescriptors);
}

TMixer::~TMixer()
{
    Close();
    if (m_thread) {
        m_thread->dropReceiver(this);
        // The writes still queued reach the device; the thread then closes it and ends, and
        // is joined when the application ends.
        m_thread->stop();
    }
}

void TMixer::OpenInBackground(std::unique_ptr<MixerDevice> device, QObject *context,
                              ReadyFunction ready, TControlDevices line)
{
    if (!device) {
        QMetaObject::invokeMethod(
            context,
            [ready = std::move(ready)] {
                if (ready)
                    ready(std::make_unique<TMixer>(nullptr));
            },
            Qt::QueuedConnection);
        return;
    }
    std::shared_ptr<MixerThread> thread = MixerThread::start(std::move(device));
    // context may be gone by the time the device has opened.
    auto *guard = new OpenGuard(thread, context);
    thread->setReceiver(guard);
    const LineKind kind = kindOf(line);
    thread->post([thread = std::weak_ptr<MixerThread>(thread), guard, ready = std::move(ready), line,
                  kind](MixerDevice &device) {
        Opened opened;
        opened.open = device.open();
        if (opened.open) {
            opened.id = device.id();
            opened.changeDescriptors = device.changeDescriptors();
            opened.line = Lines::read(device, kind.componentType, kind.mono, {});
        }
        const std::shared_ptr<MixerThread> owner = thread.lock();
        if (!owner)
            return;
        owner->deliver([owner, guard, ready, line, opened] {
            delete guard;
            // The open was tried already: a device that failed it is not tried again here.
            std::unique_ptr<TMixer> mixer(new TMixer(owner, line, opened));
            if (ready)
                ready(std::move(mixer));
        });
    });
}

template <typename Result, typename Function> Result TMixer::answer(Result failed, Function function)
{
    if (!m_open)
        return failed;
    if (!m_thread)
        return function(*m_device);
    Result result = failed;
    m_thread->call([&](MixerDevice &device) { result = function(device); });
    return result;
}

int TMixer::GetNumDevs() const
{
    if (m_device)
        return m_device->deviceCount();
    int count = 0;
    if (m_thread)
        m_thread->call([&count](MixerDevice &device) { count = device.deviceCount(); });
    return count;
}

bool TMixer::GetDevCaps(MixerDevice::Caps *caps) const
{
    if (FMixerId == UnknownId)
        return false;
    return const_cast<TMixer *>(this)->answer(
        false, [caps](MixerDevice &device) { return device.capabilities(caps); });
}

quint32 TMixer::GetID()
{
    FMixerId = answer(UnknownId, [](MixerDevice &device) { return device.id(); });
    return FMixerId;
}

bool TMixer::Open()
{
    if (m_thread) // opened on its own thread already
        return m_open && GetID() != UnknownId;
    m_open = m_device && (m_device->isOpen() || m_device->open());
    return m_open && GetID() != UnknownId;
}

void TMixer::Close()
{
    qDeleteAll(m_notifiers);
    m_notifiers.clear();
    delete m_followTimer;
    m_followTimer = nullptr;
    if (m_open && m_device)
        m_device->close();
    m_open = false;
}

void TMixer::watchDevice(const QVector<int> &descriptors)
{
    if (!m_open)
        return;
    for (const int fd : descriptors) {
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &TMixer::DeviceChanged);
        m_notifiers.append(notifier);
    }
    if (!descriptors.isEmpty())
        return;
    m_followTimer = new QTimer(this);
    m_followTimer->setInterval(FollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, &TMixer::DeviceChanged);
    m_followTimer->start();
}

void TMixer::setWatching(bool on)
{
    // The descriptors stay readable until the device's thread has taken the changes in: they
    // are not watched meanwhile, or each pass of the event loop would ask again.
    for (QSocketNotifier *notifier : std::as_const(m_notifiers))
        notifier->setEnabled(on);
}

void TMixer::DeviceChanged()
{
    if (!m_open)
        return;
    if (m_thread) {
        refresh();
        return;
    }
    // Taken in whether or not it reports anything: a read in between may have taken the
    // events already, so the cache is compared instead.
    m_device->takeChanges();
    refresh();
}

void TMixer::refresh()
{
    DoComponentType(FControlDevice);
    const LineState known{true, FLeftValue, FRightValue, true, FMute};
    if (!m_thread) {
        take(Lines::read(*m_device, FComponentType, FMono, known));
        return;
    }
    if (m_refreshing)
        return;
    m_refreshing = true;
    setWatching(false);
    const quint64 serial = m_serial;
    const quint32 componentType = FComponentType;
    const bool mono = FMono;
    MixerThread *thread = m_thread.get();
    m_thread->post(
        [thread, componentType, mono, known, serial, this](MixerDevice &device) {
            device.takeChanges();
            const LineState state = Lines::read(device, componentType, mono, known);
            // `this` is only touched on the window thread, and only while it is the receiver.
            thread->deliver([this, state, serial] {
                m_refreshing = false;
                setWatching(true);
                if (serial == m_serial)
                    take(state);
            });
        },
        MixerThread::Slot::Refresh);
}

void TMixer::take(const LineState &state)
{
    const quint32 left = FLeftValue, right = FRightValue, mute = FMute;
    if (state.hasVolume) {
        FLeftValue = state.left;
        if (!FMono)
            FRightValue = state.right;
    }
    if (state.hasMute)
        FMute = state.mute;
    if (left == FLeftValue && right == FRightValue && mute == FMute)
        return;
    Update();
    emit changedOutside();
}

int TMixer::balancePosition(quint32 left, quint32 right, int minimum, int maximum)
{
    const int centre = minimum + (maximum - minimum) / 2;
    if (left == right)
        return centre;
    if (left > right)
        return minimum + int(qint64(centre - minimum) * right / left);
    return maximum - int(qint64(maximum - centre) * left / right);
}

void TMixer::SetTrackBar(int index, QAbstractSlider *bar)
{
    if (index < 0 || index > 1 || FTrackBars[index] == bar)
        return;
    disconnect(m_barConnections[index]);
    FTrackBars[index] = bar;
    if (bar)
        m_barConnections[index] = connect(bar, &QAbstractSlider::valueChanged, this,
                                          [this, bar] { Changed(bar); });
    Update();
}

void TMixer::Update()
{
    const quint32 loudest = qMax(FLeftValue, FRightValue);
    for (int index = 0; index < 2; ++index) {
        QAbstractSlider *bar = FTrackBars[index];
        if (!bar)
            continue;
        // The bar shows the cache; its change handling would only write the same back.
        const QSignalBlocker blocker(bar);
        const qint64 span = qint64(bar->maximum()) - bar->minimum();
        if (index == 0)
            bar->setValue(bar->minimum() + int(span * loudest / 65535));
        else
            bar->setValue(balancePosition(FLeftValue, FRightValue, bar->minimum(),
                                          bar->maximum()));
    }
}

void TMixer::Changed(QAbstractSlider *sender)
{
    if (!sender)
        return;
    const qint64 minimum = sender->minimum();
    const qint64 maximum = sender->maximum();
    if (maximum <= minimum)
        return;
    const qint64 position = sender->value();
    if (sender == FTrackBars[0]) {
        // The louder channel takes the bar's level and the other keeps its share of it, so
        // moving the volume keeps the balance.
        const quint32 level = quint32((position - minimum) * 65535 / (maximum - minimum));
        if (FMono) {
            FLeftValue = level;
        } else if (FLeftValue > FRightValue) {
            FRightValue = quint32(quint64(FRightValue) * level / FLeftValue);
            FLeftValue = level;
        } else if (FRightValue > 0) {
            FLeftValue = quint32(quint64(FLeftValue) * level / FRightValue);
            FRightValue = level;
        } else {
            FLeftValue = FRightValue = level; // both silent: no share to keep
        }
    } else if (sender == FTrackBars[1]) {
        if (FMono)
            return;
        const quint64 loudest = qMax(FLeftValue, FRightValue);
        const qint64 centre = minimum + (maximum - minimum) / 2;
        if (position <= centre) {
            FLeftValue = quint32(loudest);
            FRightValue = centre > minimum
                              ? quint32(loudest * quint64(position - minimum) / quint64(centre - minimum))
                              : quint32(loudest);
        } else {
            FRightValue = quint32(loudest);
            FLeftValue = quint32(loudest * quint64(maximum - position) / quint64(maximum - centre));
        }
    } else {
        return;
    }
    sendVolume();
}

void TMixer::SetXDevice(TControlDevices value)
{
    if (value == FControlDevice)
        return;
    FControlDevice = value;
    if (m_thread) {
        ++m_serial; // a read of the line before is no answer for this one
        m_refreshing = false;
        refresh();
        return;
    }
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
    sendMute();
}

void TMixer::SetLeftValue(int value)
{
    if (quint32(value) == FLeftValue)
        return;
    FLeftValue = quint32(value);
    sendVolume();
}

void TMixer::SetRightValue(int value)
{
    if (quint32(value) == FRightValue)
        return;
    FRightValue = quint32(value);
    sendVolume();
}

void TMixer::sendVolume()
{
    if (!m_thread) {
        SetDeviceVolume();
        return;
    }
    if (!readyToWrite())
        return;
    m_thread->post(
        [componentType = FComponentType, left = FLeftValue, right = FRightValue,
         mono = FMono](MixerDevice &device) {
            Lines::writeVolume(device, MixerDevice::DstSpeakers, componentType, left, right, mono);
        },
        MixerThread::Slot::Volume);
}

void TMixer::sendMute()
{
    if (!m_thread) {
        SetDeviceMute();
        return;
    }
    if (!readyToWrite())
        return;
    m_thread->post(
        [componentType = FComponentType, mute = FMute](MixerDevice &device) {
            Lines::writeMute(device, componentType, mute);
        },
        MixerThread::Slot::Mute);
}

// Readies a write for the mixer's thread: none while the device is not open. A newer write makes
// the answers of the requests before it stale, and it is made for the line chosen now.
bool TMixer::readyToWrite()
{
    if (!m_open)
        return false;
    ++m_serial;
    DoComponentType(FControlDevice);
    return true;
}

bool TMixer::GetLineInfo(Line *line, quint32 destinationType, quint32 componentType) const
{
    return const_cast<TMixer *>(this)->answer(false, [=](MixerDevice &device) {
        return Lines::find(device, line, destinationType, componentType);
    });
}

bool TMixer::GetLineControl(const Line &line, Control control) const
{
    return const_cast<TMixer *>(this)->answer(
        false, [&line, control](MixerDevice &device) { return device.hasControl(line, control); });
}

bool TMixer::writeVolume(quint32 destinationType, quint32 componentType, quint32 left,
                         quint32 right, bool mono)
{
    return answer(false, [=](MixerDevice &device) {
        return Lines::writeVolume(device, destinationType, componentType, left, right, mono);
    });
}

bool TMixer::readVolume(quint32 destinationType, quint32 componentType, quint32 *left,
                        quint32 *right, bool mono)
{
    return answer(false, [=](MixerDevice &device) {
        return Lines::readVolume(device, destinationType, componentType, left, right, mono);
    });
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
    return answer(false, [=](MixerDevice &device) {
        return Lines::writeMute(device, componentType, value);
    });
}

bool TMixer::GetMute(quint32 componentType, quint32 *value)
{
    return answer(false, [=](MixerDevice &device) {
        return Lines::readMute(device, componentType, value);
    });
}

void TMixer::DoComponentType(TControlDevices device)
{
    const LineKind kind = kindOf(device);
    FComponentType = kind.componentType;
    FMono = kind.mono;
    if (FMono)
        FRightValue = 0;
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
