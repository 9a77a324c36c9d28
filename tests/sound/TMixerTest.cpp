/*
 * Checks TMixer's synchronous cache over a scripted typical card: which line creation loads, when
 * selecting a line reads and when a setter writes, how mono, surround and absent lines behave, and
 * what the cache keeps when the device refuses writes or cannot be opened. Each test builds a
 * MixerOnFake, whose TMixer owns the card while the test keeps the raw pointer to change the
 * card's lines and count its reads and writes.
 */
#include "sound/TMixer.h"
#include "FakeMixerDevice.h"

#include <gtest/gtest.h>

using Control = MixerDevice::Control;

namespace {

struct MixerOnFake
{
    // Declared before mixer so it is set first; after construction the mixer owns the device this
    // points at.
    FakeMixerDevice *fake;
    TMixer mixer;

    explicit MixerOnFake(FakeMixerDevice *device = FakeMixerDevice::typicalCard())
        : fake(device), mixer(std::unique_ptr<MixerDevice>(device))
    {
    }
};

} // namespace

TEST(TMixer, CreationLoadsTheWaveLine)
{
    MixerOnFake m;
    EXPECT_EQ(m.mixer.ControlDevice(), cdWave);
    EXPECT_EQ(m.mixer.GetLeftValue(), 20000);
    EXPECT_EQ(m.mixer.GetRightValue(), 10000);
    EXPECT_TRUE(m.mixer.GetXMute());
    // Loading the wave line at creation reads only; nothing is written.
    EXPECT_TRUE(m.fake->writes.isEmpty());
}

TEST(TMixer, SwitchingTheLineReloadsVolumeAndMute)
{
    MixerOnFake m;
    m.mixer.SetXDevice(cdSpeaker);
    EXPECT_EQ(m.mixer.GetLeftValue(), 40000);
    EXPECT_EQ(m.mixer.GetRightValue(), 30000);
    EXPECT_FALSE(m.mixer.GetXMute());

    // The read counter taken after the first switch shows that selecting the same line again reads
    // nothing.
    const int readsBefore = m.fake->reads;
    m.mixer.SetXDevice(cdSpeaker);
    EXPECT_EQ(m.fake->reads, readsBefore) << "setting the current line again must not read";
    EXPECT_TRUE(m.fake->writes.isEmpty());
}

TEST(TMixer, SettingTheCachedValueWritesNothing)
{
    MixerOnFake m;
    // These values equal the cache loaded at creation, so no setter writes.
    m.mixer.SetLeftValue(20000);
    m.mixer.SetRightValue(10000);
    m.mixer.SetXMute(true);
    EXPECT_TRUE(m.fake->writes.isEmpty());
}

TEST(TMixer, LeftThenRightWritesTwiceWithTheValuesOfTheMoment)
{
    MixerOnFake m;
    m.mixer.SetXDevice(cdSpeaker);
    m.mixer.SetLeftValue(100);
    m.mixer.SetRightValue(200);
    ASSERT_EQ(m.fake->writes.size(), 2);
    EXPECT_EQ(m.fake->writes[0].componentType, quint32(MixerDevice::DstSpeakers));
    // Each setter writes the whole line at once, filling the other channel from the cache: the
    // left write still carries the old right value 30000.
    EXPECT_EQ(m.fake->writes[0].values, (QVector<quint32>{100, 30000}));
    EXPECT_EQ(m.fake->writes[1].values, (QVector<quint32>{100, 200}));
}

TEST(TMixer, MicrophoneIsOneUniformChannelAndHasNoRightValue)
{
    MixerOnFake m;
    m.mixer.SetXDevice(cdMicrophone);
    EXPECT_EQ(m.mixer.GetLeftValue(), 7000);
    EXPECT_EQ(m.mixer.GetRightValue(), 0);
    m.mixer.SetLeftValue(1234);
    // The microphone has one channel, so the right value stays 0 even after a write, and the write
    // carries a single value.
    EXPECT_EQ(m.mixer.GetRightValue(), 0);
    ASSERT_EQ(m.fake->writes.size(), 1);
    EXPECT_EQ(m.fake->writes[0].componentType, quint32(MixerDevice::SrcMicrophone));
    EXPECT_EQ(m.fake->writes[0].values, QVector<quint32>{1234});
}

TEST(TMixer, MissingSourceFailsAndKeepsTheCache)
{
    MixerOnFake m;
    m.mixer.SetXDevice(cdSpeaker);
    m.mixer.SetXDevice(cdLineIn); // the card has no line input
    // Selecting a line the card lacks fails, and the speaker values stay cached.
    EXPECT_EQ(m.mixer.GetLeftValue(), 40000);
    EXPECT_EQ(m.mixer.GetRightValue(), 30000);
    EXPECT_FALSE(m.mixer.GetDeviceVolume());
    EXPECT_FALSE(m.mixer.SetDeviceVolume());
    EXPECT_TRUE(m.fake->writes.isEmpty());
}

TEST(TMixer, MissingDestinationFails)
{
    auto *card = FakeMixerDevice::typicalCard();
    card->destinations.removeLast(); // no recording destination
    MixerOnFake m(card);
    quint32 left = 11, right = 12;
    EXPECT_FALSE(m.mixer.GetRecordVolume(MixerDevice::SrcMicrophone, &left, &right, true));
    // A failed read leaves the outputs as they were.
    EXPECT_EQ(left, 11u);
    EXPECT_EQ(right, 12u);
    EXPECT_FALSE(m.mixer.SetRecordVolume(MixerDevice::SrcMicrophone, 1, 1, true));
}

TEST(TMixer, RecordVolumeUsesTheRecordingDestination)
{
    MixerOnFake m;
    quint32 left = 0, right = 0;
    EXPECT_TRUE(m.mixer.GetRecordVolume(MixerDevice::SrcMicrophone, &left, &right, true));
    EXPECT_EQ(left, 9000u);
    // The record volume is read from the recording destination.
    EXPECT_EQ(right, 0u) << "a mono read fills only the left output";
}

TEST(TMixer, RefusedMuteStillReadsBackAsSet)
{
    MixerOnFake m;
    m.mixer.SetXDevice(cdSpeaker);
    m.fake->refuseWrites = true;
    m.mixer.SetXMute(true);
    EXPECT_TRUE(m.mixer.GetXMute());
    ASSERT_EQ(m.fake->writes.size(), 1);
    EXPECT_EQ(m.fake->writes[0].control, Control::Mute);
    // The refused write was attempted and the cache keeps true, while the card's line stays
    // unmuted.
    EXPECT_EQ(m.fake->destinations[0].line.mute, 0u);
}

TEST(TMixer, WithoutAnyMixerTheCacheStaysZero)
{
    auto *card = FakeMixerDevice::typicalCard();
    card->canOpen = false;
    MixerOnFake m(card);
    m.mixer.SetXDevice(cdSpeaker);
    EXPECT_EQ(m.mixer.GetLeftValue(), 0);
    EXPECT_EQ(m.mixer.GetRightValue(), 0);
    EXPECT_FALSE(m.mixer.GetXMute());
    m.mixer.SetLeftValue(500);
    // With no open device, no write reaches the card, but the cache still takes the set value.
    EXPECT_EQ(m.mixer.GetLeftValue(), 500) << "the setter keeps the value it was given";
    EXPECT_TRUE(m.fake->writes.isEmpty());

    // A TMixer with no device at all also reads zero.
    TMixer none{nullptr};
    none.SetXDevice(cdSpeaker);
    EXPECT_EQ(none.GetLeftValue(), 0);
}

TEST(TMixer, SurroundLineGetsRightValueOnTheRearChannels)
{
    auto *card = FakeMixerDevice::typicalCard();
    card->destinations[0].line.channels = 4;
    card->destinations[0].line.volume = {1, 2, 3, 4};
    MixerOnFake m(card);
    m.mixer.SetXDevice(cdSpeaker);
    m.mixer.SetLeftValue(10);
    ASSERT_EQ(m.fake->writes.size(), 1);
    // On four channels the left value goes to channel 0 and the cached right value, 2 from the
    // second channel, goes to every rear channel: {10, 2, 2, 2}.
    EXPECT_EQ(m.fake->writes[0].values, (QVector<quint32>{10, 2, 2, 2}));
}
