/*
 * Checks which sounds the game starts and how loud they are, by reading a device that records
 * every clip instead of playing it to a speaker. Most tests publish an event or call the service
 * and then look at the newest entry of that record. Loudness is judged as heard, the level of the
 * clip's own samples times its gain, so a loud file with a low setting is still measured fairly.
 * Other tests restart the game to see which mutes were saved, or travel between locations to
 * gather the keys in use.
 */
#include "presentation/audio/audio_handler.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/audio/audio_service.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/map_test.h"
#include "presentation/model/view_events.h"
#include "quests/model/mentor_type.h"

namespace Testing {

class Sounds : public MapTest {
protected:
    static AudioService& Audio() { return *Get::Service<AudioService>(); }
    static Shared<AudioClipShell> ShellOf(const std::string& clip) {
        const auto shell = Make<AudioClipShell>();
        shell->Clip = {clip};
        return shell;
    }
    // The root mean square of the clip's samples, at the gain that it has now.
    static float HeardLevel(const Host::RecordingDevice::Sound& sound) {
        const std::string wav = Resources().ReadFile(ClipPath({sound.Clip})).value_or("");
        // Taking the larger size first keeps the unsigned subtraction from wrapping: a missing or
        // short file gives 0 samples, not a huge count. Each sample takes two bytes.
        const std::size_t count =
            (std::max<std::size_t>(wav.size(), ClipHeaderSize) - ClipHeaderSize) / 2;
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            std::int16_t sample = 0;
            // Copied byte by byte, because the text buffer need not be aligned for a 16-bit read.
            std::memcpy(&sample, wav.data() + ClipHeaderSize + 2 * i, 2);
            sum += static_cast<double>(sample) * sample;
        }
        // Scales the result to the range 0 to 1: samples that all lie at 16384 or -16384 give
        // about 0.5. An empty clip gives 0 without a division by zero.
        const double level =
            count == 0 ? 0 : std::sqrt(sum / static_cast<double>(count)) / INT16_MAX;
        return static_cast<float>(level) * sound.Loudness.Left;
    }
    // Compares the count before and after, so a trigger that plays nothing gives an empty text and
    // not the clip of an earlier sound.
    std::string SoundOf(const EventAudioTrigger& trigger) {
        const int before = Device().Sounds.Count();
        ViewEventBus::Publish(trigger);
        return Device().Sounds.Count() > before ? Device().Sounds.Last().Clip : "";
    }
};

TEST_F(Sounds, MutesAreRememberedAndAmbienceFollowsTheEffects) {
    const float designVolume = Audio().GetVolume(AudioGroup::Music);
    ASSERT_LT(designVolume, 0);
    // The effects' mute is saved and the music's is not, so after the restart the music is back at
    // its design volume. Ambience was saved as audible but comes back muted, because it follows
    // the effects.
    Audio().ToggleMute(AudioGroup::Sfx, true, /*save=*/true);
    Audio().ToggleMute(AudioGroup::Music, true, /*save=*/false);
    Audio().ToggleMute(AudioGroup::Ambient, false, /*save=*/true);
    Restart();

    for (const AudioGroup group : {AudioGroup::Sfx, AudioGroup::Ambient, AudioGroup::Merge}) {
        EXPECT_TRUE(Audio().GetMute(group));
        EXPECT_EQ(Audio().GetVolume(group), -1000);
    }
    EXPECT_FALSE(Audio().GetMute(AudioGroup::UI));
    EXPECT_EQ(Audio().GetVolume(AudioGroup::Music), designVolume);
}

// The music and the birds start with the scene, before the saved choices are known.
TEST_F(Sounds, NothingIsHeardBeforeTheGameHasLoaded) {
    for (const char* clip : {"inn_theme", "birds"}) {
        const auto* sound = Device().Sounds.Find(
            [&](const Host::RecordingDevice::Sound& sound) { return sound.Clip == clip; });
        ASSERT_TRUE(sound) << clip;
        // The loudness at the start is recorded apart from the present one. Checking both tells a
        // sound that was raised later from one that stays silent.
        EXPECT_EQ(sound->StartLoudness, IAudioOutput::Gain(0, 0)) << clip;
        EXPECT_GT(sound->Loudness.Left, 0) << clip;
    }
}

// The sounds that come with every tap, window, purchase and line of a dialogue stay below the
// music.
TEST_F(Sounds, EverydaySoundsAreNoLouderThanTheMusic) {
    const auto* music = Device().Sounds.Find(
        [](const Host::RecordingDevice::Sound& sound) { return sound.Clip == "inn_theme"; });
    ASSERT_TRUE(music);
    const float musicLevel = HeardLevel(*music);
    // A missing file would measure 0 and make the comparisons below meaningless.
    ASSERT_GT(musicLevel, 0);
    for (const char* key : {"sfx_ui_open", "sfx_ui_close", "sfx_ui_coinSpend", ""}) {
        // If nothing had played, the last entry would still be the previous sound and the next
        // check would measure that one.
        ASSERT_NE(SoundOf({.Key = key}), "") << key;
        EXPECT_LE(HeardLevel(Device().Sounds.Last()), musicLevel) << key;
    }
    AudioHandler::Instance()->PlayMissClick();
    EXPECT_LE(HeardLevel(Device().Sounds.Last()), musicLevel);
}

TEST_F(Sounds, EveryKeyThatTheGameAsksForHasOne) {
    Set<std::string> keys{"",
                          "sfx_ui_open",
                          "sfx_ui_close",
                          "sfx_ui_coinSpend",
                          "sfx_ui_star",
                          "sfx_egg_open",
                          "sfx_coinchest_appear"};
    for (const MentorType mentor : ValuesOf<MentorType>()) {
        if (mentor != MentorType::Default) keys.Add(NameOf(mentor));
    }
    for (const char* inn : {"Location0", "Location1"}) {
        // Travels only when the inn is not already the current one; the buildings read below are
        // those of the location just reached.
        if (Get::ViewVars().CurrentLocationId.Value() != inn) TravelTo(inn);
        for (const Shared<Building>& building : Buildings().Buildings()) {
            if (!building->IsOpen()) keys.Add(building->EconomyId());
            for (const auto& [id, level] : building->Upgrades()) keys.Add(id);
        }
    }
    // A clip must have a length, so a key that leads to an empty or missing file fails as well.
    for (const std::string& key : keys)
        EXPECT_GT(LengthOf(AudioClip{SoundOf({.Key = key})}), 0) << key;

    EXPECT_EQ(SoundOf({.Key = "unheard of"}), "");
    // The hard currency flag wins over the key: the gem sound plays in place of the one for the
    // bed.
    EXPECT_EQ(SoundOf({.Key = "Bed", .IsHardCurrency = true}), "gem_spend");
}

TEST_F(Sounds, ASpawnerAvoidsRepeatsAndStopsOnlyWhatIsStillItsOwn) {
    const auto spawner = ViewOf("Room1")->GetUpgradeView("Bed")->PurchaseSoundSpawner();
    spawner->RandomShells = {ShellOf("star"), ShellOf("build")};
    spawner->ExcludePreviousSoundFromRandom = true;
    // With two shells and no repeats the clips must alternate, so six plays give three of each,
    // whichever comes first.
    for (int i = 0; i < 6; ++i) spawner->PlaySound();
    EXPECT_EQ(TimesPlayed("star"), 3);

    RunFor(5);
    // After the pause the spawner's earlier sources are free to be taken by others. Disabling it
    // must stop the sound it has just started and leave this one playing.
    const Handle<AudioSourceShell> reused = Audio().Play(ShellOf("mentor"));
    spawner->PlaySound();
    spawner->SetEnabled(false);
    EXPECT_TRUE(Device().Sounds.Last().WasStopped);
    EXPECT_TRUE(reused->Source->IsPlaying());
}

TEST_F(Sounds, AMissingShellOrClipIsLogged) {
    EXPECT_FALSE(Audio().Play(Shared<AudioClipShell>(), {}));
    EXPECT_EQ(Logged.TakeErrors("No shell set, could not play audio at pos"), 1);
    EXPECT_FALSE(Audio().Play(ShellOf("")));
    EXPECT_EQ(Logged.TakeErrors("No clip set for audio clip shell"), 1);
}

} // namespace Testing
