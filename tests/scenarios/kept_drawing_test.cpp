#include "engine/drawing/frame_builder.h"
#include "support/game_test.h"

#include <cstring>

namespace Testing {
namespace {

// Pictures of the right sizes, without their pixels.
class KeptDrawingTest : public GameTest, public IRasterDevice {
protected:
    Bitmap RenderSvg(const std::string&, int width) override { return Bitmap(width, width); }
    Bitmap RenderEmoji(const std::string&, int side) override { return Bitmap(side, side); }
    GlyphBitmap RenderGlyph(const GlyphShape& glyph) override {
        return GlyphBitmap{{glyph.Size, glyph.Size}};
    }
    bool IsEmoji(char32_t code) override { return code >= 0x1F300; }
    int CreateTexture(Vec2Int) override { return _textureCount++; }
    void Upload(int, Vec2Int, const Bitmap&) override {}
    void DropTextures() override {}

private:
    int _textureCount = 0;
};

bool AreSame(const DrawList& one, const DrawList& other) {
    return one.Background() == other.Background() && one.Batches() == other.Batches() &&
           one.Vertices().size() == other.Vertices().size() &&
           std::memcmp(one.Vertices().data(), other.Vertices().data(),
                       one.Vertices().size() * sizeof(DrawVertex)) == 0;
}

} // namespace

// Every frame of play in the inn, with a window opened and closed, gives the list, byte for byte,
// that a builder which makes every graphic's triangles anew gives.
TEST_F(KeptDrawingTest, TheInnDrawsAsWhenEveryGraphicIsMadeAnew) {
    StartGame();
    Play("skip-tutorial");
    Atlas atlas{*this, Atlas::Pace::AllAtOnce};
    FrameBuilder kept{atlas}, fresh{atlas};
    fresh.SetReusesMeshes(false);
    int frames = 0, differing = 0;
    const auto compare = [&] {
        const DrawList& list = kept.Build({540, 960});
        if (!AreSame(list, fresh.Build({540, 960}))) ++differing;
        ++frames;
        return false;
    };
    (void)RunUntil(compare, 10);
    Play("tap SettingsButton \n until-window SettingsWindow");
    (void)RunUntil(compare, 3);
    Play("back");
    (void)RunUntil(compare, 5);
    EXPECT_GT(frames, 500);
    EXPECT_EQ(differing, 0);
}

} // namespace Testing
