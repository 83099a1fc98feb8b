/*
 * Puts supervisor cards through assignment, bonuses, saving, timed events, rewards and the windows
 * that change them, in a game started anew for each test. Cards come from added shards and are
 * placed either straight on the supervisor service or by an event on the view bus. The checks then
 * compare up to three views of the same assignment: who the service says serves a building, which
 * cards the progress holds as assigned, and which bonus is stored for that location and building.
 * The window samples near the top share their set-up helper with the window test at the end.
 */
#include "cards/card_bonus_service.h"
#include "cards/card_service.h"
#include "cards/model/card_save_records.h"
#include "cards/model/supervisor_events.h"
#include "cards/supervisors/supervisor_service.h"
#include "cards/ui/select_supervisor_window.h"
#include "cards/ui/supervisor_widget.h"
#include "cards/ui/swap_supervisor_location_window.h"
#include "cards/ui/swap_supervisors_popup.h"
#include "events/model/live_events.h"
#include "screens/screen_test.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_storage_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "world/locations/location_load_service.h"

namespace Testing {
namespace {

using enum CardType;
// In the tests below Agnes raises Speed and Greta raises Salary, while Maud raises the service
// profit. Because the kinds differ, a zero for one kind shows that this card no longer counts,
// whoever else is assigned.
constexpr auto Speed = CardBonusType::SupervisorServiceSpeed;
constexpr auto Salary = CardBonusType::SupervisorSalaryCost;

SupervisorService& Supervisors() { return *Get::Service<SupervisorService>(); }
CardBonusService& Bonuses() { return *Get::Service<CardBonusService>(); }
// The card is looked up at each call, so a test that has the cards rebuilt does not go on with an
// old object.
Shared<Card> CardOf(CardType type) { return Get::Service<CardService>()->FindCard(type); }
const std::string& Here() { return Get::Service<LocationLoadService>()->CurrentLocationId(); }

// Owned at level 1 (five shards) or higher.
Shared<Card> Own(CardType type, int shards = 5) {
    // Shards add up over calls. The level test gives Maud 5, then 10, then 20, which is 35 in all
    // and not a card set to 20.
    Get::Service<CardService>()->AddCardShards(type, shards);
    return CardOf(type);
}

// Sends the change over the view bus instead of calling the service, so the handler of the event
// is tested too. The tests read the outcome on the next line without a step, so the change has to
// be complete when Publish returns.
void Change(const std::string& location, const std::string& building, CardType type,
            bool isAssigned = true) {
    ViewEventBus::Publish(EventSupervisorAssignationChanged{.LocationId = location,
                                                            .BuildingId = building,
                                                            .Supervisor = CardOf(type),
                                                            .IsAssigned = isAssigned});
}

// Reception has three supervisors: Agnes and Maud are owned, Agnes serves the harbour's
// reception. Without one assigned here, Maud is sent off again, as the faces of a window open in
// one game and the face with her assigned may come first.
SelectSupervisorWindowArgs ReceptionArgs(bool withAssigned) {
    Own(Supervisor_Agnes);
    Own(Supervisor_Maud, 15);
    Supervisors().Assign("Location1", "Reception", CardOf(Supervisor_Agnes));
    if (withAssigned)
        Supervisors().Assign(Here(), "Reception", CardOf(Supervisor_Maud));
    else
        Supervisors().Unassign(Here(), "Reception");
    // Read after the assignments above, so that the arguments agree with the service. The list is
    // asked for by building type alone, with no location, which is why Agnes is in it although she
    // serves elsewhere.
    return {.LocationId = Here(),
            .BuildingId = "Reception",
            .AssignedSupervisor = Supervisors().GetSupervisor(Here(), "Reception"),
            .Supervisors = Supervisors().GetAvailableSupervisors(BuildingType::Reception)};
}

// The arguments are passed as a lambda because these samples are constructed at program start,
// before there is a game whose services could supply cards.
const WindowSample SelectSample(PopupType::SelectSupervisorWindow,
                                [] { return ReceptionArgs(true); });
const WindowSample SelectEmptySample(PopupType::SelectSupervisorWindow, "Empty",
                                     [] { return ReceptionArgs(false); });
const WindowSample SwapSample(PopupType::SwapSupervisorsPopup, [] {
    return SwapSupervisorsPopup::Args{.OldSupervisor = Own(Supervisor_Maud),
                                      .NewSupervisor = Own(Supervisor_Agnes, 40)};
});
const WindowSample MoveSample(PopupType::SwapSupervisorLocationWindow, [] {
    // This window is told just the two locations, so the sample needs neither a card nor an
    // assignment.
    return SupervisorLocationWindowArgs{.OldLocationId = "Location1", .NewLocationId = "Location0"};
});

class SupervisorsTest : public ScreenTest {
protected:
    void SetUp() override { StartGame(); }

    // Gives the card type of each saved assignment. Tests compare the whole list, so a card saved
    // twice fails as surely as one that is missing.
    static List<CardType> Saved() {
        return GameState::Progress().SupervisorAssignations.Select(
            [](const auto& entry) { return entry->CardType; });
    }
    static float BonusAt(CardBonusType type, const std::string& location,
                         const std::string& building = "Reception") {
        return Bonuses().GetSupervisorBonus(type, location, building);
    }
    // None stands for an empty building, so that a test can compare the result without looking at
    // a null origin first.
    static CardType At(const std::string& location, const std::string& building = "Reception") {
        const auto origin = Supervisors().GetSupervisor(location, building);
        return origin ? origin->Card->CardType() : CardType::None;
    }
};

} // namespace

TEST_F(SupervisorsTest, AssigningMovesACardAndReplacesTheBuildingsSupervisor) {
    // Taken before any assignment, to be compared with the bonus that the building stores once
    // Agnes serves there.
    const float agnes = Own(Supervisor_Agnes)->CardBonus.Value()->BonusValue();
    Own(Supervisor_Greta);
    // Agnes starts at the harbour and Greta here. The single change below must therefore take
    // Agnes out of her old building, free Greta, and put Agnes in Greta's place.
    Supervisors().Assign("Location1", "Reception", CardOf(Supervisor_Agnes));
    Supervisors().Assign(Here(), "Reception", CardOf(Supervisor_Greta));
    // Shows that the harbour has a bonus to lose; without this, the zero expected there after the
    // move would prove nothing.
    ASSERT_GT(BonusAt(Speed, "Location1"), 0);

    Change(Here(), "Reception", Supervisor_Agnes);
    EXPECT_EQ(At(Here()), Supervisor_Agnes);
    EXPECT_EQ(At("Location1"), None);
    // Greta is replaced, not removed: her origin must still be in the list, since the result is
    // dereferenced, but it carries no assignation.
    EXPECT_FALSE(Supervisors()
                     .Origins()
                     .FirstOrDefault([](const auto& origin) {
                         return origin->Card->CardType() == Supervisor_Greta;
                     })
                     ->Assignation);
    EXPECT_EQ(Saved(), List{Supervisor_Agnes});
    EXPECT_EQ(BonusAt(Speed, "Location1"), 0);
    // Greta's bonus has to go with her, or the building would keep the effect of two supervisors.
    EXPECT_EQ(BonusAt(Salary, Here()), 0);
    EXPECT_EQ(BonusAt(Speed, Here()), agnes);

    Change(Here(), "Reception", Supervisor_Agnes);
    EXPECT_EQ(Saved(), List{Supervisor_Agnes}) << "reassigned in place, and held once";

    Change(Here(), "Reception", Supervisor_Agnes, false);
    EXPECT_EQ(At(Here()), None);
    EXPECT_TRUE(Saved().IsEmpty());
    EXPECT_EQ(BonusAt(Speed, Here()), 0);
}

TEST_F(SupervisorsTest, OnlyAnAssignedCardsBonusIsStoredAndItFollowsTheCardsLevel) {
    Own(Supervisor_Maud);
    Own(Supervisor_Maud, 10);
    // Owning the card is not enough for a bonus; it counts from the assignment on.
    EXPECT_EQ(BonusAt(CardBonusType::SupervisorServiceProfit, Here()), 0);

    Change(Here(), "Reception", Supervisor_Maud);
    const float second = CardOf(Supervisor_Maud)->CardBonus.Value()->BonusValue();
    EXPECT_EQ(BonusAt(CardBonusType::SupervisorServiceProfit, Here()), second);
    // No assignment is sent again here. The new shards alone must bring the stored bonus up to the
    // card's higher value.
    Own(Supervisor_Maud, 20);
    EXPECT_GT(BonusAt(CardBonusType::SupervisorServiceProfit, Here()), second);
}

TEST_F(SupervisorsTest, ASavedAssignmentCountsAgainAfterTheCardsAreRebuilt) {
    Own(Supervisor_Agnes);
    Change(Here(), "Reception", Supervisor_Agnes);
    const float bonus = BonusAt(Speed, Here());
    // Announces loaded progress, upon which the cards are rebuilt. The assignment now has to come
    // from the saved entry, and the steps after it give the services time to restore it.
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    Step(2);
    EXPECT_EQ(At(Here()), Supervisor_Agnes);
    EXPECT_EQ(BonusAt(Speed, Here()), bonus);
    // Keeps the comparison above from passing as zero against zero.
    EXPECT_GT(bonus, 0);
}

TEST_F(SupervisorsTest, AnEventsEndAndARankUpFreeTheirSupervisors) {
    Own(Supervisor_Agnes);
    Own(Supervisor_Barnaby);
    Own(Supervisor_Greta);
    // Two supervisors serve the event's location and one serves here, so the end of the event must
    // free both of the first and leave the third alone.
    Supervisors().Assign("BreweryEvent", "Reception", CardOf(Supervisor_Agnes));
    Supervisors().Assign("BreweryEvent", "Kitchen", CardOf(Supervisor_Barnaby));
    Supervisors().Assign(Here(), "Reception", CardOf(Supervisor_Greta));

    const auto ended = Make<LocationModel>();
    // The id is the one field set on the model, so the assignments have to be found by it.
    ended->Id = "BreweryEvent";
    ServiceEventBus::Publish(EventLocationEventFinished{.LocationModel = ended});
    EXPECT_EQ(Saved(), List{Supervisor_Greta});
    EXPECT_EQ(At(Here()), Supervisor_Greta);
    EXPECT_GT(BonusAt(Salary, Here()), 0);
    EXPECT_EQ(BonusAt(Speed, "BreweryEvent"), 0);

    // The rank-up half of the test calls this directly. It frees supervisors wherever they serve,
    // Greta included, whom the event's end had spared.
    Supervisors().UnassignAllSupervisors();
    EXPECT_TRUE(Saved().IsEmpty());
    EXPECT_EQ(BonusAt(Salary, Here()), 0);
    EXPECT_EQ(At(Here()), None);
}

TEST_F(SupervisorsTest, EventSupervisorsOfAKindTakeTurnsByWeek) {
    // A reference to the game's own table, so the assignment below replaces its rows and the
    // expected turns depend on these three alone.
    auto& records = Get::GlobalEconomy().EventSupervisorData;
    // Two rows belong to the brewery event, with Agnes at 1 and Maud at 2. Ned's row is for
    // another kind of event and must not take a turn in the brewery's rotation.
    records = {{"Supervisor_Agnes", 1, LocationType::BreweryEvent},
               {"Supervisor_Ned", 1, LocationType::FishingEvent},
               {"Supervisor_Maud", 2, LocationType::BreweryEvent}};
    const auto nameIn = [](int week, int interval = 1) -> std::string {
        const auto* record =
            Supervisors().GetEventSupervisor(LocationType::BreweryEvent, week, interval);
        return record ? record->CardName : "none";
    };
    // Weeks count from 1, so week 0 has nobody. With two cards the turns repeat every two weeks:
    // week 3 is Agnes's again, as (3 - 1) % 2 = 0.
    EXPECT_EQ(nameIn(0), "none");
    EXPECT_EQ(nameIn(1), "Supervisor_Agnes");
    EXPECT_EQ(nameIn(2), "Supervisor_Maud");
    EXPECT_EQ(nameIn(3), "Supervisor_Agnes");
    EXPECT_EQ(nameIn(4), "Supervisor_Maud");
    // A longer interval stretches the rotation: week 3, which is Agnes's at interval 1, has nobody
    // at interval 2, and week 5 is hers.
    EXPECT_EQ(nameIn(3, 2), "none");
    EXPECT_EQ(nameIn(5, 2), "Supervisor_Agnes");
    EXPECT_EQ(Supervisors().GetEventSupervisor(LocationType::ChocolateEvent, 1, 1), nullptr);
}

TEST_F(SupervisorsTest, ASupervisorRewardGivesShardsOfThatCard) {
    // Seven shards are enough for level 1, which takes five.
    ServiceEventBus::Publish(EventSupervisorRewarded{
        .RewardEntity = Make<SupervisorRewardEntity>(7, "Supervisor_Cecily")});
    EXPECT_EQ(CardOf(Supervisor_Cecily)->Level(), 1);
    // A name that belongs to no card. Nothing is expected afterwards except that the publish
    // returns.
    ServiceEventBus::Publish(EventSupervisorRewarded{
        .RewardEntity = Make<SupervisorRewardEntity>(7, "Supervisor_Nobody")});
}

TEST_F(SupervisorsTest, ThePanelInvitesToChooseOnlyWhenThereIsSomeoneToChoose) {
    constexpr PopupType Menu = PopupType::ServiceBuildingMenu;
    Play("skip-tutorial \n tap Reception \n until-window ServiceBuildingMenu \n wait 0.5 \n tap "
         "SupervisorsTab \n "
         "wait 0.5");
    EXPECT_EQ(Reading(Menu, "SupervisorsPanel/Empty/Label"),
              "You have no supervisor for this place yet. Supervisor cards come from events and "
              "chests.");
    EXPECT_FALSE(IsVisible(Menu, "SupervisorsPanel/Empty/Select"));
    EXPECT_FALSE(IsVisible(Menu, "Stats"));

    Own(Supervisor_Agnes);
    // The menu is already open, so the panel is told to read the supervisors again now that one is
    // owned.
    ServiceEventBus::Publish(EventSupervisorsUpdated{});
    EXPECT_TRUE(IsVisible(Menu, "SupervisorsPanel/Empty/Select"));
    EXPECT_FALSE(IsVisible(Menu, "SupervisorsPanel/Assigned"));
    // Recording has to start before the tap, or the request would be missed.
    const auto requests = RecordOnView<EventRequestSelectSupervisor>();
    Play("wait 0.2 \n tap SupervisorsPanel/Empty/Select \n wait 0.5");

    ASSERT_EQ(requests->Count(), 1);
    Play("until-window SelectSupervisorWindow \n wait 0.5");
    // The path names no card. It leads to Agnes because she is the one supervisor owned in this
    // test.
    Play("tap SelectSupervisorWindow/Supervisors/Items/SupervisorWidget/Assign \n wait 0.5");
    EXPECT_EQ(At(Here()), Supervisor_Agnes);
    // The assignment must show in two places at once: in the window where it was made and on the
    // panel of the menu that opened it.
    EXPECT_TRUE(IsVisible(PopupType::SelectSupervisorWindow, "Assigned"));
    EXPECT_TRUE(IsVisible(Menu, "SupervisorsPanel/Assigned"));
    EXPECT_FALSE(IsVisible(Menu, "SupervisorsPanel/Empty"));
}

TEST_F(SupervisorsTest, TheWindowAsksBeforeReplacingOrMovingAndNotBeforeFreeing) {
    constexpr PopupType Window = PopupType::SelectSupervisorWindow;
    const auto window = WindowOf<SelectSupervisorWindow>(Window);
    const auto listed = [&] {
        return window->ListWidgets().SpawnedList().Select(
            [](const auto& widget) { return widget->Supervisor()->Card->CardType(); });
    };
    // Calls the widget's handler instead of tapping, so a card is picked by type, wherever it
    // stands in the list. The card must be listed, since the result is dereferenced. The half
    // second afterwards lets a question open before it is looked for.
    const auto choose = [&](CardType type) {
        window->ListWidgets()
            .SpawnedList()
            .FirstOrDefault(
                [type](const auto& w) { return w->Supervisor()->Card->CardType() == type; })
            ->OnSupervisorAssignationChanged(CardOf(type), true);
        RunFor(0.5f);
    };
    const auto isOpen = [](PopupType type) {
        return PopupManager::Instance()->GetPopupByType(type)->IsShowed();
    };
    // Builds a script from the popup's name and the button: the swap popup and No give a tap on
    // SwapSupervisorsPopup/No, then a wait for it to close.
    const auto answer = [&](PopupType type, const char* button) {
        Play(Format("tap {0}/{1} \n wait 0.5", NameOf(type), button));
    };

    // Agnes serves the harbour, nobody serves here: moving her asks through the second window.
    Open(Window, ReceptionArgs(false));
    EXPECT_EQ(listed(), (List{Supervisor_Agnes, Supervisor_Maud}));
    choose(Supervisor_Agnes);
    ASSERT_TRUE(isOpen(PopupType::SwapSupervisorLocationWindow));
    EXPECT_FALSE(isOpen(PopupType::SwapSupervisorsPopup));
    answer(PopupType::SwapSupervisorLocationWindow, "No");
    EXPECT_EQ(At("Location1"), Supervisor_Agnes);

    // A free card for an empty building goes in at once.
    choose(Supervisor_Maud);
    EXPECT_EQ(At(Here()), Supervisor_Maud);
    EXPECT_EQ(listed(), List{Supervisor_Agnes}) << "the building's supervisor is not listed again";

    // Agnes again, now that Maud is here: only the swap is asked, and yes moves her.
    choose(Supervisor_Agnes);
    ASSERT_TRUE(isOpen(PopupType::SwapSupervisorsPopup));
    EXPECT_FALSE(isOpen(PopupType::SwapSupervisorLocationWindow));
    // Refusing must change nothing, so that the same choice can be made again below and asks
    // again.
    answer(PopupType::SwapSupervisorsPopup, "No");
    EXPECT_EQ(At(Here()), Supervisor_Maud);
    choose(Supervisor_Agnes);
    answer(PopupType::SwapSupervisorsPopup, "Yes");
    EXPECT_EQ(At(Here()), Supervisor_Agnes);
    EXPECT_EQ(At("Location1"), None);
    // Maud is free after the swap and comes back into the list, while Agnes leaves it as the
    // building's supervisor.
    EXPECT_EQ(listed(), List{Supervisor_Maud});

    // Freeing asks nothing.
    Play("tap SelectSupervisorWindow/Assigned/Unassign \n wait 0.5");
    EXPECT_EQ(At(Here()), None);
    EXPECT_FALSE(isOpen(PopupType::SwapSupervisorsPopup));
    EXPECT_EQ(listed(), (List{Supervisor_Agnes, Supervisor_Maud}));
}

} // namespace Testing
