/*
 * Packs small asset folders written to temporary directories and reads the results back from disk.
 * The fixture turns the faults of a run into strings and follows the manifest from an item to the
 * bundle it names, so that a test can unzip and inspect it. A derived fixture adds an inn with
 * upgrades and looks at the icons drawn for it. The two sound tests skip the folders: they
 * synthesise a recipe directly and measure its samples.
 */
#include "engine/data/strict_reading.h"
#include "engine/platform/audio.h"
#include "engine/platform/bundle.h"
#include "host/storage/disk.h"
#include "host/storage/temporary_folder.h"
#include "pack/packer.h"
#include "pack/sound_recipe.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Testing {

using namespace Engine;
using testing::AllOf;
using testing::HasSubstr;

class PackTest : public testing::Test {
protected:
    // Those of the texts aside, which have tests of their own.
    std::vector<std::string> PackAssets() {
        const Pack::Faults faults = Pack::PackAssets(Assets.Path(), Package.Path());
        const auto isOurs = [](const std::string& fault) { return !fault.starts_with("texts"); };
        return faults.All().Where(isOurs).Std();
    }
    // Empty when the package has no such file. Callers that need the file use value(), which
    // throws then, and the version test relies on the empty result to see that a bundle is gone.
    std::optional<std::string> Packed(const std::string& path) {
        return Host::Disk().Read(Package.Path() + "/" + path);
    }
    // Reads the manifest from disk at each call, so after a second PackAssets it shows the new
    // state; keep a copy of an item to compare with the old one.
    Json::Array ManifestItems() {
        const Json manifest = Json::Parse(Packed("Preload/Android/Manifest.json").value());
        return manifest.At("DownloadableManifestData").Items();
    }
    // The version is a folder in the path, so a bundle with a new version lands beside the old one
    // unless the packer removes that.
    static std::string PathOf(const Json& item) {
        return Format("Preload/Android/{0}/{1}/{2}", item.At("Path").AsString(),
                      item.At("Version").AsInteger(), item.At("Name").AsString());
    }

    // A second PackAssets in one test writes into the same package folder as the first, as a
    // repeated build would.
    Host::TemporaryFolder Assets;
    Host::TemporaryFolder Package;
};

TEST_F(PackTest, PacksResourcesAndBundlesWhereTheManifestSays) {
    Assets.Add("art/icons/coin.svg", "<svg/>");
    Assets.Add("sounds/ding.json", R"({"Voices": [{"Notes": "C5"}]})");
    Assets.Add("resources/Bell.json", R"({"AudioSource": {"Clip": "ding"}})");
    // A partial template may leave $Given open without a fault.
    Assets.Add("resources/Frame.json", R"({"Partial": true, "Name": "$Given"})");
    Assets.Add("content/Economy/Global.json", R"({"Class": "AudioMixer"})");
    Assets.Add("content/Economy/Inn.json", R"({"Class": "AudioMixer"})");
    // The chain crosses packages: Inn uses Inn/Door from its own bundle, which uses Bell from the
    // resources.
    Assets.Add("content/Prefabs/Inn.json", R"({"Use": "Inn/Door"})");
    Assets.Add("content/Prefabs/Inn/Door.json", R"({"Use": "Bell"})");
    EXPECT_THAT(PackAssets(), testing::IsEmpty());

    // Art and sounds get capitalised folders and the recipe becomes a wav, while resources sit at
    // the root. The archive may hold more than these.
    EXPECT_THAT(Unzip(Packed("Resources.stowpak").value())->Paths().Std(),
                testing::IsSupersetOf({"Art/icons/coin.svg", "Sounds/ding.wav", "Bell.json"}));
    std::vector<std::string> items;
    for (const Json& item : ManifestItems()) {
        const std::string bytes = Packed(PathOf(item)).value();
        // The size in the manifest must be the exact byte count of the bundle file.
        EXPECT_EQ(item.At("Size").AsInteger(), std::ssize(bytes));
        items.push_back(Format("{0} {1} {2}: {3}", item.At("Name").AsString(),
                               item.At("Tag").AsString(), item.At("ContentType").AsInteger(),
                               Join(Unzip(bytes)->Paths(), " ")));
    }
    // The order counts here. Global is tagged Economy, but both bundles of the inn are tagged Inn,
    // and the door travels in the prefab bundle of the inn.
    EXPECT_THAT(items, testing::ElementsAre("Global.asset.stowpak Economy 1: Global.json",
                                            "Inn.asset.stowpak Inn 1: Inn.json",
                                            "Inn.prefab.stowpak Inn 0: Inn.json Inn/Door.json"));
}

TEST_F(PackTest, AnEditedBundleGetsAHigherVersionAndReplacesTheOldOne) {
    namespace fs = std::filesystem;
    const std::string source = Assets.Add("content/Economy/A.json", R"({"Class": "AudioMixer"})");
    PackAssets();
    const Json before = ManifestItems()[0];
    // Only the file's time moves, the content stays the same, so the version has to follow the
    // time. A whole minute is far more than the step of file times, so the two runs cannot see
    // equal ones.
    fs::last_write_time(source, fs::last_write_time(source) + std::chrono::minutes(1));
    PackAssets();

    EXPECT_GT(ManifestItems()[0].At("Version").AsInteger(), before.At("Version").AsInteger());
    // The old path contains the old version, so nothing may be left there.
    EXPECT_FALSE(Packed(PathOf(before)));
}

TEST_F(PackTest, ReportsEveryFaultWithItsFileAndKey) {
    struct Case {
        const char* File;
        const char* Content;
        // A piece of text that the fault must quote besides the file's path.
        const char* Named;
    };
    const Case cases[] = {
        {"resources/Syntax.json", R"({"Name": )", "Syntax"},
        {"resources/Key.json", R"({"Children": [{"AudioSource": {"Volum": 1}}]})", "Volum"},
        {"resources/Class.json", R"({"Class": "Teapot"})", "Teapot"},
        {"resources/Used.json", R"({"Use": "Nowhere"})", "Nowhere"},
        // A template that the settings build only when the game first uses it.
        {"resources/Settings/Prefabs.json",
         R"({"Class": "PrefabSettings", "Gameplay": {"RoomChestView": "@Chest"}})", "@Chest"},
        {"resources/Sound.json", R"({"AudioSource": {"Clip": "hush"}})", "sound \"hush\""},
        {"content/Prefabs/Inn.json", R"({"Image": {"Sprite": "blank"}})", "sprite \"blank\""},
        {"content/Economy/Mixer.json", R"({"Class": "AudioMixer", "Volumes": 3})", "Volumes"},
        {"content/Stray.json", "{}", "belongs in"},
        {"sounds/flat.json", R"({"Voices": [{"Notes": "C4 H4"}]})", "H4"},
        {"art/photo.png", "", "not an SVG"},
    };
    // All the broken files are packed in one run, so a fault in one must not hide those in the
    // others.
    for (const Case& fault : cases) Assets.Add(fault.File, fault.Content);

    const std::vector<std::string> faults = PackAssets();
    // One fault for each file: a repeated or follow-on fault would raise the count.
    EXPECT_EQ(faults.size(), std::size(cases));
    for (const Case& fault : cases) {
        EXPECT_THAT(faults,
                    testing::Contains(AllOf(HasSubstr(fault.File), HasSubstr(fault.Named))));
    }
    // Faults do not keep the resources from being written.
    EXPECT_TRUE(Packed("Resources.stowpak"));
}

TEST(SoundRecipeTest, ALoopHasTheLengthAndPitchOfItsNotesAndNeverClips) {
    // A4 lasts 3 steps and the rest 1, so a pass takes 4 * 0.25 = 1 second and two passes take 2.
    // The tone sounds for 0.75 seconds in each, 1.5 in all. Volume 5 is far too loud on purpose,
    // to drive the limiter.
    const std::string wav = Pack::Synthesise(FromStrictJsonText<Pack::SoundRecipe>(
        R"({"Loop": true, "Voices": [{"Notes": "A4:3 | -", "Step": 0.25, "Repeat": 2,
                                      "Volume": 5, "Release": 0}]})"));
    // The samples follow the header as 16-bit values, two bytes each. They are copied, as the
    // string's bytes need not be aligned for int16_t.
    std::vector<std::int16_t> samples((wav.size() - ClipHeaderSize) / 2);
    std::memcpy(samples.data(), wav.data() + ClipHeaderSize, samples.size() * 2);

    int cycles = 0;
    // A step from zero or below to above zero happens once in a cycle, so at 440 Hz about 440 *
    // 1.5 = 660 are expected. The margin of 3 covers the edges of the notes.
    for (std::size_t i = 1; i < samples.size(); ++i)
        cycles += samples[i - 1] <= 0 && samples[i] > 0;
    EXPECT_EQ(samples.size(), 2u * ClipSampleRate);
    EXPECT_NEAR(cycles, 440 * 1.5, 3);
    // The loudest sample is held at 95% of the range, about 31129.
    EXPECT_NEAR(std::ranges::max(samples), 0.95 * INT16_MAX, 100);
}

// A glide that passes the highest pitch the clip can hold must fade out before it, not break off.
TEST(SoundRecipeTest, AToneThatGlidesTooHighFadesOutInsteadOfBreakingOff) {
    const std::string wav = Pack::Synthesise(FromStrictJsonText<Pack::SoundRecipe>(
        R"({"Voices": [{"Notes": "C8:4", "Slide": 18, "Release": 0}]})"));
    std::vector<std::int16_t> samples((wav.size() - ClipHeaderSize) / 2);
    std::memcpy(samples.data(), wav.data() + ClipHeaderSize, samples.size() * 2);
    // Covers from up to but not including to. abs works on int here, so even -32768 has a positive
    // counterpart.
    const auto peakOf = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    };

    // Trailing zeros are the silence after the tone, so end stops one past the last sample that
    // sounds.
    std::size_t end = samples.size();
    while (end > 0 && samples[end - 1] == 0) --end;
    // Multiplied before dividing, to lose less to rounding: a rate of 44100 would give 132
    // samples.
    const std::size_t threeMilliseconds = ClipSampleRate * 3 / 1000;
    // Unless the tone stops well before the clip does, the glide never reached the limit and the
    // next check would prove nothing.
    ASSERT_LT(end, samples.size() - threeMilliseconds) << "the tone never became too high";
    // The last 3 ms must stay below a fifth of the peak of the first tenth of a second: with a
    // peak of 30000, below 6000. A tone cut off at full strength fails this.
    EXPECT_LT(peakOf(end - threeMilliseconds, end), peakOf(0, ClipSampleRate / 10) / 5);
}

// An inn whose hall and porch have an upgrade with one icon; the porch stands its pieces mirrored.
class PackedUpgradeIcons : public PackTest {
protected:
    // The hall is built with benches whatever the argument; porchArt names the first level of the
    // porch's art, and the second is derived from it by turning _1 into _2. Passing bench_1 makes
    // the two buildings agree, and stool_1 makes them differ.
    void AddInn(const char* porchArt) {
        for (const char* art : {"bench_1", "bench_2", "stool_1", "stool_2"}) {
            // The diagonal line and the off-centre pivot make a mirrored drawing differ from a
            // plain one. Benches and stools differ in stroke colour.
            Assets.Add(Format("art/furniture/{0}.svg", art),
                       Format(R"(<svg width="40" height="20" data-pivot="10 15"><path )"
                              R"(d="M0,0L40,20" stroke="#{0}"/></svg>)",
                              art[0] == 'b' ? "111" : "222"));
        }
        // The last character of the art's name numbers the stage, so bench_2 becomes Stage2, which
        // States refers to as #Stage2. Text in more goes before the next field and must end with a
        // comma. Doubled braces come out of Format as single ones.
        const auto stage = [](const char* art, const char* more) {
            return Format(
                R"({{"Name": "Stage{0}", {1} "SpriteRenderer": {{"Sprite": "furniture/{2}"}}}})",
                art[std::strlen(art) - 1], more, art);
        };
        // The hall's pieces stand at x -1 and the porch's at the origin, so the comparison must
        // not depend on position. FlipX is put in by replacing the Sprite key of the finished
        // stage text.
        Assets.Add("content/Prefabs/Inn.json",
                   Format(R"({{"LocationView": {{}}, "Children": [
                {{"Name": "Hall", "BuildingView": {{}}, "Children": [{{"Name": "Benches",
                  "BuildingUpgradeView": {{"States": ["#Stage1", "#Stage2"], "StatesAdditive": false}},
                  "Children": [{0}, {1}]}}]}},
                {{"Name": "Porch", "BuildingView": {{}}, "Children": [{{"Name": "Benches",
                  "BuildingUpgradeView": {{"States": ["#Stage1", "#Stage2"]}},
                  "Children": [{2}, {3}]}}]}}]}})",
                          stage("bench_1", R"("Position": [-1, 0, 0],)"),
                          stage("bench_2", R"("Position": [-1, 0, 0],)"),
                          Replace(stage(porchArt, ""), "\"Sprite\"", "\"FlipX\": true, \"Sprite\""),
                          Replace(stage(Replace(porchArt, "_1", "_2").c_str(), ""), "\"Sprite\"",
                                  "\"FlipX\": true, \"Sprite\"")));
        // Both buildings point to the same Room, so their Benches are one upgrade with one icon
        // id. Its two entries in Levels call for bench_1 and bench_2.
        Assets.Add("content/Economy/Inn.json", R"({"Class": "LocationEconomy",
            "OpenBuildingInfo": [{"Name": "Hall", "EconomyId": "Room"}, {"Name": "Porch", "EconomyId": "Room"}],
            "Rooms": [{"Id": "Room", "Upgrades": [{"Id": "Benches", "IconId": "bench", "Levels": [{}, {}]}]}]})");
    }
    // Gives empty text when the package has no such icon, so a check on its content fails instead
    // of throwing.
    std::string Icon(const std::string& name) {
        return Unzip(Packed("Resources.stowpak").value())
            ->Read("Art/upgrade_icons/" + name + ".svg")
            .value_or("");
    }
};

TEST_F(PackedUpgradeIcons, PictureEachLevelFromWhatItShowsAndUnmirrorAMirroredOne) {
    AddInn("bench_1");
    const auto faults = PackAssets();
    // Only faults that name the inn's prefab count against this test.
    EXPECT_THAT(faults, testing::Not(testing::Contains(HasSubstr("Prefabs/Inn"))));

    for (const char* level : {"1", "2"}) {
        const std::string icon = Icon(Format("bench_{0}", level));
        EXPECT_THAT(icon, HasSubstr(R"(width="128" height="128" data-pivot="64 64")"));
        // The matrix starts with 1 0 0 1, neither mirrored nor scaled; a mirrored piece would
        // start with -1.
        EXPECT_THAT(icon,
                    HasSubstr(Format(
                        R"(data-sprite="furniture/bench_{0}" transform="matrix(1 0 0 1 )", level)));
        // First and last occurrence agree, so the icon shows one sprite: level 2 must not carry
        // the piece of level 1 along.
        EXPECT_EQ(icon.find("data-sprite"), icon.rfind("data-sprite")) << level;
    }
}

TEST_F(PackedUpgradeIcons, FailWhenUpgradesWithOneIconLookUnalike) {
    AddInn("stool_1");
    // The fault is laid to the porch and names the hall as the one it was compared with.
    EXPECT_THAT(PackAssets(), testing::Contains(AllOf(HasSubstr("Inn/Porch/Benches level 1"),
                                                      HasSubstr("looks unlike Inn/Hall/Benches"))));
}

} // namespace Testing
