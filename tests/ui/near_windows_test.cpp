#include "engine/drawing/frame_builder.h"
#include "engine/drawing/pictures_ahead.h"
#include "host/headless/headless_host.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "shop/widgets/shop_item_widgets.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

// Pictures of the size asked for, blank.
class BlankDevice : public IRasterDevice {
public:
    Bitmap RenderSvg(const std::string&, int width) override { return Bitmap(width, 1); }
    Bitmap RenderEmoji(const std::string&, int side) override { return Bitmap(side, side); }
    GlyphBitmap RenderGlyph(const GlyphShape& glyph) override {
        return GlyphBitmap{Bitmap(glyph.Size, glyph.Size), {}};
    }
    bool IsEmoji(char32_t) override { return false; }
    int CreateTexture(Vec2Int) override { return _textures++; }
    void Upload(int, Vec2Int, const Bitmap&) override {}
    void DropTextures() override {}

private:
    int _textures = 0;
};

class NearWindowsTest : public GameTest {
protected:
    // A frame of play, drawn.
    void Frame() {
        GetHost().Step();
        _builder.Build({540, 960});
    }

    BlankDevice Device;
    Atlas Pictures{Device, Atlas::Pace::AllAtOnce};

private:
    FrameBuilder _builder{Pictures};
};

} // namespace

// Nothing is built while a window covers the inn. Once it is idle, the windows that its buttons
// open are built closed and their pictures rasterised in the background, and a window opening
// takes its pictures from there. Then nothing more is asked for.
TEST_F(NearWindowsTest, TheWindowsOneTapFromTheInnAreBuiltWhileItIsIdle) {
    StartGame();
    PopupManager& windows = *PopupManager::Instance();
    windows.ShowPopup(PopupType::ShopWindow);
    Frame();
    const int before = windows.NearPopupsPrepared();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(windows.NearPopupsPrepared(), before);
    windows.HidePopupByType(PopupType::ShopWindow);
    // The six that the scene lists.
    for (int i = 0; i < 300 && windows.NearPopupsPrepared() < 6; ++i) Frame();
    EXPECT_EQ(windows.NearPopupsPrepared(), 6);
    Frame();
    EXPECT_FALSE(HasPicturesWhenIdle());

    Pictures.WaitForLater();
    const int waiting = Pictures.LaterCount();
    EXPECT_GT(waiting, 0);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(HasPicturesWhenIdle());
    EXPECT_EQ(Pictures.LaterCount(), waiting);

    windows.ShowPopup(PopupType::LocationsWindow);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(windows.IsPopupShowed(PopupType::LocationsWindow));
    EXPECT_LT(Pictures.LaterCount(), waiting);
}

// The shop built while idle holds its gem packs before it first opens, and its opening shows those
// very widgets rather than making new ones.
TEST_F(NearWindowsTest, TheShopBuiltWhileIdleHoldsItsOffersBeforeItOpens) {
    StartGame();
    PopupManager& windows = *PopupManager::Instance();
    for (int i = 0; i < 300 && windows.NearPopupsPrepared() < 6; ++i) Frame();
    ASSERT_EQ(windows.NearPopupsPrepared(), 6);
    const int gemPacks = Get::ViewVars()
                             .IapItems.Value()
                             .Where([](const Shared<IAPItemInfo>& item) {
                                 return item->GetBundleType() == BundleType::Gem;
                             })
                             .Count();
    ASSERT_GT(gemPacks, 0);
    Node& shop = windows.GetPopupByType(PopupType::ShopWindow)->Root();
    const List<Handle<ShopIAPCurrencyWidget>> built =
        shop.GetComponentsBelow<ShopIAPCurrencyWidget>(Inactive::Include);
    EXPECT_EQ(built.Count(), gemPacks);

    windows.ShowPopup(PopupType::ShopWindow);
    Frame();
    EXPECT_EQ(shop.GetComponentsBelow<ShopIAPCurrencyWidget>(), built);
}

} // namespace Testing
