#include "TMixer.h"

#include <QAbstractSlider>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QTimer>

#include <mutex>
#include <thread>

using Control = MixerDevice::Control;
using Line = MixerDevice::Line;

namespace {

// How often a device that cannot signal its changes is asked for them: once a second, as
// often as the main window refreshes its buttons, so a change shows within a second.
constexpr int FollowIntervalMs = 1000;

// Carries a device opened on a worker thread back to the thread of the object that asked
// for it. The guard lives on that thread; the worker posts to it only while it exists.
struct OpenMailbox
{
    std::mutex mutex;
    QObject *guard = nullptr;
    std::unique_ptr<MixerDevice> device;
    TMixer::ReadyFunction ready;
};

class OpenGuard : public QObject
{
public:
    OpenGuard(std::shared_ptr<OpenMailbox> mailbox, QObject *context)
        : QObject(context), m_mailbox(std::move(mailbox))
    {
    }
    ~OpenGuard() override
    {
        // Blocks while the worker is posting, so it never posts to a dead object; an event
        // already posted is dropped with this object.
        std::lock_guard<std::mutex> lock(m_mailbox->mutex);
        m_mailbox->guard = nullptr;
    }

private:
    std::shared_ptr<OpenMailbox> m_mailbox;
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
    watchDevice();
}

TMixer::~TMixer()
{
    Close();
}

void TMixer::OpenInBackground(std::unique_ptr<MixerDevice> device, QObject *context,
                              ReadyFunction ready)
{
    auto mailbox = std::make_shared<OpenMailbox>();
    mailbox->device = std::move(device);
    mailbox->ready = std::move(ready);
    mailbox->guard = new OpenGuard(mailbox, context);
    // Detached: a sound server that never answers must not hold up the program's end.
    std::thread([mailbox] {
        if (mailbox->device)
            mailbox->device->open();
        std::lock_guard<std::mutex> lock(mailbox->mutex);
        if (!mailbox->guard)
            return;
        QMetaObject::invokeMethod(
            mailbox->guard,
            [mailbox] {
                QObject *guard = nullptr;
                {
                    std::lock_guard<std::mutex> lock(mailbox->mutex);
                    guard = mailbox->guard;
                }
                if (guard)
                    guard->deleteLater();
                // The open was tried already: a device that failed it is not tried again
                // here, on the window thread.
                std::unique_ptr<TMixer> mixer(new TMixer(std::move(mailbox->device), false,
                                                         nullptr));
                if (mailbox->ready)
                    mailbox->ready(std::move(mixer));
            },
            Qt::QueuedConnection);
    }).detach();
}

int TMixer::GetNumDevs() const
{
    return m_device ? m_device->deviceCount() : 0;
}

bool TMixer::GetDevCaps(MixerDevice::Caps *caps) const
{
    return m_open && FMixerId != UnknownId && m_device->capabilities(caps);
}

quint32 TMixer::GetID()
{
    FMixerId = m_open ? m_device->id() : UnknownId;
    return FMixerId;
}

bool TMixer::Open()
{
    m_open = m_device && (m_device->isOpen() || m_device->open());
    return m_open && GetID() != UnknownId;
}

void TMixer::Close()
{
    qDeleteAll(m_notifiers);
    m_notifiers.clear();
    delete m_followTimer;
    m_followTimer = nullptr;
    if (m_open)
        m_device->close();
    m_open = false;
}

void TMixer::watchDevice()
{
    if (!m_open)
        return;
    const QVector<int> descriptors = m_device->changeDescriptors();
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

void TMixer::DeviceChanged()
{
    if (!m_open)
        return;
    // Taken in whether or not it reports anything: a read in between may have taken the
    // events already, so the cache is compared instead.
    m_device->takeChanges();
    const quint32 left = FLeftValue, right = FRightValue, mute = FMute;
    GetDeviceVolume();
    GetDeviceMute();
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
    SetDeviceVolume();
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
