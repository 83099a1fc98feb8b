#include "engine/async/threads.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "host/drawing/font_library.h"
#include "host/drawing/painter.h"
#include "host/drawing/sdl_surface.h"
#include "presentation/model/building_menu_args.h"
#include "presentation/model/view_common_vars.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace Testing {

class PainterTest : public HostTest {
protected:
    PainterTest() { Screen::SetDisplay({108, 192}); }

    std::string Screenshot() {
        Host::SaveScreenshot(DataPath("shot.png"));
        std::ifstream file(DataPath("shot.png"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

// The surface of a window of a tenth of the usual size, and the software renderer over it.
class SoftwareWindow {
public:
    explicit SoftwareWindow(Uint32 format)
        : _output(SDL_CreateRGBSurfaceWithFormat(0, 216, 384, 32, format)),
          _renderer(_output ? SDL_CreateSoftwareRenderer(_output.get()) : nullptr,
                    SDL_DestroyRenderer) {}

    SDL_Renderer* Renderer() const { return _renderer.get(); }
    SDL_Surface* Output() const { return _output.get(); }

    // In how many pixels the painter's painting differs from the plain one.
    int PaintedAgainstPlain(Host::Painter& painter) {
        painter.Paint();
        const std::vector<Uint32> painted = Shown();
        painter.PaintPlainly();
        const std::vector<Uint32> drawn = Shown();
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i) differing += painted[i] != drawn[i];
        return differing;
    }

private:
    std::vector<Uint32> Shown() {
        SDL_RenderFlush(_renderer.get());
        std::vector<Uint32> pixels(static_cast<std::size_t>(_output->w * _output->h));
        for (int y = 0; y < _output->h; ++y)
            std::memcpy(pixels.data() + y * _output->w,
                        static_cast<const char*>(_output->pixels) + y * _output->pitch,
                        static_cast<std::size_t>(_output->w) * 4);
        for (Uint32& pixel : pixels) pixel &= 0xffffff;
        return pixels;
    }

    Host::Surface _output;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer;
};

TEST_F(PainterTest, EveryScriptHasGlyphsOfItsOwn) {
    Host::FontLibrary& fonts = Outside<Host::FontLibrary>();
    const auto inkOf = [&](char32_t code) {
        int ink = 0;
        for (Pixel pixel : fonts.RenderGlyph({.Code = code, .Size = 40}).Picture.Pixels)
            ink += pixel.a;
        return ink;
    };
    const int missing = inkOf(U'\U0010FFF0');
    for (char32_t code : std::u32string_view(U"AłЖよ宿방")) {
        EXPECT_THAT(inkOf(code), testing::AllOf(testing::Gt(0), testing::Ne(missing))) << int(code);
        EXPECT_FALSE(fonts.IsEmoji(code));
    }
    EXPECT_TRUE(fonts.IsEmoji(U'🐈'));
    EXPECT_FALSE(fonts.IsEmoji(U'7'));
}

TEST_F(PainterTest, FontsRenderTheSameOnManyThreadsAsOnOne) {
    constexpr int Rounds = 4;
    Host::FontLibrary& fonts = Outside<Host::FontLibrary>();
    std::vector<GlyphShape> glyphs;
    for (const char32_t code : std::u32string_view(U"Harthold宿방"))
        for (const int outline : {0, 3})
            glyphs.push_back({code, outline > 0, 24 + outline, outline});
    std::vector<Bitmap> alone;
    for (const GlyphShape& glyph : glyphs) alone.push_back(fonts.RenderGlyph(glyph).Picture);
    const Bitmap emoji = fonts.RenderEmoji("🐈", 40);
    ASSERT_FALSE(emoji.IsEmpty());

    const int count = static_cast<int>(glyphs.size()) + 1;
    std::vector<Bitmap> together(static_cast<std::size_t>(count * Rounds));
    InParallel(count * Rounds, [&](int i) {
        const auto which = static_cast<std::size_t>(i % count);
        together[static_cast<std::size_t>(i)] = which < glyphs.size()
                                                    ? fonts.RenderGlyph(glyphs[which]).Picture
                                                    : fonts.RenderEmoji("🐈", 40);
    });
    for (std::size_t i = 0; i < together.size(); ++i) {
        const std::size_t which = i % static_cast<std::size_t>(count);
        EXPECT_EQ(together[i].Pixels, (which < glyphs.size() ? alone[which] : emoji).Pixels) << i;
    }
}

TEST_F(PainterTest, EachKindOfPictureChangesTheScreenshot) {
    const Handle<Node> canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Set<std::string> shots{Screenshot()};
    const Handle<Image> image = canvas->AddComponent<Image>();
    for (const char* sprite : {"", "ui/coin", "emoji:🐈"}) {
        image->SetSprite({sprite});
        EXPECT_TRUE(shots.Add(Screenshot())) << sprite;
    }
    EXPECT_FALSE(shots.Add(Screenshot()));
}

// A mirrored picture, which the software renderer draws as two triangles, is painted as it draws
// them, wherever it stands between whole pixels, tinted or not, onto either format of window.
TEST_F(PainterTest, AMirroredPictureIsPaintedAsTheRendererDrawsItsTriangles) {
    const Handle<Node> canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const Handle<Image> ground = Node::Create("Ground", canvas)->AddComponent<Image>();
    ground->SetSprite({"ui/coin"});
    ground->GetRect().SetSize({100, 180});
    const Handle<Image> coin = Node::Create("Coin", canvas)->AddComponent<Image>();
    coin->SetSprite({"ui/coin"});
    coin->GetRect().SetSize({37, 29});
    coin->GetNode().SetLocalScale({-1, 1, 1});
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
        SoftwareWindow window(format);
        ASSERT_TRUE(window.Renderer()) << SDL_GetError();
        Host::Painter painter(window.Renderer(), Atlas::Pace::AllAtOnce, window.Output());
        for (const float offset : {0.0f, 0.2f, 0.45f, 0.7f}) {
            for (const Color tint : {Color::White(), Color(1, 0.6f, 0.3f, 0.7f)}) {
                coin->GetRect().SetAnchoredPosition({3 + offset, -5 - offset * 1.5f});
                coin->SetColor(tint);
                EXPECT_EQ(window.PaintedAgainstPlain(painter), 0)
                    << SDL_GetPixelFormatName(format) << " at " << offset
                    << (tint == Color::White() ? "" : ", tinted");
            }
        }
    }
}

// Lone triangles, as a box with a gradient and round corners and a partly filled picture are
// drawn, are painted as the renderer draws them, the first time and when kept, and a kept one is
// not taken for one that differs only in the tints at its lower corners.
TEST_F(PainterTest, ALoneTriangleIsPaintedAsTheRendererDrawsIt) {
    const Handle<Node> canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    const Handle<Image> box = Node::Create("Box", canvas)->AddComponent<Image>();
    box->GetRect().SetSize({70, 46});
    box->SetBox({.Radius = 12});
    box->SetColor(Color(0.4f, 0.7f, 0.3f, 1));
    const Handle<Image> timer = Node::Create("Timer", canvas)->AddComponent<Image>();
    timer->SetSprite({"ui/coin"});
    timer->GetRect().SetSize({41, 41});
    timer->GetRect().SetAnchoredPosition({-20.3f, 30.6f});
    timer->SetFillMode(FillMode::Clockwise);
    timer->SetFillAmount(0.37f);
    SoftwareWindow window(SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(window.Renderer()) << SDL_GetError();
    Host::Painter painter(window.Renderer(), Atlas::Pace::AllAtOnce, window.Output());
    for (const Color gradient : {Color(0.5f, 0.8f, 1, 0.6f), Color(0.5f, 0.8f, 0.9f, 0.6f)}) {
        box->SetBox({.Radius = 12, .Gradient = gradient});
        for (const float offset : {0.3f, 0.3f, 0.3f, 0.65f}) {
            box->GetRect().SetAnchoredPosition({10 + offset, -40 - offset});
            EXPECT_EQ(window.PaintedAgainstPlain(painter), 0)
                << "gradient blue " << gradient.b << " at " << offset;
        }
    }
}

TEST_F(PainterTest, AScreenshotThatCannotBeWrittenFails) {
    EXPECT_THROW(Host::SaveScreenshot(DataPath("missing/shot.png")), FileError);
}

class GamePictureTest : public GameTest {};

// The meadow under the inn is a gradient far larger than the screen, which the software renderer
// once left out.
TEST_F(GamePictureTest, TheMeadowIsPainted) {
    StartGame();
    PopupManager::Instance()->ShowPopup(PopupType::LoadingScreenWindow);
    RunFor(1);
    const Bitmap shot = Host::PaintScreenshot();
    ASSERT_EQ(shot.Height, 1920);
    for (const int y : {1300, 1850}) {
        const Pixel pixel = shot.Row(y)[60];
        const int r = pixel.r, g = pixel.g, b = pixel.b;
        EXPECT_GT(g, r + 30) << y;
        EXPECT_GT(g, b + 40) << y;
    }
}

// On a tall screen the camera comes closer, and the ground becomes one picture of the largest size,
// which the software renderer could not paint in a few large triangles.
TEST_F(GamePictureTest, ARoomOnATallScreenIsPainted) {
    Screen::SetDisplay({1080, 2400});
    StartGame();
    PopupManager::Instance()->ShowPopup(
        PopupType::RoomBuildingMenu,
        BuildingMenuArgs{.View = Get::ViewVars().BuildingViews.At("Room1")});
    RunFor(1);
    EXPECT_EQ(Host::PaintScreenshot().Height, 2400);
}

} // namespace Testing
