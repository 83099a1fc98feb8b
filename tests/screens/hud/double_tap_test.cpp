#include "engine/widgets/input/screen.h"
#include "engine/widgets/input/tap_guard.h"
#include "engine/widgets/rect_transform.h"
#include "screens/screen_test.h"
#include "state/wallet/currency_system.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

// A finger that taps twice in a row: the second tap comes this long after the first has ended,
// well within a double tap.
constexpr float SecondTapAfter = 0.1f;

class DoubleTapTest : public ScreenTest {
protected:
    DoubleTapTest() { StartGame(); }

    // Where the drive's `tap` would touch a button of the window.
    static std::string PointOf(std::string_view button, PopupType window = PopupType::IngameHud) {
        const Vec2 middle =
            Screen::ToDisplay(RectTransform::Of(*PartOf(window, button)).ScreenRect().Center());
        return Format("{0} {1}", middle.x, middle.y);
    }
    // The windows over the inn.
    static List<std::string> OpenWindows() {
        List<std::string> open;
        for (const PopupType type : ValuesOf<PopupType>())
            if (GameState::IsShown(type) && !PopupManager::OverTheScreen().Contains(type))
                open.Add(NameOf(type));
        return open;
    }
};

// Under the management button lies the Buy button of a building that costs far more than a new
// player has: but with the coins at hand, a second tap there would buy it at once.
TEST_F(DoubleTapTest, ADoubleTapOnManageOpensTheListAndBuysNothing) {
    GameState::Hold(CurrencyType::Soft, 1000000);
    const std::string manage = PointOf("ManagementButton");
    Play(Format("tap {0} \n wait {1} \n tap {0} \n wait 2", manage, SecondTapAfter));
    EXPECT_EQ(GameState::Held(CurrencyType::Soft), 1000000);
    EXPECT_EQ(OpenWindows(), List<std::string>{"ManagementWindow"});

    // A tap that the player means, once the window is seen, presses what it lands on.
    Play(Format("tap {0} \n wait 2", manage));
    EXPECT_LT(GameState::Held(CurrencyType::Soft), 1000000);
}

// Every window that the player opens with a tap ignores what lands on it within a double tap's
// interval, and takes a tap once the interval has passed: the tap that opened it is over by then.
TEST_F(DoubleTapTest, AWindowOpenedByATapTakesTapsOnceADoubleTapsIntervalHasPassed) {
    GameState::Hold(CurrencyType::Soft, 0);
    struct Opening {
        const char* Steps;
        PopupType Window;
    };
    const Opening openings[] = {
        {"tap ManagementButton", PopupType::ManagementWindow},
        {"tap ShopButton", PopupType::ShopWindow},
        {"tap QuestButton", PopupType::QuestLogWindow},
        {"tap SettingsButton", PopupType::SettingsWindow},
        {"tap CardsButton", PopupType::CardsCollectionWindow},
        {"tap LocationsButton", PopupType::LocationsWindow},
        {"tap VipButton", PopupType::VipCampaignWindow},
        {"tap InventoryButton", PopupType::InventoryWindow},
        // From within a window: a purchase that the coins do not reach, and a chest of the shop.
        {"tap ManagementButton \n until-window ManagementWindow \n tap RoomItems/Buy",
         PopupType::NotEnoughCoinsPopup},
        {"tap ShopButton \n until-window ShopWindow \n tap MenuGems \n wait 2 \n tap Chests/Price",
         PopupType::CardChestWindow},
    };
    for (const auto& [steps, window] : openings) {
        SCOPED_TRACE(steps);
        Play(steps);
        ASSERT_TRUE(GameState::IsShown(window));
        EXPECT_FALSE(GameState::TakesTaps(window));
        RunFor(TapGuard::DoubleTapSeconds - SecondTapAfter);
        EXPECT_FALSE(GameState::TakesTaps(window)) << "within the interval";
        RunFor(SecondTapAfter);
        EXPECT_TRUE(GameState::TakesTaps(window));
        ASSERT_TRUE(RunUntil(OnlyTheHudShows, 5));
        RunFor(1);
    }
}

// A double tap on a window's close button closes it, and its second tap presses nothing that the
// window uncovered: under several of them lies the HUD's energy counter, which would send the
// camera to the windmill and open it.
TEST_F(DoubleTapTest, ADoubleTapThatClosesAWindowPressesNothingUnderIt) {
    struct Closing {
        const char* Opener;
        PopupType Window;
    };
    const Closing closings[] = {
        {"ShopButton", PopupType::ShopWindow},
        {"ManagementButton", PopupType::ManagementWindow},
        {"CardsButton", PopupType::CardsCollectionWindow},
        {"SettingsButton", PopupType::SettingsWindow},
        {"LocationsButton", PopupType::LocationsWindow},
        {"InventoryButton", PopupType::InventoryWindow},
        {"VipButton", PopupType::VipCampaignWindow},
    };
    for (const auto& [opener, window] : closings) {
        SCOPED_TRACE(opener);
        Play(Format("tap {0} \n until-window {1}", opener, window));
        const std::string close = PointOf("Close", window);
        Play(Format("tap {0} \n wait {1} \n tap {0} \n wait 2", close, SecondTapAfter));
        EXPECT_EQ(OpenWindows(), List<std::string>{});
        ASSERT_TRUE(RunUntil(OnlyTheHudShows, 5));
        RunFor(1);
    }

    // A tap that the player means, once the window has gone, presses what it lands on.
    Play("tap ShopButton \n until-window ShopWindow");
    const std::string close = PointOf("Close", PopupType::ShopWindow);
    Play(Format("tap {0} \n wait {1} \n tap {0} \n wait 2", close, TapGuard::DoubleTapSeconds));
    EXPECT_EQ(OpenWindows(), List<std::string>{"EnergyBuildingMenu"});
}

} // namespace
} // namespace Testing
