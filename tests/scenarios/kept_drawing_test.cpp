#include "engine/drawing/frame_builder.h"
#include "engine/widgets/controls/scroll_view.h"
#include "shop/window/shop_window.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"

#include <cstring>
#include <optional>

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

    // Starts the inn past its tutorial, with the builder under test and one that makes the world
    // anew, both on one atlas; with `walksAnew`, that one also makes every graphic's triangles
    // anew and reads every node anew.
    void StartWithBuilders(bool walksAnew);
    // Builds a frame with the builder under test and counts it; every so many frames, builds the
    // same with the fresh one and counts it where the two differ. False, so that play runs on.
    bool Compare(int comparedEvery = 1);

    // Plays the inn as guests arrive and leave, buildings open and are upgraded, the day turns to
    // night and back, and the player travels to the second inn and home again; every so many
    // frames the list must be the one that a builder placing every sprite anew gives.
    void PlayTheWorld(int comparedEvery);

    // The builders go before the game does, as they read its nodes.
    void TearDown() override {
        _fresh.reset();
        _kept.reset();
        _atlas.reset();
        GameTest::TearDown();
    }

    std::optional<Atlas> _atlas;
    std::optional<FrameBuilder> _kept, _fresh;
    int _frames = 0, _differing = 0;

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

void KeptDrawingTest::StartWithBuilders(bool walksAnew) {
    StartGame();
    Play("skip-tutorial");
    _atlas.emplace(*this, Atlas::Pace::AllAtOnce);
    _kept.emplace(*_atlas);
    _fresh.emplace(*_atlas);
    _fresh->SetKeepsWorld(false);
    if (!walksAnew) return;
    _fresh->SetReusesMeshes(false);
    _fresh->SetKeepsWalks(false);
}

bool KeptDrawingTest::Compare(int comparedEvery) {
    const DrawList& list = _kept->Build({540, 960});
    if (++_frames % comparedEvery == 0 && !AreSame(list, _fresh->Build({540, 960}))) ++_differing;
    return false;
}

// Every frame of play in the inn, with a window opened and closed, gives the list, byte for byte,
// that a builder which makes every graphic's triangles anew, and reads every node anew, gives.
TEST_F(KeptDrawingTest, TheInnDrawsAsWhenEveryGraphicIsMadeAnew) {
    StartWithBuilders(true);
    const auto compare = [this] { return Compare(); };
    (void)RunUntil(compare, 10);
    Play("tap SettingsButton \n until-window SettingsWindow");
    (void)RunUntil(compare, 3);
    Play("back");
    (void)RunUntil(compare, 5);
    EXPECT_GT(_frames, 500);
    EXPECT_EQ(_differing, 0);
}

// The same in the shop, as it opens, while its list scrolls down and back, while the language
// changes, and as it closes and another window opens over the inn.
TEST_F(KeptDrawingTest, TheShopDrawsAsWhenEverythingIsMadeAnew) {
    StartWithBuilders(true);
    const auto compare = [this] { return Compare(); };
    (void)RunUntil(compare, 1);
    PopupManager::Instance()->ShowPopup(PopupType::ShopWindow);
    (void)RunUntil(compare, 3);
    const auto shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    ASSERT_TRUE(shop);
    const Handle<ScrollView> list = shop->GetNode().GetComponentBelow<ScrollView>();
    ASSERT_TRUE(list);
    const float top = list->VerticalPosition();
    for (const float step : {0.02f, -0.02f}) {
        if (step < 0) EXPECT_LT(list->VerticalPosition(), top - 0.3f);
        (void)RunUntil(
            [&] {
                list->SetVerticalPosition(Clamp01(list->VerticalPosition() - step));
                return compare();
            },
            1);
    }
    // Every text changes length at once, and with it where all after it lie in the list.
    for (const LanguageCode language : {LanguageCode::RU, LanguageCode::EN}) {
        ASSERT_TRUE(Lang::SwitchLanguage(language));
        (void)RunUntil(compare, 1);
    }
    PopupManager::Instance()->HidePopupByType(PopupType::ShopWindow);
    (void)RunUntil(compare, 2);
    Play("tap SettingsButton");
    (void)RunUntil(compare, 2);
    Play("back");
    (void)RunUntil(compare, 2);
    EXPECT_GT(_frames, 300);
    EXPECT_EQ(_differing, 0);
}

// Once the shop stands open and still, its frames neither walk a canvas nor add anything: each
// gives the last list again, as it was, and that list is the one that a builder which makes
// everything anew makes. The HUD under it pulses and turns its carousels, and the inn plays on,
// which changes nothing in what the shop's paper and all after it add; only the frames that walk
// what the paper hides, one in many, walk that HUD and the world, and the one after them adds
// what the shop's canvases kept.
TEST_F(KeptDrawingTest, TheStillShopIsNotWalkedAgain) {
    StartWithBuilders(true);
    PopupManager::Instance()->ShowPopup(PopupType::ShopWindow);
    (void)RunUntil([this] { return Compare(); }, 3);
    const int opened = _frames;
    int kept = 0;
    (void)RunUntil(
        [&] {
            Compare();
            const FrameBuilder::CanvasCounts& counts = _kept->LastCanvasCounts();
            if (_kept->IsLastListKept() && counts.Walked == 0 && counts.Kept == 0) ++kept;
            return false;
        },
        2);
    const int still = _frames - opened;
    EXPECT_GT(still, 50);
    EXPECT_GE(kept, still * 9 / 10);
    EXPECT_EQ(_differing, 0);
}

// The world's sprites, kept from the last list and left out where they cannot show, draw as when
// every one is placed anew: as guests arrive and leave, buildings open and are upgraded, the day
// turns to night and back, and the player travels to the second inn and home again.
TEST_F(KeptDrawingTest, TheWorldDrawsAsWhenEverySpriteIsPlacedAnew) { PlayTheWorld(1); }

// The stage holds the world's still sprites while its view stays the same, which that of a
// builder culling nothing is not: compared only every few frames, the lists between hold them,
// and each compared list is still the one that asking every sprite again gives.
TEST_F(KeptDrawingTest, TheWorldsStillSpritesDrawAsWhenAskedAgain) { PlayTheWorld(6); }

void KeptDrawingTest::PlayTheWorld(int comparedEvery) {
    StartWithBuilders(false);
    const auto compare = [this, comparedEvery] { return Compare(comparedEvery); };
    (void)RunUntil(compare, 6);

    GameState::Hold(CurrencyType::Soft, 1e9f);
    std::vector<std::function<void()>> purchases;
    for (const Shared<Building>& building : Get::Service<BuildingsSystem>()->Buildings()) {
        if (!building->IsOpen()) {
            purchases.emplace_back([id = building->EconomyId()] {
                ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = id});
            });
            continue;
        }
        for (const auto& [upgrade, level] : building->Upgrades()) {
            if (!building->CanUpgrade(upgrade)) continue;
            purchases.emplace_back([id = building->BuildingId(), upgrade] {
                ViewEventBus::Publish(
                    EventRequestTryingBuildingUpgrade{.BuildingId = id, .UpgradeId = upgrade});
            });
        }
    }
    EXPECT_FALSE(purchases.empty());
    for (const auto& purchase : purchases) {
        purchase();
        (void)RunUntil(compare, 0.5f);
    }
    JumpTo(22);
    (void)RunUntil(compare, 3);
    JumpTo(9);
    (void)RunUntil(compare, 2);
    TravelTo("Location1");
    (void)RunUntil(compare, 3);
    TravelTo("Location0");
    (void)RunUntil(compare, 3);
    EXPECT_GT(_frames, 800);
    EXPECT_EQ(_differing, 0);
}

} // namespace Testing
