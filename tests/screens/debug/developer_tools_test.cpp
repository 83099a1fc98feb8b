/*
 * Checks the developer menu, its bars and the cheat buttons of a building menu by what they change
 * in the save, the clock, the language and the published events. Most tests share one fixture that
 * starts a game first; they then work the screen with scripted taps or call a button's handler
 * directly. A test that uses the menu has to open it beforehand, because the helpers fetch the
 * menu's window and use it at once. The cost sum alone needs no game and works on an economy built
 * by hand.
 */
#include "engine/base/clock.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_field.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_service.h"
#include "screens/debug/debug_bars.h"
#include "screens/debug/debug_menu.h"
#include "screens/debug/developer_tools.h"
#include "screens/screen_test.h"
#include "screens/windows/settings/settings_window.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/player_progress_data.h"
#include "ui/localization/lang.h"
#include "world/clock/game_time_service.h"
#include "world/model/building_economy.h"

namespace Testing {
namespace {

constexpr PopupType Menu = PopupType::DebugMenu;

class DeveloperTools : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartGame();
        RunFor(1);
    }
    void TearDown() override {
        // The time scale is global, so a test that ends sped up, or fails before its second press,
        // would otherwise hand its speed to the next one. TearDown runs after a failed assertion
        // too.
        Clock::SetTimeScale(1);
        ScreenTest::TearDown();
    }

    static DebugMenu& TheMenu() { return *WindowOf<DebugMenu>(Menu); }
    void OpenMenu() { Open(Menu); }
    // Types into a field of the menu and presses the button beside it.
    void Enter(std::string_view field, std::string_view text, std::string_view button) {
        // The text is set on the field directly, replacing what an earlier call left there; only
        // the button gets a real tap.
        WindowOf<DebugMenu>(Menu)->Root().Find(field)->GetComponent<TextField>()->SetText(
            std::string(text));
        Play(Format("tap {0} \n wait 0.2", button));
    }
};

TEST_F(DeveloperTools, FiveTapsOnTheVersionRevealThePanelThatOpensTheMenu) {
    Play("tap SettingsButton \n until-window SettingsWindow");
    // Starting at 1 makes this one tap fewer than the threshold: with five needed it taps four
    // times, and the tap after the checks is the fifth.
    for (int tap = 1; tap < SettingsWindow::TapsToRevealDeveloperTools; ++tap)
        Play("tap Version \n wait 0.1");
    EXPECT_FALSE(IsVisible(PopupType::SettingsWindow, "Developer"));
    // The Source qualifier is needed because the fixture bears the same name and would be found
    // first.
    EXPECT_FALSE(Source::DeveloperTools::AreShown());

    Play("tap Version \n wait 0.1");
    EXPECT_TRUE(Source::DeveloperTools::AreShown());
    Play("tap DeveloperMenu \n until-window DebugMenu");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with these words.
    EXPECT_EQ(Reading(Menu, "LocationProgress").rfind("Progress: 0.", 0), 0u);

    // The first back leaves the menu and the second the settings, so the button is looked for in a
    // freshly opened window without any new taps on the version.
    Play("back \n wait 0.5 \n back \n wait 0.5 \n tap SettingsButton \n until-window "
         "SettingsWindow");
    EXPECT_TRUE(IsVisible(PopupType::SettingsWindow, "DeveloperMenu"))
        << "revealed for the rest of the run, as the building menus' cheat buttons are";
}

TEST_F(DeveloperTools, CurrencyCommandsTakeOnlyWholeNumbers) {
    OpenMenu();
    const float coins = Coins();
    Enter("Coins", "500", "AddCoins");
    EXPECT_EQ(Coins(), coins + 500);
    // Text that merely starts with a number must be refused whole: "12a" may not add 12, nor "1.5"
    // add 1. The balance is compared with the same sum each time, so any coin that slips through
    // shows.
    for (const char* text : {"", "12a", "1.5", " 7"}) {
        Enter("Coins", text, "AddCoins");
        EXPECT_EQ(Coins(), coins + 500) << '"' << text << '"';
    }
    Enter("Gems", "30", "AddGems");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 30);
}

TEST_F(DeveloperTools, TheSameSpeedTwiceReturnsToNormal) {
    OpenMenu();
    Enter("Speed", "4", "SpeedUp");
    EXPECT_EQ(Clock::TimeScale(), 4);
    // The second press has to switch back to 1, not keep 4 or multiply it to 16.
    Enter("Speed", "4", "SpeedUp");
    EXPECT_EQ(Clock::TimeScale(), 1);
}

TEST_F(DeveloperTools, SkippingTimeMovesTheLastPlayBackAndShortensTheCampaign) {
    OpenMenu();
    GameState::Progress().VipCampaignLeftTime = 1000;
    const int now = static_cast<int>((DateTime::UtcNow() - DateTime::UnixEpoch()).TotalSeconds());

    // Zero minutes is the base case: the saved stamp stays at the present, give or take the two
    // seconds the test itself may use, and no offline income is offered.
    TheMenu().MinuteInputField->SetText("0");
    TheMenu().Btn_SkipTime();
    EXPECT_NEAR(GameState::Progress().UnixTime, now, 2);
    EXPECT_FALSE(GameState::IsShown(PopupType::OfflineIncomeWindow));

    TheMenu().MinuteInputField->SetText("10");
    // Ten minutes are 600 seconds, so the campaign goes from 1000 to 400; the next skip would give
    // -200 and has to stop at 0.
    TheMenu().Btn_SkipTime();
    EXPECT_EQ(GameState::Progress().VipCampaignLeftTime, 400);
    TheMenu().Btn_SkipTime();
    EXPECT_EQ(GameState::Progress().VipCampaignLeftTime, 0) << "never below nothing";
}

TEST_F(DeveloperTools, SkippingTheNightDuringTheDayChangesNothing) {
    JumpTo(12);
    const TimeSpan before = Get::Service<GameTimeService>()->GameTime();
    OpenMenu();
    TheMenu().Btn_SkipNight();
    // The clock runs on while the menu opens, so the times can't be compared for equality. A jump
    // from noon to the next morning would exceed this hour many times over.
    EXPECT_LT((Get::Service<GameTimeService>()->GameTime() - before).TotalSeconds(), 3600);
}

TEST_F(DeveloperTools, TheManagersAndPurchasesCanBeForgotten) {
    // Managers are kept both in the progress and in the installation, so both are filled first;
    // otherwise the checks for emptiness would pass without anything being cleared.
    GameState::Progress().SpecialOffers->Managers.Add(ManagerOfferType{});
    GameState::Progress().SpecialOffers->AdsOff = true;
    GameState::Installation().Managers.Add(ManagerOfferType{});
    GameState::Installation().IapPurchaseData.Set("gems_small", 2);
    OpenMenu();
    TheMenu().Btn_DisableManagers();
    TheMenu().Btn_CleanIapHistory();
    EXPECT_TRUE(GameState::Progress().SpecialOffers->Managers.IsEmpty());
    EXPECT_FALSE(GameState::Progress().SpecialOffers->AdsOff);
    EXPECT_TRUE(GameState::Installation().Managers.IsEmpty());
    EXPECT_TRUE(GameState::Installation().IapPurchaseData.IsEmpty());
}

TEST_F(DeveloperTools, ThePassClaimAsksForEveryLevel) {
    // Recording has to begin before the press, or the claims would go by unseen.
    const auto claims = RecordOnView<EventClaimGamePassReward>();
    OpenMenu();
    TheMenu().Btn_CollectAllHartholdPass();
    const int levels = Get::Service<GamePassService>()
                           ->GetViewOrigin(GamePassType::AllHartholdPass)
                           ->GamePassRewardOrigins.Count();
    // Without this a pass with no levels would meet the remaining checks, and the count check
    // after it keeps the loop's indexing within the list.
    ASSERT_GT(levels, 0);
    ASSERT_EQ(claims->Count(), levels);
    for (int index = 0; index < levels; ++index) EXPECT_EQ((*claims)[index].Index, index);
}

TEST_F(DeveloperTools, TheLanguageBarStepsThroughTheLanguages) {
    const Handle<DebugLanguageBar> bar = DebugLanguageBar::Instance();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->Content->IsActiveSelf()) << "hidden at the start";
    OpenMenu();
    TheMenu().Btn_SwitchLanguage();
    RunFor(0.2f);
    EXPECT_TRUE(bar->Content->IsActiveSelf());

    const LanguageCode first = Lang::CurrLanguage();
    Play("tap DeveloperBars/Next \n wait 0.2");
    EXPECT_NE(Lang::CurrLanguage(), first);
    EXPECT_EQ(bar->Title->GetText(), NameOf(Lang::CurrLanguage()));
    Play("tap DeveloperBars/Prev \n wait 0.2");
    EXPECT_EQ(Lang::CurrLanguage(), first);
}

TEST_F(DeveloperTools, TheTutorialLogTellsEachStep) {
    const Handle<DebugTutorialWidget> log = DebugTutorialWidget::Instance();
    ASSERT_TRUE(log);
    // Both lines go in before the log is switched, and should appear in order of arrival with no
    // line break after the last.
    log->AddTutorialDebug("first");
    log->AddTutorialDebug("second");
    log->SwitchState();
    EXPECT_TRUE(log->GetNode().Find("Content")->IsActiveInHierarchy());
    EXPECT_EQ(log->GetNode().Find("Content/Log")->GetComponent<Text>()->GetText(), "first\nsecond");
}

// Buying a room costs its price; each upgrade level above the start costs once a room, and the
// levels paid in gems are left out.
TEST(DeveloperMenuCost, AddsWhatTheCoinsBuy) {
    const auto upgrade = Make<BuildingUpgradeEconomy>();
    // Starting at level 1 leaves out the first entry, 5, and the gem level's 999 is skipped, so
    // one full set of upgrades costs 10 + 20 = 30 coins.
    upgrade->StartLevel = 1;
    upgrade->Levels = {{.PurchasePrice = 5},
                       {.PurchasePrice = 10},
                       {.PurchasePrice = 20},
                       {.PurchasePrice = 999, .HardCurrency = true}};
    LocationEconomy economy;
    const auto rooms = Make<RoomBuildingEconomy>();
    rooms->PurchasePrices = {100, 200};
    rooms->Upgrades = {upgrade};
    const auto kitchen = Make<ServiceBuildingEconomy>();
    kitchen->PurchasePrice = 50;
    kitchen->Upgrades = {upgrade};
    const auto parking = Make<ParkingBuildingEconomy>();
    parking->Upgrades = {upgrade};
    economy.Rooms = {rooms};
    economy.Services = {kitchen};
    economy.Parking = {parking};
    // Two rooms cost 100 + 200 and 30 of upgrades each, the kitchen 50 + 30, and the parking,
    // given no price here, only its 30: 470 in all.
    EXPECT_EQ(DebugMenu::LocationCost(economy), 300 + 30 * 2 + 50 + 30 + 30);
}

TEST_F(DeveloperTools, TheBuildingMenuCarriesTheCheatsOnceTheToolsShow) {
    Play("tap Room1 \n until-window RoomBuildingMenu \n wait 0.5");
    // This test and the one that taps the version both expect hidden tools at the start and leave
    // them shown, so that state must not carry over between tests.
    EXPECT_FALSE(IsVisible(PopupType::RoomBuildingMenu, "Cheats"));
    Play("back \n wait 0.5");

    Source::DeveloperTools::Show();
    const auto room = BuildingNamed("Room1");
    // Held by value, since the levels from before the presses are what the later ones are measured
    // against.
    const Map<std::string, int> before = room->Upgrades();
    Play("tap Room1 \n until-window RoomBuildingMenu \n wait 0.5 \n tap Cheats/Hide \n wait 0.1");
    const Handle<Node> cheats = PartOf(PopupType::RoomBuildingMenu, "Cheats");
    EXPECT_EQ(cheats->GetComponent<AlphaGroup>()->Alpha(), 0);

    // The drive taps only what can be seen, so the faded button is pressed directly.
    cheats->Find("All")->GetComponent<Button>()->Click();
    for (const auto& [upgrade, level] : before)
        EXPECT_EQ(room->GetUpgradeLevel(upgrade),
                  std::min(level + 1, room->GetUpgradeMaxLevel(upgrade)))
            << upgrade << ": one level, even while faded";
    cheats->Find("Max")->GetComponent<Button>()->Click();
    for (const auto& [upgrade, level] : before)
        EXPECT_EQ(room->GetUpgradeLevel(upgrade), room->GetUpgradeMaxLevel(upgrade)) << upgrade;
}

} // namespace
} // namespace Testing
