/*
 * Tests the management window from its opening key to what its pages do: the lists of buildings,
 * the accounts, the staff and the landmark. The tests change shared view variables or the
 * buildings themselves, open the window with the key of a page, and compare the texts, counts and
 * bar fills found under its nodes. The key and the kind of location decide the page when the
 * window opens, so a test that changes either one hides the window and opens it again. The samples
 * at the top prepare single pages of the same window.
 */
#include "characters/model/character_events.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "features/landmarks/landmark_upgrade.h"
#include "features/model/landmark_events.h"
#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "screens/management/landmark_panel.h"
#include "screens/management/management_employees_panel.h"
#include "screens/management/management_window.h"
#include "screens/management/stats/management_stat_items.h"
#include "screens/screen_test.h"
#include "screens/widgets/grouped_toggle.h"
#include "state/model/events/currency_events.h"
#include "support/window_samples.h"
#include "world/buildings/service_building.h"

namespace Testing {

// The callback returns the key of the page, the same one that the tests below pass to Open.
const WindowSample Accounts(PopupType::ManagementWindow, "Accounts",
                            [] { return std::string("ShowStats"); });
const WindowSample Staff(PopupType::ManagementWindow, "Staff",
                         [] { return std::string("Workers"); });
// With the stars for its first step, and coins for it.
const WindowSample Landmark(PopupType::ManagementWindow, "Landmark", [] {
    // Two stars unlock the first step, which costs 2000 coins, so 2500 leave it ready to be
    // bought.
    Get::ViewVars().GlobalLocationStars.SetValue(2);
    GameState::Hold(CurrencyType::Soft, 2500);
    return std::string("Landmark");
});
// Sets neither stars nor coins, so the page shows the landmark as a new game has it, behind its
// star lock.
const WindowSample LockedLandmark(PopupType::ManagementWindow, "LockedLandmark",
                                  [] { return std::string("Landmark"); });

class ManagementWindowTest : public ScreenTest {
protected:
    static constexpr PopupType Window = PopupType::ManagementWindow;

    void SetUp() override { StartGame(); }
    // Half a second passes between hiding and opening, so that the window is gone before it is
    // asked for again with another key.
    void Reopen(const char* tab) {
        WindowOf<ManagementWindow>(Window)->Hide();
        RunFor(0.5f);
        Open(Window, tab);
    }
    template <class T> static List<Handle<T>> Entries(std::string_view list) {
        return PartOf(Window, list)->GetComponentsBelow<T>();
    }
    // The text of one part of each visible entry of a list.
    static std::string Column(std::string_view list, std::string_view part) {
        List<std::string> cells;
        // An entry without the part, or with the part hidden, gives no cell. The position of a
        // cell therefore matches that of its entry only when all entries show the part.
        for (const Handle<Node>& entry : PartOf(Window, list)->Children()) {
            const Handle<Node> cell = entry->Find(part);
            if (cell && cell->IsActiveInHierarchy()) cells.Add(Join(TextsIn(cell), " "));
        }
        return Join(cells, "|");
    }
    static float BarFill() {
        return PartOf(Window, "Works/Bar/Fill")->GetComponent<Image>()->FillAmount();
    }
    // From the first step to the last.
    static std::string Steps() {
        auto steps = Entries<LandmarkUpgrade>("Steps");
        // The list holds the last step first, so it is turned round for reading. For the same
        // reason Entries(...).Last() is the first step to be built.
        steps.Reverse();
        return Join(steps.Select([](const auto& step) { return NameOf(step->StepState()); }), " ");
    }
};

TEST_F(ManagementWindowTest, TheArgumentAndTheKindOfLocationChooseThePage) {
    using enum LocationType;
    struct Case {
        LocationType Type;
        const char* Key;
        std::string Page;
    };
    // An unknown key falls back to the buildings, as an empty one does. The last row repeats the
    // second to show that the ordinary accounts come back after the pages of the events.
    const Case cases[] = {{Regular, "", "BuildingsPage"},
                          {Regular, "ShowStats", "StatsPage"},
                          {Regular, "Landmark", "LandmarkPage"},
                          {FishingEvent, "ShowStats", "FishingStatsPage"},
                          {WizardryEvent, "", "WizardryBuildingsPage"},
                          {WizardryEvent, "Workers", "WorkersPage"},
                          {ChocolateEvent, "Nonsense", "BuildingsPage"},
                          {Regular, "ShowStats", "StatsPage"}};
    Open(Window);
    for (const auto& [type, key, page] : cases) {
        // Set before the window opens again, since the page depends on the kind of location as
        // well as on the key.
        Get::ViewVars().CurrentLocationType.SetValue(type);
        Reopen(key);
        // All active pages are gathered, not just the first, so a page left on beside the right
        // one reads as "StatsPage+BuildingsPage" and fails.
        const auto shown = PartOf(Window, "Content")->Children().Where([](const auto& child) {
            return child->IsActiveSelf() && child->Name() != "Tabs";
        });
        EXPECT_EQ(Join(shown.Select([](const auto& node) { return node->Name(); }), "+"), page);
        EXPECT_EQ(IsVisible(Window, "LandmarkTab"), type == Regular);
    }
}

// A tab that has just appeared joins its group on the next frame, which must not switch it off.
TEST_F(ManagementWindowTest, ATabThatHasJustAppearedIsStillChosenAFrameLater) {
    using enum LocationType;
    const auto isOn = [](const char* tab) {
        return PartOf(Window, tab)->GetComponent<GroupedToggle>()->IsActive();
    };
    Open(Window);
    for (const auto& [type, key, tab] : {std::tuple{FishingEvent, "ShowStats", "FishingStatsTab"},
                                         {WizardryEvent, "", "WizardryBuildingsTab"},
                                         {WizardryEvent, "Workers", "WorkersTab"},
                                         {BreweryEvent, "ShowStats", "BreweryStatsTab"}}) {
        SCOPED_TRACE(tab);
        WindowOf<ManagementWindow>(Window)->Hide();
        RunFor(0.5f);
        // Changed while the window is hidden, so that the event's tab appears only with the next
        // showing.
        Get::ViewVars().CurrentLocationType.SetValue(type);
        PopupManager::Instance()->ShowPopup(Window, std::string(key));
        // Two frames take the check past the one on which the tab joins its group. A look straight
        // after showing would come too early to catch a tab switched off there.
        Step(2);
        EXPECT_TRUE(isOn(tab));
    }
}

TEST_F(ManagementWindowTest, RoomsAreCountedByKindAndBoughtFromTheList) {
    SetCoins(1000);
    Play("tap ManagementButton \n until-window ManagementWindow");
    // Each kind of room has one entry, written as open rooms out of all rooms of that kind. Buying
    // one of the first kind turns 1/5 into 2/5 and leaves the other at 0/3.
    EXPECT_EQ(Column("RoomItems", "Count"), "1/5|0/3");
    EXPECT_TRUE(Column("ServiceList/Items", "Texts/Label").starts_with("Restaurant|Bar|Fishing"));

    Play("tap RoomItems/Buy \n wait 1");
    EXPECT_TRUE(BuildingNamed("Room2")->IsOpen());
    // Buying a room closes the window, so it has to be opened again before the new count can be
    // read.
    EXPECT_FALSE(GameState::IsShown(Window));
    Open(Window);
    EXPECT_EQ(Column("RoomItems", "Count"), "2/5|0/3");
}

// As in most event inns: the services then take the whole page.
TEST_F(ManagementWindowTest, AnInnWithoutRoomsShowsNoRoomsHeading) {
    Open(Window);
    EXPECT_TRUE(IsVisible(Window, "RoomsHeading"));
    // Shows that the rooms take up height to begin with, so that the 0 below means something.
    EXPECT_GT(RectTransform::Of(*PartOf(Window, "BuildingsPage/Rooms")).Height(), 0);

    for (const auto& entry : Get::ViewVars().BuildingViews)
        if (entry.Value->Origin()->GetBuildingViewType() == BuildingViewType::Room)
            Get::ViewVars().BuildingViews.Remove(entry.Key);
    Reopen("");
    // Two frames for the layout to settle before the height is measured.
    Step(2);
    EXPECT_FALSE(IsVisible(Window, "RoomsHeading"));
    EXPECT_EQ(RectTransform::Of(*PartOf(Window, "BuildingsPage/Rooms")).Height(), 0);
    // Only views of rooms were taken out, so the services keep all their seven entries.
    EXPECT_EQ(Entries<UIElement>("ServiceList/Items").Count(), 7);
}

TEST_F(ManagementWindowTest, AViewWithoutAnOriginIsLeftOutOfEveryList) {
    const Handle<BuildingView> unbound = Node::Create("Ruin")->AddComponent<BuildingView>();
    unbound->SetEnabled(false);
    // Put among the real buildings under a key of its own, where each page that goes through the
    // views will meet it. The counts below are those of the inn without it.
    Get::ViewVars().BuildingViews.Set("Ruin", unbound);
    Open(Window);
    EXPECT_EQ(Entries<UIElement>("ServiceList/Items").Count(), 7);
    Reopen("ShowStats");
    EXPECT_EQ(Entries<ManagementDefaultStatItem>("StatsPage/ServiceStats").Count(), 4);
    Reopen("Workers");
    EXPECT_EQ(Entries<ManagementEmployeeItem>("WorkersPage").Count(), 2);
}

TEST_F(ManagementWindowTest, TheAccountsMarkTheBestBuildingAndLeadToIt) {
    // Without levels or upgrades the windmill has nothing to measure progress against. It must
    // read 0% with an empty bar, not the outcome of dividing by zero.
    Get::ViewVars().BuildingViews.At("Windmill")->Origin()->UpgradeLevels.Clear();
    Get::ViewVars().BuildingViews.At("Windmill")->Origin()->Upgrades.Clear();
    Open(Window, "ShowStats");
    // Amounts are cut towards zero: 1234.9 reads 1,234 and -5.5 reads 5 with a minus. Salaries are
    // given as a positive 1250 and gain their sign only when shown.
    Get::ViewVars().AverageEconomics.SetValue(Make<ViewAverageEconomics>(ViewAverageEconomics{
        .RoomsIncomePerDay = 1234.9f, .SalarySpendingPerDay = 1250, .DailyBalance = -5.5f}));
    EXPECT_EQ(Reading(Window, "StatsPage/Lines/Rooms/Value"), "1,234");
    // Money paid out carries the minus sign of print.
    EXPECT_EQ(Reading(Window, "StatsPage/Salaries/Value"), "\u22121,250");
    EXPECT_EQ(Reading(Window, "StatsPage/Balance/Value"), "\u22125");

    constexpr auto services = "StatsPage/ServiceStats";
    EXPECT_EQ(Column(services, "Texts/Label"), "Reception|Laundry|Windmill|Car Park");
    // Index 2 is the windmill, by the order of the labels checked just above.
    EXPECT_EQ(Split(Column(services, "Progress"), '|')[2], "0%");
    Node& windmill = Entries<ManagementDefaultStatItem>(services)[2]->GetNode();
    EXPECT_EQ(windmill.Find("Progress/Fill")->GetComponent<Image>()->FillAmount(), 0);
    EXPECT_EQ(Column(services, "Loss"), "");
    // The reception and the laundry only pay wages, written with the minus sign of print.
    const List<std::string> incomes = Split(Column(services, "Income/Label"), '|');
    // The first two entries, again by the order of the labels.
    for (const int wagesOnly : {0, 1})
        EXPECT_TRUE(incomes[wagesOnly].starts_with("\u2212")) << incomes[wagesOnly];
    // The car park stands last in the list and carries the mark of the best building.
    EXPECT_TRUE(Entries<ManagementDefaultStatItem>(services)
                    .Last()
                    ->GetNode()
                    .Find("Best")
                    ->IsActiveSelf());

    // Recording starts before the tap, so the selection that the tap publishes is caught.
    const auto selections = RecordOnView<EventBuildingViewSelection>();
    Play("tap RoomStats/Go \n wait 1");
    EXPECT_FALSE(GameState::IsShown(Window));
    ASSERT_FALSE(selections->IsEmpty());
    EXPECT_EQ(selections->First().View->BuildingId, "Room1");
}

TEST_F(ManagementWindowTest, TheStaffListHiresAndForgetsTheLastInnsBuildings) {
    BuildingNamed("Restaurant")->Open();
    SetCoins(100000);
    Open(Window, "Workers");
    EXPECT_EQ(Column("WorkersPage/Items", "Building"), "Reception|Restaurant|Laundry");
    // Tells the page which row to bring forward, so that the Hire tapped next is the restaurant's.
    // Without it the tap falls on the first row, as it does after the journey below.
    WindowOf<ManagementWindow>(Window)->SelectEmployeesPanelByServiceType(
        BuildingServiceType::Restaraunt);
    Play("tap WorkersPage/Hire");
    EXPECT_EQ(BuildingNamed<ServiceBuilding>("Restaurant")->CurrentTargetEmployeeCount(), 1);
    EXPECT_EQ(Column("WorkersPage/Items", "HeadCount"), "1/3|1/3|1/3");

    WindowOf<ManagementWindow>(Window)->Hide();
    // The second inn's restaurant has not been opened. A restaurant row here would be one kept
    // from the inn before.
    TravelTo("Location1");
    SetCoins(100000);
    Open(Window, "Workers");
    EXPECT_EQ(Column("WorkersPage/Items", "Building"), "Reception|Laundry");
    // Nothing is selected this time, so the first Hire belongs to the reception, whose staff goes
    // to 2.
    Play("tap WorkersPage/Hire");
    EXPECT_EQ(BuildingNamed<ServiceBuilding>("Reception")->CurrentTargetEmployeeCount(), 2);
}

// In the first two inns a staff row writes one hand's wage and what it pays for on one line, in
// every language: "220,00 por pessoa por" left its "dia" alone on the line below.
TEST_F(ManagementWindowTest, TheFirstInnsStaffRowsWriteOneHandsWageOnOneLine) {
    for (const char* inn : {"Location0", "Location1"}) {
        TravelTo(inn);
        for (const auto& [language, locale] : DeviceLanguages) {
            PlayOnDeviceOf(language, locale);
            // Opened after the language has changed, so that the rows are written in the new one.
            Open(Window, "Workers");
            RunFor(1);
            int rows = 0;
            for (const Handle<Node>& row : PartOf(Window, "WorkersPage/Items")->Children()) {
                const Handle<Node> each = row->Find("Each");
                // Rows that do not show the wage of one hand have nothing to measure and are not
                // counted.
                if (!each || !each->IsActiveInHierarchy()) continue;
                ++rows;
                for (const Handle<Text>& label : each->GetComponentsBelow<Text>(Inactive::Skip))
                    EXPECT_EQ(label->Block().LineCount, 1)
                        << inn << " " << NameOf(language) << ": \"" << label->PlainText() << "\"";
            }
            // Keeps the test from passing on an empty list, where no label would have been
            // measured.
            EXPECT_GE(rows, 2) << inn << " " << NameOf(language);
            WindowOf<ManagementWindow>(Window)->Hide();
            RunFor(0.5f);
        }
    }
    // Other tests compare English texts, so English is put back at the end.
    PlayOnDeviceOf(LanguageCode::EN, "en-US");
}

// The last inns sell their buildings for nine digits, which the price button holds beside its coin
// at the small size or above in every language: "350 000 000" drew at 28.9.
TEST_F(ManagementWindowTest, APriceOfNineDigitsIsWrittenAtTheSmallSizeInEveryLanguage) {
    TravelTo("Location6");
    // The limit comes from the theme, so the test follows if the small size is changed there.
    const float smallest =
        static_cast<float>(Resources().LoadJson("Theme")->At("CaptionSize").AsNumber());
    for (const auto& [language, locale] : DeviceLanguages) {
        PlayOnDeviceOf(language, locale);
        Open(Window);
        RunFor(1);
        int nineDigits = 0;
        for (const Handle<Text>& price :
             PartOf(Window, "BuildingsPage")->GetComponentsBelow<Text>(Inactive::Skip)) {
            // A price is known by its parent, the Buy button; the page's other texts are left out.
            if (price->GetNode().ParentOrNull()->Name() != "Buy") continue;
            // Digits are counted rather than characters, because the marks between the groups
            // differ by language: "350 000 000" has eleven characters but nine digits.
            if (std::ranges::count_if(price->PlainText(), [](char c) {
                    return IsDigit(static_cast<char32_t>(c));
                }) >= 9)
                ++nineDigits;
            const std::string what = Format("{0}: {1}", NameOf(language), price->PlainText());
            // The hundredth allows for rounding when the text is scaled. Size and fit are checked
            // apart, since a text may be large enough and still run over its button.
            EXPECT_GE(DrawnSize(*price) + 0.01f, smallest) << what;
            EXPECT_TRUE(price->Fits()) << what;
        }
        // Each language must have met at least one price of nine digits, or the case this test is
        // about was not tried.
        EXPECT_GT(nineDigits, 0) << NameOf(language);
        WindowOf<ManagementWindow>(Window)->Hide();
        RunFor(0.5f);
    }
    PlayOnDeviceOf(LanguageCode::EN, "en-US");
}

// The building menus and the quests call a building by its inn's own name; so do the lists.
TEST_F(ManagementWindowTest, TheListsCallEachBuildingByItsInnsOwnName) {
    TravelTo("Location1");
    SetCoins(100000);
    // Opened so that the bar has a row among the staff as well as one among the services.
    BuildingNamed("Bar")->Open();
    Open(Window);
    const std::string services = Column("ServiceList/Items", "Texts/Label");
    // The first inn lists the same building as plain "Bar", so this name can only come from the
    // inn's own names.
    EXPECT_NE(services.find("Beach Bar"), std::string::npos) << services;
    Reopen("Workers");
    EXPECT_NE(Column("WorkersPage/Items", "Building").find("Beach Bar"), std::string::npos);
}

TEST_F(ManagementWindowTest, ANoticeOfResignationsLeadsToTheStaffOfThatKindOfBuilding) {
    SetCoins(100000);
    // The window is opened once and hidden, so the notice has to pick its row in a window that has
    // already been used.
    Open(Window, "Workers");
    WindowOf<ManagementWindow>(Window)->Hide();
    RunFor(0.5f);
    ServiceEventBus::Publish(
        EventEmployeesResigned{.ServiceType = BuildingServiceType::Cleaning, .Count = 1});
    // Counted after the resignation is announced, so the comparison holds only the effect of the
    // tap on Hire.
    const int laundryStaff =
        BuildingNamed<ServiceBuilding>("Laundry")->CurrentTargetEmployeeCount();
    Play(
        "wait 0.5 \n tap Resignations/ResignNotice \n until-window ManagementWindow \n wait 0.5 \n "
        "tap WorkersPage/Hire");
    // The first row is the reception's, so a hire in the laundry shows that the notice selected
    // the right row.
    EXPECT_EQ(BuildingNamed<ServiceBuilding>("Laundry")->CurrentTargetEmployeeCount(),
              laundryStaff + 1);
}

TEST_F(ManagementWindowTest, TheLandmarkIsLockedByStarsThenBuiltAndHurriedStepByStep) {
    Open(Window, "Landmark");
    EXPECT_TRUE(IsVisible(Window, "StarLock"));
    EXPECT_EQ(Steps(), "Locked Locked Locked Locked");
    EXPECT_EQ(BarFill(), 0);

    // Written while the window is open: the first step must unlock without a new opening. The bar
    // then starts at 0.036, though nothing is built yet.
    Get::ViewVars().GlobalLocationStars.SetValue(2);
    SetCoins(1500);
    Step(2);
    EXPECT_EQ(Steps(), "NextStep Locked Locked Locked");
    EXPECT_FLOAT_EQ(BarFill(), 0.036f);
    const auto shortfalls = RecordOnView<EventRequestNotEnoughCurrency>();
    // Last() is the first step. It costs 2000, so with 1500 coins the request must name 500 as
    // lacking.
    Entries<LandmarkUpgrade>("Steps").Last()->TryUpgrade();
    ASSERT_EQ(shortfalls->Count(), 1);
    EXPECT_EQ(shortfalls->First().CurrencyLacking, 500);
    EXPECT_EQ(shortfalls->First().Source, CurrentLandmarkOrigin()->ID + "_1");
    // Closed so that it does not lie over the window for the taps that follow.
    PopupManager::Instance()->HidePopupByType(PopupType::NotEnoughCoinsPopup);

    // Exactly the price, which shows that a purchase may use up the last coin.
    SetCoins(2000);
    GameState::Hold(CurrencyType::Hard, 10);
    Reopen("Landmark");
    Play("tap Steps/Build \n wait 3");
    EXPECT_FALSE(GameState::IsShown(Window));
    // Taken away once building has begun: a step in progress must stay so and not fall back behind
    // the star lock.
    Get::ViewVars().GlobalLocationStars.SetValue(0);
    Open(Window, "Landmark");
    EXPECT_EQ(Steps(), "InProgress Locked Locked Locked");
    // The first 0.036 of the bar is filled from the start, and the work done fills the other
    // 0.964. A tenth of that makes 0.1324.
    EXPECT_FLOAT_EQ(BarFill(), 0.1f * 0.964f + 0.036f);

    Get::ViewVars().GlobalLocationStars.SetValue(2);
    Play("tap Steps/PayGems \n wait 1");
    EXPECT_EQ(CurrentLandmarkOrigin()->CurrentLevel.Value(), 1);
    // Finishing the step at once costs all ten gems given above.
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 0);
}

// A finished landmark stays finished when the stars fall short again, as they do after a prestige
// rank: its tab laid the star lock, asking for the stars "to start building", over the completion,
// and emptied the bar.
TEST_F(ManagementWindowTest, AFinishedLandmarkIsNotLockedByStarsAgain) {
    Open(Window, "Landmark");
    PartOf(Window, "LandmarkPage")->GetComponent<LandmarkPanel>()->DebugFullUpgrade();
    const int steps = CurrentLandmarkOrigin()->Upgrades.Count();
    // Runs the game until the last step is built. Taking the stars away earlier would test a
    // landmark still unfinished.
    ASSERT_TRUE(RunUntil([&] { return CurrentLandmarkOrigin()->CurrentLevel.Value() == steps; }));
    Get::ViewVars().GlobalLocationStars.SetValue(0);
    // The window may have closed itself during the building, and Reopen expects one to hide.
    // Either way the page is laid out afresh with no stars.
    if (GameState::IsShown(Window))
        Reopen("Landmark");
    else
        Open(Window, "Landmark");

    EXPECT_TRUE(IsVisible(Window, "Complete"));
    EXPECT_FALSE(IsVisible(Window, "StarLock"));
    EXPECT_EQ(Steps(), "Purchased Purchased Purchased Purchased");
    EXPECT_FLOAT_EQ(BarFill(), 1);
}

TEST_F(ManagementWindowTest, TheDeveloperButtonBuildsEveryStepAndThenStops) {
    Open(Window, "Landmark");
    const auto orders = RecordOnView<EventLandmarkFullUpgradeDebug>();
    PartOf(Window, "LandmarkPage")->GetComponent<LandmarkPanel>()->DebugFullUpgrade();
    const int steps = CurrentLandmarkOrigin()->Upgrades.Count();
    ASSERT_TRUE(RunUntil([&] { return CurrentLandmarkOrigin()->CurrentLevel.Value() == steps; }));
    // A second of grace for orders still under way when the last level was reached. If the count
    // grows in the second after it, the panel has gone on ordering with nothing left to build.
    RunFor(1);
    const int ordered = orders->Count();
    RunFor(1);
    EXPECT_EQ(orders->Count(), ordered);

    if (!GameState::IsShown(Window)) Open(Window, "Landmark");
    EXPECT_TRUE(IsVisible(Window, "Complete"));
    // Named by the number of the feature that the landmark unlocks.
    EXPECT_EQ(CurrentLandmarkOrigin()->RewardBonus, FeatureType::ExtraCoins);
    // The sentence depends on the landmark's reward, so the kind of reward is checked first; a
    // wrong text then points to the wording and not to the data.
    EXPECT_EQ(Reading(Window, "CompleteReward"), "Chests of extra coins turn up around your inns.");
}

} // namespace Testing
