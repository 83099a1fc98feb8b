/*
 * Plays one looping AudioSource through the headless recording device and checks what reached it:
 * the gain of the two channels and whether the sound was cut off. The fixture sets up the source,
 * and a test changes the source, its mixer or the time passed, then reads the newest recorded
 * sound. Play shows in the record at once, while a later change of the mixer shows after the next
 * Step.
 */
#include "engine/platform/audio.h"
#include "engine/scene/node.h"
#include "host/headless/recording_device.h"
#include "support/host_test.h"

namespace Testing {

class AudioSourceTest : public HostTest {
protected:
    AudioSourceTest() {
        Speaker->Clip = {"tune"};
        Speaker->Loop = true;
    }
    // Looks up the newest sound at the time of the call, so after a second Play it speaks of that
    // one and no longer of the first.
    const Host::RecordingDevice::Sound& Heard() { return Device().Sounds.Last(); }

    // Member initializers run before the constructor's body, so the body can already use the
    // source.
    Handle<AudioSource> Speaker = Node::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, FollowsItsMixerGroupAndStopsWithItsNode) {
    const auto mixer = Make<AudioMixer>();
    // Mixer volumes are decibels and add up: -14 and -6 make -20 dB, a factor of 0.1, and the
    // source's own 0.5 brings it to 0.05.
    mixer->SetVolume("MasterVolume", -14);
    mixer->SetVolume("MusicVolume", -6);
    Speaker->Output = {mixer, "MusicVolume"};
    Speaker->Volume = 0.5f;
    Speaker->Play();
    EXPECT_FLOAT_EQ(Heard().Loudness.Left, 0.05f);

    // Ten to the power of -50 is below the smallest float, so the test can ask for exactly 0.
    mixer->SetVolume("MusicVolume", -1000);
    Step();
    EXPECT_EQ(Heard().Loudness.Left, 0);

    Speaker->GetNode().SetActive(false);
    EXPECT_TRUE(Heard().WasStopped);
}

// The group's factor is asked for every frame, so it is kept; any change to what it rests on shows
// in the next frame.
TEST_F(AudioSourceTest, TheLoudnessFollowsEveryChangeOfTheMixerGroup) {
    const auto mixer = Make<AudioMixer>(), other = Make<AudioMixer>();
    mixer->SetVolume("MusicVolume", -20);
    mixer->SetVolume("FxVolume", -40);
    other->SetVolume("MusicVolume", -6);
    Speaker->Output = {mixer, "MusicVolume"};
    Speaker->Play();
    EXPECT_FLOAT_EQ(Heard().Loudness.Left, 0.1f);

    struct Case {
        const char* Change;
        std::function<void()> Make;
        float Loudness;
    };
    // The cases run in order and build on each other. The master's -20 dB from the second is still
    // there in the third, where -40 more gives -60 dB, or 0.001. The other mixer has no master
    // volume set, so -6 dB alone gives 0.5011872.
    const Case cases[] = {
        {"the group's volume", [&] { mixer->SetVolume("MusicVolume", 0); }, 1},
        {"the master volume", [&] { mixer->SetVolume("MasterVolume", -20); }, 0.1f},
        {"another parameter", [&] { Speaker->Output.Parameter = "FxVolume"; }, 0.001f},
        {"another mixer", [&] { Speaker->Output = {other, "MusicVolume"}; }, 0.5011872f},
        {"the mixer read again",
         [&] { FillFromJson(*other, Json::Parse(R"({"Volumes": {"MusicVolume": 0}})")); }, 1},
        {"no mixer", [&] { Speaker->Output.Mixer = nullptr; }, 1},
    };
    for (const Case& test : cases) {
        test.Make();
        Step();
        EXPECT_FLOAT_EQ(Heard().Loudness.Left, test.Loudness) << test.Change;
    }
}

// The speakers play a little behind the game, so a clip whose time is up may still be sounding.
TEST_F(AudioSourceTest, AStopCutsOffOnlyAClipThatHasNotRunItsLength) {
    Speaker->Clip = {"ui_open"};
    Speaker->Loop = false;
    ASSERT_GT(LengthOf(Speaker->Clip), 0);
    Speaker->Play();
    RunFor(LengthOf(Speaker->Clip) / 2);
    Speaker->Stop();
    EXPECT_TRUE(Heard().WasStopped);

    Speaker->Play();
    RunFor(LengthOf(Speaker->Clip) + 0.1f);
    EXPECT_FALSE(Speaker->IsPlaying());
    // The clip has run its length, so this Stop must not reach the device, where the tail may
    // still sound.
    Speaker->Stop();
    EXPECT_FALSE(Heard().WasStopped);

    // A looping clip has no end to run to, so a Stop cuts it off even after its length has passed.
    Speaker->Loop = true;
    Speaker->Play();
    RunFor(LengthOf(Speaker->Clip) + 0.1f);
    Speaker->Stop();
    EXPECT_TRUE(Heard().WasStopped);
}

TEST_F(AudioSourceTest, APositionalSoundComesFromItsSideAndFadesWithDistance) {
    Node::Create("Ear")->AddComponent<AudioListener>();
    Speaker->SpatialBlend = 1;
    // At half of MaxDistance the sound has faded to 0.5. The source lies on the positive x side,
    // so the right channel gets all of that and the left half of it, 0.25.
    Speaker->GetNode().SetPosition({Speaker->MaxDistance / 2, 0, 0});
    Speaker->Play();
    EXPECT_FLOAT_EQ(Heard().Loudness.Right, 0.5f);
    EXPECT_FLOAT_EQ(Heard().Loudness.Left, 0.25f);
}

} // namespace Testing
