#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "host/drawing/painter.h"
#include "host/drawing/sdl_surface.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"

#include <filesystem>

#include <SDL.h>

namespace Testing {
namespace {

// The real window's usual size, and its pixels' format on a 24-bit display.
constexpr Vec2Int WindowSize{540, 960};
constexpr Uint32 WindowFormat = SDL_PIXELFORMAT_RGB888;

// A picture kept from frame to frame and repainted where it changed, as the desktop window's is,
// beside the same renderer's whole picture of the same frame.
class DamageRepaintTest : public GameTest {
protected:
    void StartInWindow() {
        Screen::SetDisplay(WindowSize);
        StartGame();
        _kept.reset(
            SDL_CreateRGBSurfaceWithFormat(0, WindowSize.x, WindowSize.y, 32, WindowFormat));
        _renderer.reset(SDL_CreateSoftwareRenderer(_kept.get()));
        ASSERT_TRUE(_renderer) << SDL_GetError();
        _painter.emplace(_renderer.get());
    }

    void TearDown() override {
        _painter.reset();
        _renderer.reset();
        GameTest::TearDown();
    }

    // Repaints the kept picture every few frames, which gathers the changes in between.
    void PlayFor(float seconds, int framesPerRepaint = 2) {
        int frame = 0;
        (void)RunUntil(
            [&] {
                if (++frame % framesPerRepaint == 0) _painter->Repaint(true);
                return false;
            },
            seconds);
        _painter->Repaint(true);
    }

    // The share of the window that the next repaint paints.
    float RepaintedShare() {
        std::int64_t pixels = 0;
        for (const PixelRect& area : _painter->Repaint(true))
            pixels += static_cast<std::int64_t>(area.Width) * area.Height;
        return static_cast<float>(pixels) / static_cast<float>(WindowSize.x * WindowSize.y);
    }

    bool PlayUntil(const std::function<bool()>& condition) {
        return RunUntil([&] {
            _painter->Repaint(true);
            return condition();
        });
    }

    // The kept picture must be what painting the whole frame gives.
    void ExpectSameAsWhole(const std::string& where) {
        _painter->Repaint(true);
        SDL_Texture* whole = SDL_CreateTexture(
            _renderer.get(), WindowFormat, SDL_TEXTUREACCESS_TARGET, WindowSize.x, WindowSize.y);
        ASSERT_TRUE(whole) << SDL_GetError();
        SDL_SetRenderTarget(_renderer.get(), whole);
        _painter->Paint();
        std::vector<Uint32> pixels(static_cast<std::size_t>(WindowSize.x * WindowSize.y));
        SDL_RenderReadPixels(_renderer.get(), nullptr, WindowFormat, pixels.data(),
                             WindowSize.x * 4);
        SDL_SetRenderTarget(_renderer.get(), nullptr);
        SDL_DestroyTexture(whole);

        int differing = 0, worst = 0;
        PixelRect where_{WindowSize.x, WindowSize.y, 0, 0};
        for (int y = 0; y < WindowSize.y; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const char*>(_kept->pixels) + y * _kept->pitch);
            for (int x = 0; x < WindowSize.x; ++x) {
                const Uint32 kept = row[x] & 0xffffff,
                             painted = pixels[y * WindowSize.x + x] & 0xffffff;
                if (kept == painted) continue;
                ++differing;
                for (int shift : {0, 8, 16}) {
                    worst = std::max(worst, std::abs(static_cast<int>((kept >> shift) & 0xff) -
                                                     static_cast<int>((painted >> shift) & 0xff)));
                }
                where_ = {std::min(where_.x, x), std::min(where_.y, y), std::max(where_.Width, x),
                          std::max(where_.Height, y)};
            }
        }
        EXPECT_EQ(differing, 0) << where << ": by up to " << worst << " between (" << where_.x
                                << ", " << where_.y << ") and (" << where_.Width << ", "
                                << where_.Height << ")";
        ++Compared;
    }

    int Compared = 0;

private:
    Host::Surface _kept;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> _renderer{nullptr, SDL_DestroyRenderer};
    std::optional<Host::Painter> _painter;
};

TEST_F(DamageRepaintTest, AMinuteInTheInnLooksAsPaintedWhole) {
    StartInWindow();
    Play("skip-tutorial");
    for (int second = 0; second < 60; second += 5) {
        PlayFor(5);
        ExpectSameAsWhole(Format("after {0} s", second + 5));
    }
}

// The atlas keeps the pictures of a whole window in one texture; a new one there repaints only
// where it shows, as the shop's timers and the bubbles of the inn under it bring new ones all the
// time.
TEST_F(DamageRepaintTest, ANewPictureRepaintsOnlyWhereItShows) {
    StartInWindow();
    const auto shop =
        PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(PopupType::ShopWindow);
    ASSERT_TRUE(shop);
    shop->Show({});
    PlayFor(3);
    const Handle<Text> label = Node::Create("Label", &shop->GetNode())->AddComponent<Text>();
    label->GetRect().SetSize({300, 60});
    label->SetFontSize(37);
    label->SetText("\u0179\u017B");
    EXPECT_GT(RepaintedShare(), 0);
    label->SetText("\u0179\u017B\u0118");
    EXPECT_LT(RepaintedShare(), 0.1f);
    ExpectSameAsWhole("a new letter");
}

class DamageRepaintOfWindow : public DamageRepaintTest,
                              public testing::WithParamInterface<PopupType> {};

// Opening and closing, and then the inn again.
TEST_P(DamageRepaintOfWindow, LooksAsPaintedWhole) {
    StartInWindow();
    PlayFor(1);
    const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(GetParam());
    ASSERT_TRUE(window);
    window->Show(WindowSample::ArgumentFor(GetParam()));
    PlayFor(0.2f, 1);
    ExpectSameAsWhole("opening");
    PlayFor(1);
    ExpectSameAsWhole("open");
    window->Close();
    ASSERT_TRUE(PlayUntil([&] { return !window->IsShowed(); }));
    PlayFor(0.5f);
    ExpectSameAsWhole("closed");
}

std::vector<PopupType> WindowsWithTemplates() {
    std::vector<PopupType> types;
    for (const PopupType type : ValuesOf<PopupType>()) {
        if (std::filesystem::exists(
                Format("{0}/assets/resources/Popups/{1}.json", HARTHOLD_SOURCE_DIR, type)))
            types.push_back(type);
    }
    return types;
}

INSTANTIATE_TEST_SUITE_P(Windows, DamageRepaintOfWindow, testing::ValuesIn(WindowsWithTemplates()),
                         [](const auto& type) { return NameOf(type.param); });

} // namespace
} // namespace Testing
