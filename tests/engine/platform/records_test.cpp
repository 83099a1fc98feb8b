/*
 * Checks that the recorders used by tests stay bounded in size and still answer rightly for what
 * they keep. Both tests record far more than the limit and then look at the newest entries.
 */
#include "engine/platform/kits/stand_ins.h"
#include "host/headless/recording_device.h"

#include <gtest/gtest.h>

namespace Testing {

using namespace Engine;

TEST(RecordsTest, AKitKeepsItsLatestCallsInOrderHoweverManyThereWere) {
    PublisherKitStandIn kit;
    for (int level = 0; level < 1000; ++level) kit.TrackLevelStarted("Inn", level);

    const List<KitCall>& calls = kit.Calls();
    // The record may be trimmed in blocks, so its size is given as a range.
    ASSERT_GE(calls.Count(), 128);
    ASSERT_LE(calls.Count(), 256);
    // The kept calls must be the last ones without a gap: with 200 kept, they are levels 800 to
    // 999.
    for (int i = 0; i < calls.Count(); ++i)
        EXPECT_EQ(calls[i].Arguments[1], KitValue(1000 - calls.Count() + i));
    EXPECT_EQ(kit.TakeCalls().Last(), R"(TrackLevelStarted("Inn", 999))");
    EXPECT_TRUE(kit.Calls().IsEmpty());
}

TEST(RecordsTest, ASoundIsStillReachedByItsVoiceAfterOlderOnesAreForgotten) {
    Host::RecordingDevice device;
    using Voice = IAudioOutput::Voice;
    const Voice first = device.Play({"ding"}, false, {});
    Voice kept = IAudioOutput::NoVoice;
    // The names differ, so the sound behind the kept voice can be told from its neighbours.
    for (int i = 0; i < 3000; ++i) kept = device.Play({Format("tune{0}", i)}, true, {});
    const Voice latest = device.Play({"bell"}, false, {});
    ASSERT_LE(device.Sounds.Count(), Host::RecordingDevice::MaxRecordedSounds);

    // One sound was played after this one, so it is the last but one in the list, whatever its
    // voice number.
    device.Stop(kept);
    device.SetGain(latest, {0.5f, 0.25f});
    EXPECT_TRUE(device.Sounds[device.Sounds.Count() - 2].WasStopped);
    EXPECT_EQ(device.Sounds[device.Sounds.Count() - 2].Clip, "tune2999");
    EXPECT_EQ(device.Sounds.Last().Loudness, (IAudioOutput::Gain{0.5f, 0.25f}));
    EXPECT_FALSE(device.Sounds.Last().WasStopped);

    // A forgotten voice, and none at all, change nothing.
    device.Stop(first);
    device.Stop(IAudioOutput::NoVoice);
    device.SetGain(first, {});
    // The one stopped sound is the kept one; a forgotten voice must not hit the entry that now
    // stands in its place.
    EXPECT_EQ(device.Sounds.CountIf([](const auto& sound) { return sound.WasStopped; }), 1);
}

} // namespace Testing
