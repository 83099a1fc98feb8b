#include "engine/async/threads.h"
#include "engine/drawing/atlas.h"
#include "support/engine_test.h"

#include <condition_variable>
#include <mutex>
#include <set>

#include <unistd.h>

namespace Testing {
namespace {

// Pictures that depend only on what is asked for, so that any thread may make them.
class StampingDevice : public IRasterDevice {
public:
    struct Uploaded {
        int Texture;
        Vec2Int At;
        std::vector<Pixel> Pixels;

        bool operator==(const Uploaded&) const = default;
    };

    Bitmap RenderSvg(const std::string& svg, int width) override { return Stamp(svg, width); }
    Bitmap RenderEmoji(const std::string& emoji, int side) override { return Stamp(emoji, side); }
    GlyphBitmap RenderGlyph(const GlyphShape& glyph) override {
        const std::string name =
            Format("{0} {1} {2}", static_cast<int>(glyph.Code), glyph.IsBold, glyph.Outline);
        return {Stamp(name, glyph.Size), {-1, static_cast<float>(glyph.Size)}};
    }
    bool IsEmoji(char32_t) override { return false; }
    int CreateTexture(Vec2Int) override { return TextureCount++; }
    void Upload(int texture, Vec2Int at, const Bitmap& bitmap) override {
        Uploads.push_back({texture, at, bitmap.Pixels});
    }
    void DropTextures() override {}

    // Every rendering, also of a picture that a frame rendered again rather than wait for the
    // helper in it; and the pictures rendered, each once.
    int Rendered() const { return _rendered; }
    std::set<std::string> Pictures() const {
        const std::scoped_lock lock(_mutex);
        return _pictures;
    }

    std::vector<Uploaded> Uploads;
    int TextureCount = 0;

protected:
    Bitmap Stamp(const std::string& name, int width) {
        ++_rendered;
        {
            const std::scoped_lock lock(_mutex);
            _pictures.insert(Format("{0} at {1}", name, width));
        }
        Bitmap bitmap(width, width / 2 + 1);
        const std::size_t seed = std::hash<std::string>()(name);
        for (std::size_t i = 0; i < bitmap.Pixels.size(); ++i) {
            const auto level = static_cast<std::uint8_t>(seed + i * 31);
            bitmap.Pixels[i] = {level, static_cast<std::uint8_t>(level * 7), 40, 200};
        }
        return bitmap;
    }

    std::atomic<int> _rendered = 0;
    mutable std::mutex _mutex;
    std::set<std::string> _pictures;
};

struct Asked {
    List<Patch> Patches;
    bool operator==(const Asked&) const = default;
};

// Sprites at several sizes, grey and not, large enough to be shared out among threads; glyphs;
// and boxes.
Asked AskForEverything(Atlas& atlas) {
    Asked asked;
    for (const char* name : {"emoji:🐈", "emoji:🐕", "emoji:🍺"}) {
        Atlas::Art* art = atlas.Find(Sprite{name});
        for (const float density : {0.3f, 1.0f, 1.9f})
            for (const bool isGrey : {false, true})
                asked.Patches.Add(atlas.SpritePatch(*art, density, isGrey));
    }
    for (const char32_t code : U"Inn!")
        for (const int size : {12, 40, 300})
            asked.Patches.Add(atlas.GlyphPatch({code, code == U'n', size, size / 20}));
    for (const int radius : {0, 4, 30}) asked.Patches.Add(atlas.BoxPatch({radius, 2, 1}));
    return asked;
}

class AtlasTest : public EngineTest {};

TEST_F(AtlasTest, PicturesRasterisedTogetherAreTheOnesRasterisedOneByOne) {
    StampingDevice oneByOneDevice, togetherDevice;
    Atlas oneByOne(oneByOneDevice, Atlas::Pace::AllAtOnce);
    Atlas together(togetherDevice, Atlas::Pace::AllAtOnce);
    const Asked expected = AskForEverything(oneByOne);

    together.BeginGathering();
    for (const Patch& patch : AskForEverything(together).Patches) EXPECT_FALSE(patch);
    EXPECT_TRUE(togetherDevice.Uploads.empty());
    EXPECT_TRUE(together.RasteriseGathered());
    EXPECT_EQ(togetherDevice.Pictures(), oneByOneDevice.Pictures());
    EXPECT_EQ(AskForEverything(together), expected);
    EXPECT_EQ(togetherDevice.Uploads, oneByOneDevice.Uploads);

    // Once all is there, gathering finds everything and rasterises nothing.
    WaitForParallelHelpers();
    const int rendered = togetherDevice.Rendered();
    together.BeginGathering();
    EXPECT_EQ(AskForEverything(together), expected);
    EXPECT_FALSE(together.RasteriseGathered());
    EXPECT_EQ(togetherDevice.Rendered(), rendered);
}

// Glyphs rendered by a helper that a loaded machine gives no core are held until the test lets
// them go: the first glyph that a helper begins, with every other after it on that helper. The
// main thread renders its first only once a helper holds one, so that one always does.
class HeldHelperDevice : public StampingDevice {
public:
    GlyphBitmap RenderGlyph(const GlyphShape& glyph) override {
        if (std::this_thread::get_id() == _mainThread) {
            WaitUntil([&] { return _helper != std::thread::id(); });
        } else if (IsHeld()) {
            WaitUntil([&] { return _isLetGo; });
        }
        return StampingDevice::RenderGlyph(glyph);
    }

    void LetGo() {
        {
            const std::scoped_lock lock(_holding);
            _isLetGo = true;
        }
        _changed.notify_all();
    }
    bool IsLetGo() const {
        const std::scoped_lock lock(_holding);
        return _isLetGo;
    }

private:
    bool IsHeld() {
        {
            const std::scoped_lock lock(_holding);
            if (_helper == std::thread::id()) _helper = std::this_thread::get_id();
            if (_helper != std::this_thread::get_id()) return false;
        }
        _changed.notify_all();
        return true;
    }
    // A frame that waits for the held helper would wait for ever: the wait ends after a minute, far
    // longer than a loaded machine takes to start a helper, the glyph rendered as if let go, so
    // that the test fails rather than hangs.
    template <class Condition> void WaitUntil(Condition condition) {
        std::unique_lock lock(_holding);
        _changed.wait_for(lock, std::chrono::seconds(60), condition);
        if (!condition()) _isLetGo = true;
        _changed.notify_all();
    }

    const std::thread::id _mainThread = std::this_thread::get_id();
    mutable std::mutex _holding;
    std::condition_variable _changed;
    std::thread::id _helper;
    bool _isLetGo = false;
};

TEST_F(AtlasTest, AFrameMakesAgainWhatAHelperHasBegunRatherThanWaitForIt) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no helpers on one core";
    const auto askForGlyphs = [](Atlas& atlas) {
        Asked asked;
        for (const char32_t code : std::u32string_view(U"The Golden Goose, rooms from 4 gold"))
            asked.Patches.Add(atlas.GlyphPatch({code, false, 120}));
        return asked;
    };
    StampingDevice oneByOneDevice;
    Atlas oneByOne(oneByOneDevice, Atlas::Pace::AllAtOnce);
    const Asked expected = askForGlyphs(oneByOne);

    HeldHelperDevice device;
    Atlas atlas(device, Atlas::Pace::AllAtOnce);
    atlas.BeginGathering();
    askForGlyphs(atlas);
    EXPECT_TRUE(atlas.RasteriseGathered());
    EXPECT_FALSE(device.IsLetGo()) << "the frame waited for the held helper";
    device.LetGo();
    EXPECT_EQ(askForGlyphs(atlas), expected);
    EXPECT_EQ(device.Uploads, oneByOneDevice.Uploads);
}

TEST_F(AtlasTest, ClearingDropsWhatWasRasterisedAndNotYetStored) {
    StampingDevice oneByOneDevice;
    Atlas oneByOne(oneByOneDevice, Atlas::Pace::AllAtOnce);
    AskForEverything(oneByOne);
    StampingDevice device;
    Atlas atlas(device, Atlas::Pace::AllAtOnce);
    atlas.BeginGathering();
    AskForEverything(atlas);
    atlas.RasteriseGathered();
    WaitForParallelHelpers();
    const int rendered = device.Rendered();
    // Asked again, everything is found, and what was found last is forgotten by the clearing.
    AskForEverything(atlas);
    EXPECT_EQ(device.Rendered(), rendered);
    atlas.Clear();
    AskForEverything(atlas);
    EXPECT_EQ(device.Rendered(), rendered + oneByOneDevice.Rendered());
}

// Pictures noted for the background come back empty and change no lookup; once taken, whether the
// background has done them, is doing them or has not begun, they are the ones rasterised one by
// one, each rasterised once when the background is done (the frame makes again the one that it is
// in). A clearing drops what was not taken.
TEST_F(AtlasTest, PicturesRasterisedLaterAreTheOnesRasterisedOneByOne) {
    StampingDevice oneByOneDevice;
    Atlas oneByOne(oneByOneDevice, Atlas::Pace::AllAtOnce);
    const Asked expected = AskForEverything(oneByOne);
    for (const bool isWaited : {true, false}) {
        SCOPED_TRACE(isWaited ? "the background is done" : "taken at once");
        StampingDevice device;
        Atlas atlas(device, Atlas::Pace::AllAtOnce);
        const std::uint64_t version = atlas.Version();
        atlas.BeginGatheringLater();
        for (const Patch& patch : AskForEverything(atlas).Patches) EXPECT_FALSE(patch);
        atlas.RasteriseLater();
        EXPECT_EQ(atlas.Version(), version);
        EXPECT_TRUE(device.Uploads.empty());
        EXPECT_GT(atlas.LaterCount(), 0);
        if (isWaited) {
            atlas.WaitForLater();
            EXPECT_EQ(device.Rendered(), oneByOneDevice.Rendered());
        }
        atlas.BeginGathering();
        AskForEverything(atlas);
        EXPECT_TRUE(atlas.RasteriseGathered());
        EXPECT_EQ(AskForEverything(atlas), expected);
        EXPECT_EQ(device.Uploads, oneByOneDevice.Uploads);
        EXPECT_EQ(atlas.LaterCount(), 0);
        atlas.WaitForLater();
        WaitForParallelHelpers();
        EXPECT_EQ(device.Pictures(), oneByOneDevice.Pictures());
        if (isWaited) EXPECT_EQ(device.Rendered(), oneByOneDevice.Rendered());
    }

    StampingDevice device;
    Atlas atlas(device, Atlas::Pace::AllAtOnce);
    atlas.BeginGatheringLater();
    AskForEverything(atlas);
    atlas.RasteriseLater();
    atlas.WaitForLater();
    atlas.Clear();
    EXPECT_EQ(atlas.LaterCount(), 0);
    AskForEverything(atlas);
    EXPECT_EQ(device.Rendered(), 2 * oneByOneDevice.Rendered());
}

// A zoom spreads its work over frames: what the second pass of a frame has no room for waits,
// ready, for the next frame that wants it, and is let go by one that does not.
TEST_F(AtlasTest, ASpriteThatWaitsIsKeptOnlyWhileItIsWanted) {
    StampingDevice device;
    Atlas atlas(device, Atlas::Pace::Steady);
    Atlas::Art& cat = *atlas.Find(Sprite{"emoji:🐈"});
    const Patch small = atlas.SpritePatch(cat, 0.5f);
    const auto frameWithBigGlyphs = [&](float density, std::u32string_view codes) {
        atlas.BeginFrame();
        atlas.BeginGathering();
        for (const char32_t code : codes) atlas.GlyphPatch({code, false, 400});
        atlas.SpritePatch(cat, density);
        EXPECT_TRUE(atlas.RasteriseGathered());
        for (const char32_t code : codes) EXPECT_TRUE(atlas.GlyphPatch({code, false, 400}));
        EXPECT_EQ(atlas.SpritePatch(cat, density), small) << "the glyphs filled this frame";
    };

    frameWithBigGlyphs(1.9f, U"ABCD");
    WaitForParallelHelpers();
    const int rendered = device.Rendered();
    atlas.BeginFrame();
    atlas.BeginGathering();
    atlas.SpritePatch(cat, 1.9f);
    EXPECT_TRUE(atlas.RasteriseGathered());
    const Patch large = atlas.SpritePatch(cat, 1.9f);
    EXPECT_NE(large, small);
    EXPECT_EQ(device.Rendered(), rendered);

    const std::size_t pictures = device.Pictures().size();
    frameWithBigGlyphs(1.0f, U"EFGH");
    EXPECT_EQ(device.Pictures().size(), pictures + 4 + 1);
    WaitForParallelHelpers();
    const int beforeLettingGo = device.Rendered();
    atlas.BeginFrame();
    atlas.BeginGathering();
    EXPECT_FALSE(atlas.RasteriseGathered());
    atlas.SpritePatch(cat, 1.0f);
    EXPECT_EQ(device.Rendered(), beforeLettingGo + 1);
}

TEST(InParallelTest, RunsEveryJobOnceAndPassesOnAFailure) {
    for (const int count : {0, 1, 7, 500}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        InParallel(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
        for (const std::atomic<int>& run : runs) EXPECT_EQ(run, 1) << count;
    }
    std::vector<std::thread::id> ran(9);
    InParallel(9, [&](int i) { ran[static_cast<std::size_t>(i)] = std::this_thread::get_id(); }, 1);
    EXPECT_THAT(ran, testing::Each(std::this_thread::get_id()));

    std::atomic<int> finished = 0;
    EXPECT_THROW(InParallel(64,
                            [&](int i) {
                                if (i == 5) throw FileError("the disk is gone");
                                ++finished;
                            }),
                 FileError);
    EXPECT_EQ(finished, 63);
}

// In a game, the helpers are kept from one call to the next: a frame wakes them rather than
// starting new threads. Each call still runs every job once and passes on a failure.
using KeptHelpersTest = EngineTest;

TEST_F(KeptHelpersTest, RunEveryJobOnceAndStayForTheNextCall) {
    constexpr int Count = 48, Calls = 20, Threads = 4;
    std::mutex mutex;
    std::set<pid_t> working;
    for (int call = 0; call < Calls; ++call) {
        std::vector<std::atomic<int>> runs(Count);
        InParallel(
            Count,
            [&](int i) {
                ++runs[static_cast<std::size_t>(i)];
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                const std::scoped_lock lock(mutex);
                working.insert(gettid());
            },
            Threads);
        for (const std::atomic<int>& run : runs) EXPECT_EQ(run, 1);
    }
    EXPECT_LE(working.size(), std::size_t{Threads});

    std::atomic<int> finished = 0;
    EXPECT_THROW(InParallel(64,
                            [&](int i) {
                                if (i == 5) throw FileError("the disk is gone");
                                ++finished;
                            }),
                 FileError);
    EXPECT_EQ(finished, 63);
}

} // namespace
} // namespace Testing
