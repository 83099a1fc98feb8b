#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "host/drawing/painter.h"
#include "host/drawing/sdl_surface.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/painted_pixels.h"
#include "support/window_samples.h"
#include "ui/windows/abstract_popup_base.h"
#include "ui/windows/popup_manager.h"

#include <SDL.h>

#include <algorithm>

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
        _painter.emplace(_renderer.get(), Engine::Atlas::Pace::Steady, _kept.get());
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

    // The kept picture must be what painting the whole frame gives, and that what painting it
    // plainly gives.
    void ExpectSameAsWhole(const std::string& where) {
        _painter->Repaint(true);
        const std::vector<Uint32> whole = PaintedWhole(&Host::Painter::Paint);
        const std::vector<Uint32> plain = PaintedWhole(&Host::Painter::PaintPlainly);
        const std::vector<Uint32> kept = PixelsOf(*_kept);
        EXPECT_EQ(Difference(kept, whole), "") << where << ", kept";
        EXPECT_EQ(Difference(whole, plain), "") << where << ", painted plainly";
        ++Compared;
    }

    // How many pixels differ, by how much at most, and where; empty when none does.
    static std::string Difference(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int differing = 0, worst = 0;
        PixelRect box{WindowSize.x, WindowSize.y, 0, 0};
        for (int y = 0; y < WindowSize.y; ++y) {
            for (int x = 0; x < WindowSize.x; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * WindowSize.x + x);
                const Uint32 one = a[at] & 0xffffff, other = b[at] & 0xffffff;
                if (one == other) continue;
                ++differing;
                for (int shift : {0, 8, 16}) {
                    worst = std::max(worst, std::abs(static_cast<int>((one >> shift) & 0xff) -
                                                     static_cast<int>((other >> shift) & 0xff)));
                }
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.Width, x),
                       std::max(box.Height, y)};
            }
        }
        if (differing == 0) return "";
        return Format("{0} pixels by up to {1} between ({2}, {3}) and ({4}, {5})", differing, worst,
                      box.x, box.y, box.Width, box.Height);
    }

    int Compared = 0;

private:
    std::vector<Uint32> PaintedWhole(void (Host::Painter::*paint)()) {
        return PaintedApart(_renderer.get(), WindowSize, WindowFormat,
                            [&] { ((*_painter).*paint)(); });
    }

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
                              public testing::WithParamInterface<WindowGroup> {};

// Opening and closing, and then the inn again, each window in turn.
TEST_P(DamageRepaintOfWindow, LooksAsPaintedWhole) {
    StartInWindow();
    for (const PopupType type : GetParam()) {
        SCOPED_TRACE(Engine::NameOf(type));
        ASSERT_TRUE(PlayUntil(OnlyTheHudShows)) << "another window stays open";
        PlayFor(1);
        const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
        ASSERT_TRUE(window);
        window->Show(WindowSample::ArgumentFor(type));
        PlayFor(0.2f, 1);
        ExpectSameAsWhole("opening");
        PlayFor(1);
        ExpectSameAsWhole("open");
        window->Close();
        ASSERT_TRUE(PlayUntil([&] { return !window->IsShowed(); }));
        PlayFor(0.5f);
        ExpectSameAsWhole("closed");
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DamageRepaintOfWindow, testing::ValuesIn(WindowGroups()),
                         [](const auto& group) { return GroupName(group.param); });

class PlainScreenshot : public GameTest, public testing::WithParamInterface<WindowGroup> {};
class PlainScreenshotAfterWindows : public GameTest {};

// Screenshots are painted at twice the display's size in each direction, and then halved.
constexpr int ScreenshotOversampling = 2;

// The first list built after a window's pictures were stored may take some of them from other
// places in the atlas than the next one does, as the frame after it in the game: the picture
// painted is of the list that the game settles on, and painted plainly from the same.
void Settle(Host::Painter& painter) { (void)painter.Prepare(); }

// The every-window test's screenshot of each face of each window, against the same painted
// plainly, before it is halved.
TEST_P(PlainScreenshot, IsWhatThePainterPaints) {
    StartGame();
    const Vec2Int size{Screen::DisplaySize().x * ScreenshotOversampling,
                       Screen::DisplaySize().y * ScreenshotOversampling};
    const Host::Surface canvas(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_XBGR8888));
    ASSERT_TRUE(canvas) << SDL_GetError();
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateSoftwareRenderer(canvas.get()), SDL_DestroyRenderer);
    ASSERT_TRUE(renderer) << SDL_GetError();
    Host::Painter painter(renderer.get(), Engine::Atlas::Pace::AllAtOnce, canvas.get());
    // The whole picture is kept in a buffer that serves every face, and the plain one is compared
    // where it lies.
    std::vector<Uint32> whole;
    const auto paint = [&](void (Host::Painter::*way)()) {
        (painter.*way)();
        SDL_RenderFlush(renderer.get());
    };

    for (const PopupType type : GetParam()) {
        const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
        ASSERT_TRUE(window) << NameOf(type);
        for (const std::string& face : WindowSample::EveryFaceOf(type)) {
            const std::string name = WindowSample::NameOf(type, face);
            ASSERT_TRUE(RunUntil([] { return OnlyTheHudShows(); }, 5))
                << name << ": another window stays open";
            window->Show(WindowSample::ArgumentFor(type, face));
            RunFor(1);
            Settle(painter);
            paint(&Host::Painter::Paint);
            const SDL_Surface& pixels = *canvas;
            const auto* first = static_cast<const Uint32*>(pixels.pixels);
            const std::size_t count = static_cast<std::size_t>(pixels.w) * pixels.h;
            ASSERT_EQ(pixels.pitch, pixels.w * 4);
            whole.assign(first, first + count);
            paint(&Host::Painter::PaintPlainly);
            int differing = 0, worst = 0;
            PixelRect box{size.x, size.y, 0, 0};
            for (std::size_t i = 0; i < count; ++i) {
                const Uint32 painted = whole[i] & 0xffffff, plain = first[i] & 0xffffff;
                if (painted == plain) continue;
                ++differing;
                const int x = static_cast<int>(i % static_cast<std::size_t>(size.x));
                const int y = static_cast<int>(i / static_cast<std::size_t>(size.x));
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.Width, x),
                       std::max(box.Height, y)};
                for (const int shift : {0, 8, 16}) {
                    worst = std::max(worst, std::abs(static_cast<int>((painted >> shift) & 0xff) -
                                                     static_cast<int>((plain >> shift) & 0xff)));
                }
            }
            EXPECT_EQ(differing, 0)
                << name << ": of " << count << ", by up to " << worst << " between (" << box.x
                << ", " << box.y << ") and (" << box.Width << ", " << box.Height << ")";
            if (!window->IsShowed()) continue;
            window->Close();
            ASSERT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 5)) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PlainScreenshot, testing::ValuesIn(WindowGroups()),
                         [](const auto& group) { return GroupName(group.param); });

// One painter paints window after window, as the screenshots are painted, with the game's frames
// between them unpainted: a building's menu after the HUD was closed, another face of it, and the
// HUD shown again.
TEST_F(PlainScreenshotAfterWindows, AMenuAfterTheHudWasClosedIsWhatThePainterPaints) {
    StartGame();
    const Vec2Int size{Screen::DisplaySize().x * ScreenshotOversampling,
                       Screen::DisplaySize().y * ScreenshotOversampling};
    const Host::Surface canvas(
        SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_XBGR8888));
    ASSERT_TRUE(canvas) << SDL_GetError();
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer(
        SDL_CreateSoftwareRenderer(canvas.get()), SDL_DestroyRenderer);
    ASSERT_TRUE(renderer) << SDL_GetError();
    Host::Painter painter(renderer.get(), Engine::Atlas::Pace::AllAtOnce, canvas.get());
    const auto differing = [&] {
        Settle(painter);
        painter.Paint();
        SDL_RenderFlush(renderer.get());
        const std::vector<Uint32> whole = PixelsOf(*canvas);
        painter.PaintPlainly();
        SDL_RenderFlush(renderer.get());
        const std::vector<Uint32> plain = PixelsOf(*canvas);
        int count = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            count += (whole[i] & 0xffffff) != (plain[i] & 0xffffff) ? 1 : 0;
        return count;
    };
    const struct {
        PopupType Type;
        const char* Face;
    } shown[] = {{PopupType::IngameHud, ""},
                 {PopupType::ServiceBuildingMenu, ""},
                 {PopupType::ServiceBuildingMenu, "Bar"},
                 {PopupType::IngameHud, ""}};
    for (const auto& [type, face] : shown) {
        const auto window = PopupManager::Instance()->GetPopupByType<AbstractPopupBase>(type);
        ASSERT_TRUE(window);
        window->Show(WindowSample::ArgumentFor(type, face));
        RunFor(1);
        EXPECT_EQ(differing(), 0) << WindowSample::NameOf(type, face);
        if (!window->IsShowed()) continue;
        window->Close();
        ASSERT_TRUE(RunUntil([&] { return !window->IsShowed(); }, 5));
    }
}

} // namespace
} // namespace Testing
