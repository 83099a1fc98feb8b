#include "engine/drawing/frame_builder.h"
#include "engine/drawing/pictures_ahead.h"
#include "host/headless/headless_host.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "shop/widgets/shop_item_widgets.h"
#include "support/game_test.h"
#include "ui/localization/localized_text.h"
#include "ui/windows/popup_manager.h"

#include <mutex>
#include <set>

namespace Testing {
namespace {

// Pictures of the size asked for, blank.
class BlankDevice : public IRasterDevice {
public:
    Bitmap RenderSvg(const std::string&, int width) override { return Bitmap(width, 1); }
    Bitmap RenderEmoji(const std::string&, int side) override { return Bitmap(side, side); }
    GlyphBitmap RenderGlyph(const GlyphShape& glyph) override {
        const std::scoped_lock lock(_mutex);
        _glyphs.insert(glyph.Code);
        return GlyphBitmap{Bitmap(glyph.Size, glyph.Size), {}};
    }
    // The characters of the glyphs rendered since the last call, on any thread.
    std::set<char32_t> TakeGlyphs() {
        const std::scoped_lock lock(_mutex);
        return std::exchange(_glyphs, {});
    }
    bool IsEmoji(char32_t) override { return false; }
    int CreateTexture(Vec2Int) override { return _textures++; }
    void Upload(int, Vec2Int, const Bitmap&) override {}
    void DropTextures() override {}

private:
    int _textures = 0;
    std::mutex _mutex;
    std::set<char32_t> _glyphs;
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

// The labels of a window built closed hold their texts before it first shows, so their glyphs are
// rasterised in the background with its pictures: the frame that opens it draws none of the
// characters that only those labels show.
TEST_F(NearWindowsTest, AWindowBuiltWhileIdleHasItsLabelsGlyphsBeforeItOpens) {
    StartGame();
    PopupManager& windows = *PopupManager::Instance();
    for (int i = 0; i < 300 && windows.NearPopupsPrepared() < 6; ++i) Frame();
    ASSERT_EQ(windows.NearPopupsPrepared(), 6);
    Frame();
    Pictures.WaitForLater();

    for (const PopupType type : {PopupType::SettingsWindow, PopupType::LocationsWindow}) {
        Node& window = windows.GetPopupByType(type)->Root();
        std::set<const Engine::Text*> keyed;
        for (const Handle<LocalizedText>& label :
             window.GetComponentsBelow<LocalizedText>(Inactive::Include)) {
            if (label->Key().empty()) continue;
            EXPECT_EQ(label->Text->GetText(), Lang::Get(label->Key(), label->Sheet()))
                << NameOf(type) << ": " << label->Key();
            keyed.insert(label->Text.Get());
        }
        Device.TakeGlyphs();
        windows.ShowPopup(type);
        Frame();
        ASSERT_TRUE(windows.IsPopupShowed(type));
        std::u32string labels;
        for (const Engine::Text* label : keyed) labels += ToUtf32(label->GetText());
        // What the window's other labels show once it is open may be new to the atlas.
        for (const Handle<Engine::Text>& text : window.GetComponentsBelow<Engine::Text>()) {
            if (keyed.contains(text.Get())) continue;
            for (const char32_t code : ToUtf32(text->GetText())) std::erase(labels, code);
        }
        ASSERT_FALSE(labels.empty()) << NameOf(type);
        std::u32string drawnByTheFrame;
        for (const char32_t code : Device.TakeGlyphs()) {
            if (labels.find(code) != std::u32string::npos) drawnByTheFrame += code;
        }
        EXPECT_EQ(ToUtf8(drawnByTheFrame), "") << NameOf(type);
        windows.HidePopupByType(type);
        for (int i = 0; i < 60; ++i) Frame();
    }
}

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

// Once the near windows are built, the templates of the menus that a tap on a building opens are
// loaded, one a frame: a menu's first opening then reads nothing from its files (the template
// names no text or picture again), it only clones what was loaded.
TEST_F(NearWindowsTest, TheMenusOfTheInnsBuildingsAreLoadedWhileItIsIdle) {
    StartGame();
    PopupManager& windows = *PopupManager::Instance();
    const PopupType menus[] = {PopupType::RoomBuildingMenu,       PopupType::ServiceBuildingMenu,
                               PopupType::ProductionBuildingMenu, PopupType::StorageBuildingMenu,
                               PopupType::EnergyBuildingMenu,     PopupType::ParkingBuildingMenu};
    for (int i = 0; i < 600 && windows.NearTemplatesLoaded() < std::ssize(menus); ++i) Frame();
    EXPECT_EQ(windows.NearPopupsPrepared(), 6);
    EXPECT_EQ(windows.NearTemplatesLoaded(), std::ssize(menus));

    List<std::string> read;
    const struct Unhook {
        ~Unhook() { Resources().OnMention = nullptr; }
    } unhook;
    Resources().OnMention = [&](std::string_view, const std::string& name, const std::string&) {
        read.Add(name);
    };
    for (const PopupType menu : menus) {
        read.Clear();
        EXPECT_TRUE(windows.GetPopupByType(menu)) << NameOf(menu);
        EXPECT_EQ(Join(read, ", "), "") << NameOf(menu) << " was read from its files";
    }
}

} // namespace Testing
