/*
 * Plays the building menus in the running game and checks what they show, buy and leave behind. A
 * test opens a menu with a scripted tap or by publishing a view event, then reads the window's
 * texts, the shared view variables and the camera's state. Many tests first edit a building's view
 * origin in place, which is what the menu reads, so a case can be set up without playing up to it.
 * Such edits mostly come before the menu opens; those made while it is open check that it follows
 * them, or that it has let go of a building it no longer shows.
 */
#include "core/text/string_utils.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/camera/game_camera.h"
#include "presentation/input/input_service.h"
#include "presentation/menus/building_menus.h"
#include "presentation/menus/building_selection_service.h"
#include "presentation/model/hint_click_element_type.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/screen_test.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "world/model/events/building_events.h"

namespace Testing {
namespace {

constexpr PopupType RoomMenu = PopupType::RoomBuildingMenu;
constexpr PopupType ServiceMenu = PopupType::ServiceBuildingMenu;

// Compares characters directly because the text may be in any language: bytes of a multibyte
// letter can be negative as char, which std::isdigit must not be given. Separators and signs do
// not count, so "2,000,000 +1,200,000" gives 14.
int CountDigits(const std::string& text) {
    return static_cast<int>(
        std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; }));
}

class BuildingMenus : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartGame();
        RunFor(1);
    }

    static Handle<BuildingView> ViewOf(const std::string& id) {
        return Get::ViewVars().BuildingViews.At(id);
    }
    static BuildingViewOrigin& OriginOf(const std::string& id) { return *ViewOf(id)->Origin(); }
    static int BedLevel() { return OriginOf("Room1").Upgrades.At("Bed"); }

    // The time run after publishing lets the window open or close before the test reads it. It
    // also gives weight to checks that nothing opened.
    template <class E> void Request(const E& e) {
        ViewEventBus::Publish(e);
        RunFor(0.6f);
    }
    // Gives no tap position, so the menu itself chooses which upgrade to start on.
    void Select(const std::string& id) {
        Request(EventBuildingViewSelection{.View = ViewOf(id), .ForceCamera = true});
    }
    // Only in what the menu reads.
    static void ShowAsComplete(const std::string& building, const std::string& upgrade) {
        // Levels count from one, so the number of levels is itself the last level, and not one
        // past it.
        OriginOf(building).Upgrades.Set(upgrade,
                                        OriginOf(building).UpgradeLevels.At(upgrade).Count());
    }
};

TEST_F(BuildingMenus, ATapOpensTheMenuAndTheButtonBuysOneLevel) {
    SetCoins(1000);
    // Read before buying: the cost for level 1 is the price of going from level 1 to 2, and the
    // same call for the new level would give the next price.
    const int price = OriginOf("Room1").GetBuildingUpgradeCostForLevel("Bed", 1);
    Play("tap Room1 \n until-window RoomBuildingMenu \n wait 0.5");
    EXPECT_EQ(Reading(RoomMenu, "Title"), "Daisy Room");
    EXPECT_EQ(Get::ViewVars().SelectedUpgradeView.Value()->Id, "Bed");
    EXPECT_EQ(GameCamera::Instance()->State(), GameCameraState::BuildingView);
    EXPECT_FALSE(IsVisible(RoomMenu, "ToTheTop"));
    // Kept to show later that the purchase refreshed the open menu, since the text must differ
    // afterwards without reopening it.
    const std::string income = Reading(RoomMenu, "Income");

    const float before = Coins();
    Play("tap Purchase");
    EXPECT_EQ(BedLevel(), 2);
    EXPECT_FLOAT_EQ(Coins(), before - static_cast<float>(price));
    EXPECT_EQ(Reading(RoomMenu, "UpgradeLevel"), "Level|2");
    EXPECT_NE(Reading(RoomMenu, "Income"), income);
    EXPECT_THAT(Reading(RoomMenu, "UpgradeStats"), testing::HasSubstr("+"));

    Play("tap Upgrades/Rug");
    EXPECT_EQ(Reading(RoomMenu, "Purchase/Verb"), "Buy");

    // The banner of the quest that the upgrade completed takes the back key while it shows.
    Play("wait 5 \n back \n wait 1");
    EXPECT_FALSE(GameState::IsShown(RoomMenu));
    // Closing must undo what opening set up, so the selection is empty again and the camera is
    // back in its default state.
    EXPECT_FALSE(Get::ViewVars().SelectedUpgradeView.Value());
    EXPECT_EQ(GameCamera::Instance()->State(), GameCameraState::Default);
}

TEST_F(BuildingMenus, HoldingRepeatsAfterHalfASecondAndTheReleaseAddsNothing) {
    // Ample coins keep each request a real purchase; running short would turn the button into an
    // offer of the exchange.
    SetCoins(1e6f);
    Select("Room1");
    const auto requests = RecordOnView<EventRequestTryingBuildingUpgrade>();
    // The holds lie on both sides of the repeat: 0.3 and 0.52 seconds end with one request, 0.6
    // with two. If the release sent a request of its own, the 0.52 hold would already count two.
    // The recorder is shared by the rounds, so it is cleared first, and the wait after each hold
    // catches a late request.
    for (const auto& [seconds, expected] : {std::pair{0.3f, 1}, {0.52f, 1}, {0.6f, 2}}) {
        requests->Clear();
        Play(Format("hold Purchase {0} \n wait 0.5", seconds));
        EXPECT_EQ(requests->Count(), expected) << seconds;
    }
}

TEST_F(BuildingMenus, ShortOfCoinsTheButtonOffersTheExchange) {
    SetCoins(0);
    Select("Room1");
    Play("tap Purchase");
    EXPECT_EQ(BedLevel(), 1);
    EXPECT_TRUE(GameState::IsShown(PopupType::NotEnoughCoinsPopup));
}

TEST_F(BuildingMenus, AfterPrestigeTheToggleBuysEveryLevelAtOnce) {
    GameState::Progress().PrestigeLevel = 1;
    SetCoins(1e6f);
    Select("Room1");
    // Taken while the bed is still at level 1, as the sum of all the steps from there to the last
    // level. After the purchase there would be nothing left to add up.
    const int total = OriginOf("Room1").GetBuildingUpgradeCumulativeCostToMaxLevel("Bed", 1);
    Play("tap MaxUpgrade");
    // Only the end of the text is compared, so anything the label puts before the number is left
    // open.
    EXPECT_THAT(Reading(RoomMenu, "Price"),
                testing::EndsWith(StringUtils::GetNumberWithCommas(total)));

    Play("tap Purchase");
    EXPECT_TRUE(OriginOf("Room1").IsUpgradeMaxLevel("Bed"));
    EXPECT_FALSE(IsVisible(RoomMenu, "Purchase"));

    // With the bed at its last level, the button for buying gives way to one that leads on to
    // another upgrade.
    Play("tap Offer/Next");
    EXPECT_EQ(Reading(RoomMenu, "UpgradeName"), "Rug") << "the cheapest of the others";
}

// The last inn's upgrades earn seven digits a day, which the selected upgrade's stat writes at the
// small size or above in every language, over two lines where one is too narrow: "Coins a day
// 2,000,000 +1,200,000" drew at 25, and "Monety dziennie" at 21.5.
TEST_F(BuildingMenus, ALateUpgradesStatIsWrittenAtTheSmallSizeInEveryLanguage) {
    TravelTo("Location6");
    // A late level is needed for the long numbers; an early one would leave the text short and the
    // check without meaning.
    OriginOf("Room1").Upgrades.Set("Bed", 4);
    // Read from the theme, so the limit follows the theme if its small size is changed.
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    for (const auto& [language, locale] : DeviceLanguages) {
        PlayOnDeviceOf(language, locale);
        Select("Room1");
        RunFor(1);
        const Handle<Node> stats = PartOf(RoomMenu, "Selected/Texts/UpgradeStats");
        // Guards the test itself: two numbers of seven digits make 14. With shorter ones the size
        // checks below would pass without testing the narrow case, so the test stops here instead.
        ASSERT_GE(CountDigits(Reading(RoomMenu, "Selected/Texts/UpgradeStats")), 14)
            << NameOf(language) << ": " << Reading(RoomMenu, "Selected/Texts/UpgradeStats");
        for (const Handle<Text>& label : stats->GetComponentsBelow<Text>(Inactive::Skip)) {
            const std::string what = Format("{0}: {1}", NameOf(language), label->PlainText());
            // The hundredth forgives rounding in the measured size, not a smaller font.
            EXPECT_GE(DrawnSize(*label) + 0.01f, smallest) << what;
            EXPECT_TRUE(label->Fits()) << what;
        }
        // The menu is closed in each round so that the next selection opens it afresh in the next
        // language.
        PopupManager::Instance()->HidePopupByType(RoomMenu);
        RunFor(0.5f);
    }
    PlayOnDeviceOf(LanguageCode::EN, "en-US");
}

TEST_F(BuildingMenus, WarnsWhenTheFreeEnergyDoesNotCoverTheNextLevel) {
    Select("Reception");
    EXPECT_FALSE(IsVisible(ServiceMenu, "NoEnergy"));
    // Consumption is put 5 above the total, so the free energy is -5 and covers no level that
    // needs energy. The menu is already open, so the warning has to appear through the changed
    // value alone.
    Get::ViewVars().TotalConsumption.SetValue(Get::ViewVars().TotalEnergy + 5);
    EXPECT_TRUE(IsVisible(ServiceMenu, "NoEnergy"));
}

TEST_F(BuildingMenus, OpensOnTheFirstUnfinishedUpgradeOrElseTheNearestToTheTap) {
    // With the bed complete, the first unfinished upgrade is the wardrobe, and no tap position is
    // given that could decide otherwise.
    ShowAsComplete("Room1", "Bed");
    Select("Room1");
    EXPECT_EQ(Reading(RoomMenu, "UpgradeName"), "Wardrobe");

    for (const std::string& id : OriginOf("Room1").Upgrades.Keys()) ShowAsComplete("Room1", id);
    // Now nothing is unfinished, so the tap decides. It is placed on the armchair's own node, at
    // distance zero, so no upgrade can be nearer.
    Request(EventBuildingViewSelection{
        .View = ViewOf("Room1"),
        .ForceCamera = true,
        .TapPosition = ViewOf("Room1")->GetUpgradeView("Armchair")->GetNode().Position()});
    EXPECT_EQ(Reading(RoomMenu, "UpgradeName"), "Armchair");
    EXPECT_TRUE(IsVisible(RoomMenu, "Complete"));
    EXPECT_EQ(Reading(RoomMenu, "Progress"), "100%");
}

TEST_F(BuildingMenus, ABuildingWithOnlyPremiumLevelsShowsNoProgress) {
    // Every level of the room is made premium before the menu opens, which leaves no coin level
    // for the progress to count.
    for (const auto& levels : OriginOf("Room1").UpgradeLevels.Values()) {
        for (const auto& level : levels) level->Info.HardCurrency = true;
    }
    Select("Room1");
    // A share of no levels would be zero divided by zero; both the text and the bar must show a
    // plain zero.
    EXPECT_EQ(Reading(RoomMenu, "Progress"), "0%");
    EXPECT_EQ(PartOf(RoomMenu, "Progress/Fill")->GetComponent<Image>()->FillAmount(), 0);
}

TEST_F(BuildingMenus, APremiumUpgradeIsCompleteOnItsOwnAndACoinUpgradeOnlyWithTheOthers) {
    for (const auto& level : OriginOf("Room1").UpgradeLevels.At("Bed"))
        level->Info.HardCurrency = true;
    ShowAsComplete("Room1", "Bed");
    ShowAsComplete("Room1", "Wardrobe");
    Select("Room1");
    // The bed is premium and at its last level, so it is complete alone. The wardrobe is at its
    // last level too, but costs coins and waits for the others, so it points to the next upgrade.
    // The rug is unfinished and can be bought. In each row exactly one of the three parts shows.
    for (const auto& [upgrade, isComplete, isNext] :
         {std::tuple{"Bed", true, false}, {"Wardrobe", false, true}, {"Rug", false, false}}) {
        Play(Format("tap Upgrades/{0}", upgrade));
        EXPECT_EQ(IsVisible(RoomMenu, "Complete"), isComplete) << upgrade;
        EXPECT_EQ(IsVisible(RoomMenu, "Offer/Next"), isNext) << upgrade;
        EXPECT_EQ(IsVisible(RoomMenu, "Offer/Purchase"), !isComplete && !isNext) << upgrade;
    }
}

TEST_F(BuildingMenus, TheArrowsWalkTheOpenRoomsAndKeepTheSelectedUpgrade) {
    SetCoins(1e6f);
    // Buys a second room, because the arrows need another open one to move to.
    Request(EventRequestPurchaseBuilding{.EconomyId = "Room"});
    Select("Room1");
    Play("tap Upgrades/Rug \n tap Following \n wait 0.5");
    EXPECT_EQ(Reading(RoomMenu, "Title"), "Poppy Room");
    EXPECT_EQ(Reading(RoomMenu, "UpgradeName"), "Rug");

    const std::string income = Reading(RoomMenu, "Income");
    // The menu now shows the second room, so a change to the first must not reach it. It would if
    // the menu still listened to the room it had left.
    OriginOf("Room1").PrimaryStats.Set(BuildingPrimaryStatType::Income, 9999);
    EXPECT_EQ(Reading(RoomMenu, "Income"), income);

    // Only two rooms are open, so a second step forward has to come round to the first.
    Play("tap Following \n wait 0.5");
    EXPECT_EQ(Reading(RoomMenu, "Title"), "Daisy Room");
}

TEST_F(BuildingMenus, ATapBesideTheRoomMenuClosesItButADragDoesNot) {
    Select("Room1");
    // The drag starts at the very point that is tapped next, so the 60 pixels of movement are the
    // only difference between staying open and closing.
    Play("drag 500 600 560 600 \n wait 0.5");
    EXPECT_TRUE(GameState::IsShown(RoomMenu));
    Play("tap 500 600 \n wait 0.5");
    EXPECT_FALSE(GameState::IsShown(RoomMenu));
}

TEST_F(BuildingMenus, HiresUpToTheLimitAndDismissesDownToIt) {
    SetCoins(1e4f);
    // A reference to the live origin and not a copy, so the counts read below follow each hire and
    // dismissal.
    const auto& staff = *ViewOf("Reception")->Origin().As<ServiceBuildingViewOrigin>();
    Select("Reception");
    Play("tap EmployeesTab");
    // The reception starts with one employee, as two hires bring it to three. One is the lower
    // limit, so there is nobody to dismiss yet.
    EXPECT_FALSE(IsVisible(ServiceMenu, "Dismiss"));

    Play("tap Hire \n wait 1 \n tap Hire \n wait 1");
    EXPECT_EQ(staff.CurrentEmployees.Value(), 3);
    EXPECT_FALSE(IsVisible(ServiceMenu, "Hire"));
    // The salary shown is for all three employees, written with two decimals: at 100 each it would
    // read "300.00".
    EXPECT_EQ(Reading(ServiceMenu, "TotalSalary/Amount"),
              Format("{0}.00", ToInt(3 * staff.EmployeeSalary)));

    Play("tap Dismiss \n wait 1");
    EXPECT_EQ(staff.CurrentEmployees.Value(), 2);

    Play("tap UpgradesTab \n tap Purchase");
    EXPECT_EQ(OriginOf("Reception").Upgrades.At("Desk"), 2);
}

// The supervisors' page hides the live stats, but the tabs stay where the finger left them, so
// that a tap back on the first tab lands on it.
TEST_F(BuildingMenus, TheTabsKeepTheirPlaceOnEveryPage) {
    Select("Laundry");
    // Measures the tab anew at each call and in screen coordinates, so its places on two pages can
    // be compared.
    const auto placeOf = [](const char* tab) {
        return RectTransform::Of(*PartOf(ServiceMenu, tab)).ScreenRect();
    };
    const Rect upgrades = placeOf("UpgradesTab");
    Play("tap SupervisorsTab \n wait 0.5");
    EXPECT_FALSE(IsVisible(ServiceMenu, "Stats"));
    EXPECT_FLOAT_EQ(placeOf("UpgradesTab").y, upgrades.y);

    const Vec2 point = upgrades.Center();
    // The rectangle and the script measure height from opposite edges of the screen, so y is
    // turned round: on a screen 1920 high, 400 becomes 1520. The point was taken on the first
    // page, which proves that a finger that has not moved still hits the tab.
    Play(Format("tap {0} {1} \n wait 0.5", ToInt(point.x), ToInt(Screen::Size().y - point.y)));
    EXPECT_TRUE(WindowOf<BaseBuildingMenu>(ServiceMenu)->IsUpgradesOpened());
    EXPECT_TRUE(IsVisible(ServiceMenu, "Stats"));
}

TEST_F(BuildingMenus, TheStaffSignOpensTheStaffTabOfServicesOnly) {
    // A room has no staff page, so the request must leave its menu closed.
    Request(EventBuildingViewEmployeeSelection{.View = ViewOf("Room1")});
    EXPECT_FALSE(GameState::IsShown(RoomMenu));

    // Shown twice, because the second showing reuses what the first left behind and must still
    // start on the staff page.
    for (int showing = 0; showing < 2; ++showing) {
        Request(EventBuildingViewEmployeeSelection{.View = ViewOf("Laundry")});
        EXPECT_FALSE(WindowOf<BaseBuildingMenu>(ServiceMenu)->IsUpgradesOpened());
        EXPECT_EQ(Reading(ServiceMenu, "StaffName"), "Cleaners");
        EXPECT_FALSE(IsVisible(ServiceMenu, "UpgradesPage"));
        Play("tap Close \n wait 0.5");
    }
}

TEST_F(BuildingMenus, TheOpeningHoursFollowTheClockAtEveryShowing) {
    ViewOf("Laundry")->Origin().As<ServiceBuildingViewOrigin>()->WorkingHours = {{8, 0}, {13, 30}};
    Select("Laundry");
    Play("tap Close \n wait 0.5");
    // The second showing is the one that is read, so hours that were filled in only the first time
    // would be noticed.
    Select("Laundry");
    EXPECT_EQ(Reading(ServiceMenu, "ClosesAt/Label"), "01:30 PM");

    // Two in the afternoon is past the closing time of 13:30. The menu stays open, and the running
    // minutes let it swap the closing time for the opening time.
    JumpTo(14);
    RunGameMinutes(30);
    EXPECT_FALSE(IsVisible(ServiceMenu, "ClosesAt"));
    EXPECT_EQ(Reading(ServiceMenu, "OpensAt/Label"), "08:00 AM");
}

TEST_F(BuildingMenus, LockedInputLetsOnlyThePermittedBuildingThrough) {
    const auto selection = Get::Service<BuildingSelectionService>();
    int selections = 0;
    Get::Service<InputService>()->LockInput(this);
    selection->SetPermittedBuilding("Room1");
    // The callback counts selections that got through; the refused one below must leave it at
    // zero.
    selection->OnNextSelection.Add(this, [&] { ++selections; });

    Request(EventBuildingViewSelection{.View = ViewOf("Reception")});
    EXPECT_FALSE(GameState::IsShown(ServiceMenu));
    EXPECT_EQ(selections, 0);

    Request(EventBuildingViewSelection{.View = ViewOf("Room1")});
    EXPECT_TRUE(GameState::IsShown(RoomMenu));
    // Once the permitted building has been selected, another one goes through as well. The count
    // stays at one, since the callback serves a single selection.
    Select("Reception");
    EXPECT_TRUE(GameState::IsShown(ServiceMenu));
    EXPECT_EQ(selections, 1);
}

TEST_F(BuildingMenus, AHintReplacesTheOpenMenuAndSelectsItsUpgrade) {
    Select("Room1");
    // The hint names another building than the open one, so the old menu has to go before the new
    // one shows, and the camera must end up at a building and not in its default state.
    Request(
        EventRequestShowHintOnBuildingUpgrade{.BuildingId = "Windmill",
                                              .UpgradeId = "Dynamo",
                                              .HintElementType = HintClickElementType::Disabled});
    EXPECT_FALSE(GameState::IsShown(RoomMenu));
    EXPECT_TRUE(GameState::IsShown(PopupType::EnergyBuildingMenu));
    EXPECT_EQ(Get::ViewVars().SelectedUpgradeView.Value()->Id, "Dynamo");
    EXPECT_EQ(GameCamera::Instance()->State(), GameCameraState::BuildingView);
}

// The size that a label's letters are drawn at on the screen, shrunk to fit as they may be.
float DrawnSizeOf(const Text& label) {
    float drawn = 0;
    for (const PlacedCharacter& placed : label.Block().Characters)
        drawn = std::max(drawn, placed.Size);
    return drawn * label.GetRect().ScreenRect().Width / label.GetRect().Width();
}

// The tabs of a building's menu name their pages side by side, so their names are drawn at one
// size in every language: the French "Améliorations" was shrunk to fit beside "Personnel" and
// "Intendant", and read as a lesser tab.
TEST_F(BuildingMenus, TheTabsNameTheirPagesAtOneSizeInEveryLanguage) {
    Select("Laundry");
    const char* tabs[] = {"UpgradesTab", "EmployeesTab", "SupervisorsTab"};
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        // The menu stays open while the language changes, so its labels need time to be laid out
        // again before they are measured.
        RunFor(1);
        const auto labelOf = [](const char* tab) {
            return PartOf(ServiceMenu, Format("{0}/Label", tab))->GetComponent<Text>();
        };
        // The first tab sets the size for the rest, so the test asks for equal sizes and not for a
        // certain one.
        const float first = DrawnSizeOf(*labelOf(tabs[0]));
        for (const char* tab : tabs) {
            const Handle<Text> label = labelOf(tab);
            EXPECT_NEAR(DrawnSizeOf(*label), first, 0.01f)
                << NameOf(language) << ": \"" << label->PlainText() << "\" beside \""
                << labelOf(tabs[0])->PlainText() << "\"";
        }
    }
    Get::LocalizationUtils().SetLanguage(LanguageCode::EN);
}

} // namespace
} // namespace Testing
