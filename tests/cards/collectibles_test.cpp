/*
 * Runs a started headless game and drives the collectible service from outside, through bus
 * events, popup requests and taps. The results are read back from three places that must agree:
 * the saved progress, the view origins the service hands out, and the widgets bound to them.
 * Calendar questions take an explicit date, so those tests do not depend on the day they run.
 * Catches and claims take effect inside the publish call, while card shards, loads and popups are
 * checked after some frames. The sample at the end registers the window with a few catches in it.
 */
#include "cards/card_service.h"
#include "cards/collectibles/collectible_service.h"
#include "cards/model/card_save_records.h"
#include "cards/model/collectible_events.h"
#include "cards/ui/collectible_challenge_widget.h"
#include "cards/ui/collectible_item_widget.h"
#include "cards/ui/collectibles_window.h"
#include "engine/platform/application.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/text.h"
#include "host/headless/recording_device.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/global_records.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/statistics/installation_data_storage_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/model/localization_pair.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

// A value of -1 leaves that side of the calendar open. Days count from Monday as 1 and weeks from
// 1 within the rotation, so Fish(3, -1) opens on the Wednesday of any week and Fish(-1, 2) on the
// open days of week 2.
Shared<CollectibleItemViewOrigin> Fish(int day, int week) {
    return Make<CollectibleItemViewOrigin>(
        Make<CollectibleItemEconomyData>(CollectibleItemEconomyData{
            .CollectibleId = "Test", .AvailableDay = day, .AvailableWeek = week}));
}

// Noon is the default so that a plain date lies well inside its day; tests of a boundary pass the
// time themselves.
DateTime Local(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Local);
}

class CollectiblesTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        Step(2);
    }

    static CollectibleService& Collectibles() { return *Get::Service<CollectibleService>(); }
    // The count is already changed when this returns, so tests read it without stepping a frame.
    static void Catch(const std::string& id, int count) {
        ViewEventBus::Publish(EventCollectibleObtain{.CollectibleId = id, .Count = count});
    }
    // Reads the save and not a view origin, so it also answers for ids that have no view origin.
    // An id never caught counts as 0.
    static int Owned(const std::string& id) {
        return GameState::Progress().CollectiblesModel->CollectibleItems.GetOr(id, 0);
    }
};

} // namespace

TEST_F(CollectiblesTest, TheRotationTurnsEveryMondayOneSecondAfterMidnight) {
    ASSERT_EQ(Collectibles().RotationLength(), 4);
    // 1 March 2021 is the Monday of week 1, and with four weeks in the rotation 29 March is week 1
    // again. 8 March at 00:00:00 still belongs to week 1; one second later it is week 2.
    const List<std::pair<DateTime, int>> weeks{
        {Local(2021, 3, 1), 1},          {Local(2021, 3, 8), 2},  {Local(2021, 3, 15), 3},
        {Local(2021, 3, 22), 4},         {Local(2021, 3, 29), 1}, {Local(2021, 3, 8, 0, 0, 0), 1},
        {Local(2021, 3, 8, 0, 0, 1), 2},
    };
    for (const auto& [date, week] : weeks)
        EXPECT_EQ(Collectibles().GetRotationWeekIndex(date), week) << date.ToIso8601();
}

TEST_F(CollectiblesTest, TheCalendarOpensMondayToThursdayByDayAndByWeek) {
    // 2021-03-08 is a Monday of rotation week 2.
    const auto always = Fish(-1, -1), wednesday = Fish(3, -1), saturday = Fish(6, -1),
               secondWeek = Fish(-1, 2);
    // The loop runs from Monday 8 March to Sunday 14 March. Days 0 to 3 are open and Friday to
    // Sunday are closed to everything, which is why the Saturday fish is never available even on
    // its own day.
    for (int day = 0; day < 7; ++day) {
        const DateTime date = Local(2021, 3, 8 + day);
        EXPECT_EQ(Collectibles().IsCollectibleAvailable(*always, date), day < 4) << day;
        EXPECT_EQ(Collectibles().IsCollectibleAvailable(*wednesday, date), day == 2) << day;
        EXPECT_FALSE(Collectibles().IsCollectibleAvailable(*saturday, date)) << day;
        EXPECT_EQ(Collectibles().IsCollectibleAvailable(*secondWeek, date), day < 4) << day;
        // Seven days later is rotation week 3, so the week rule closes this fish even on an open
        // weekday.
        EXPECT_FALSE(Collectibles().IsCollectibleAvailable(*secondWeek, date.AddDays(7))) << day;
    }

    // On the Tuesday of rotation week 3, week 2 comes back three weeks after this Monday.
    const DateTime tuesday = Local(2021, 3, 16, 10);
    // The next week 2 begins on 5 April at 00:00, which is 19 days and 14 hours away, or 1,692,000
    // seconds. The countdown runs to midnight itself, not to the second after it at which the week
    // index turns; the float comparison is fine enough to tell the two apart.
    EXPECT_FLOAT_EQ(
        Collectibles().GetCollectibleCountDownSeconds(*secondWeek, tuesday),
        static_cast<float>((Local(2021, 3, 15, 0).AddDays(21) - tuesday).TotalSeconds()));
    // While a fish is available the countdown runs to its closing instead. From Tuesday 06:00
    // there are 18 hours left of that day plus Wednesday and Thursday, 66 hours in all.
    EXPECT_FLOAT_EQ(
        Collectibles().GetCollectibleCountDownSeconds(*secondWeek, Local(2021, 3, 9, 6)),
        static_cast<float>(TimeSpan::FromHours(2 * 24 + 18).TotalSeconds()))
        << "available in its week until Friday";
    // A fish bound to a weekday waits for the start of that day: Tuesday 10:00 to Wednesday 00:00
    // is 14 hours.
    EXPECT_FLOAT_EQ(Collectibles().GetCollectibleCountDownSeconds(*wednesday, tuesday),
                    static_cast<float>(TimeSpan::FromHours(14).TotalSeconds()));
}

TEST_F(CollectiblesTest, TheFishingManagerDoublesTheChanceWhereItWorks) {
    const Shared<CollectibleItemViewOrigin> shark =
        Collectibles().GetCollectibleItemViewOriginById("Shark");
    EXPECT_FLOAT_EQ(shark->DropChance(), 0.02f);
    // The doubling needs three things together: a mapping that ties the manager to the location
    // type, the manager among the player's own, and that location being the current one. They are
    // added one after another, so the chance must still be 0.02 until the last is in place.
    Get::GlobalEconomy().ManagerLocationsMapping.Add(
        {.ManagerOfferType = ManagerOfferType::FishPoolManager,
         .ManagerOfferBonusType = ManagerOfferBonusType::FishPoolManager,
         .LocationTypes = {LocationType::FishingEvent}});
    Get::Service<Data::InstallationDataStorageService>()->Model()->Managers.Add(
        ManagerOfferType::FishPoolManager);
    EXPECT_FLOAT_EQ(shark->DropChance(), 0.02f) << "not in the fishing location";
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::FishingEvent);
    EXPECT_FLOAT_EQ(shark->DropChance(), 0.04f);
    // Monday 15 March opens week 3, the Shark's week, so the chance for that day is the doubled
    // one. Seven days later is week 4, where the Shark cannot be caught and its chance is exactly
    // 0.
    const DateTime thisWeek = Local(2021, 3, 15, 10);
    EXPECT_FLOAT_EQ(Collectibles().GetCollectibleChanceForCustomDay("Shark", thisWeek), 0.04f);
    EXPECT_EQ(Collectibles().GetCollectibleChanceForCustomDay("Shark", thisWeek.AddDays(7)), 0);
    // Puts the view variable back to the ordinary location, so the bonus does not stay switched
    // on.
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::Regular);
}

TEST_F(CollectiblesTest, CatchesFillChallengesWhoseClaimPaysShardsAndMovesOn) {
    const Shared<CollectibleChallengeViewOrigin> pond = Collectibles().FindChallenge("PondLife");
    ASSERT_TRUE(pond);
    // The button stays hidden until something has been caught; the catches below turn it on.
    EXPECT_FALSE(Get::ViewVars().IsCollectiblesButtonAvailable.Value());
    EXPECT_EQ(pond->ChallengeLevel.Value(), 1);
    EXPECT_EQ(pond->CollectibleItems.Count(), 2);
    const Shared<Card> perchCard = Get::Service<CardService>()->FindCard(CardType::Mastery_Perch);
    // The challenge shows the pet view of the very card whose shards it pays.
    EXPECT_EQ(pond->CardViewOrigin.Value(), perchCard->GetPetViewOrigin());
    EXPECT_EQ(pond->CardShardCount.Value(), 4);

    // Level 1 asks for five perch, so six are enough of those, but the reward stays closed until
    // the carp are there too.
    Catch("Perch", 6);
    Catch("Unknown", 2);
    EXPECT_TRUE(Get::ViewVars().IsCollectiblesButtonAvailable.Value());
    EXPECT_EQ(Owned("Unknown"), 2) << "counted though the balance does not know it";
    EXPECT_FALSE(pond->IsRewardAvailable.Value());
    Catch("Carp", 2);
    EXPECT_TRUE(pond->IsRewardAvailable.Value());
    // The first time the reward becomes available is also noted in the statistics, under the
    // challenge's id with a prefix.
    EXPECT_TRUE(GameState::Statistic().AvailableData.GetOr("Challenge_PondLife"));

    // Level 3 is the last one. It comes twice because claiming it leaves the challenge at level 3,
    // where it can be filled and claimed again.
    for (const int level : {1, 2, 3, 3}) {
        // The record is held before the claim, since the claim points EconomyData at the next
        // level while the checks below still need the requirements just paid.
        const Shared<CollectibleChallengeLevelEconomy> record = pond->EconomyData;
        ASSERT_EQ(record->Level, level);
        // The full requirement is added on top of what is left over. In the first round 6 perch
        // become 11, the claim takes 5, and 6 carry over to level 2.
        Catch("Perch", record->GetRequirementCount("Perch"));
        Catch("Carp", record->GetRequirementCount("Carp"));
        const int perch = Owned("Perch");
        ViewEventBus::Publish(EventCollectibleChallengeRewardClaim{
            .ChallengeId = "PondLife", .Level = level, .Reward = record->Reward});
        EXPECT_EQ(Owned("Perch"), perch - record->GetRequirementCount("Perch"));
        // The view origin has to follow the save in the same call, without a frame in between.
        EXPECT_EQ(pond->CollectibleItems.First()->ItemsCount.Value(), Owned("Perch"));
        EXPECT_EQ(pond->ChallengeLevel.Value(), std::min(level + 1, 3));
        EXPECT_EQ(GameState::Progress().CollectiblesModel->CollectibleChallenges.GetOr("PondLife"),
                  std::min(level + 1, 3));
    }
    // The card is looked at only after these frames, unlike the counts and levels above.
    Step(2);
    EXPECT_GT(perchCard->Level(), 0) << "the first level paid shards of its card";

    // Announces a load of the progress as it now stands, so the service must rebuild level and
    // counts from the save. Both objects are then fetched again from the service, so the checks do
    // not rest on pointers taken before the load.
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    Step(2);
    EXPECT_EQ(Collectibles().FindChallenge("PondLife")->ChallengeLevel.Value(), 3);
    EXPECT_EQ(Collectibles().GetCollectibleItemViewOriginById("Perch")->ItemsCount.Value(),
              Owned("Perch"));

    // A saved level that the balance data does not have takes the nearest one below it, or the
    // first, and the load goes on.
    for (const auto& [saved, taken] : List<std::pair<int, int>>{{7, 3}, {0, 1}, {-4, 1}}) {
        // The save is changed directly and then loaded, the way a level from other balance data
        // would arrive. A saved 7 falls back to 3, while 0 and -4 have nothing below them and
        // become 1.
        GameState::Progress().CollectiblesModel->CollectibleChallenges.Set("PondLife", saved);
        Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
        Step(2);
        ASSERT_TRUE(Collectibles().FindChallenge("PondLife"));
        EXPECT_EQ(Collectibles().FindChallenge("PondLife")->ChallengeLevel.Value(), taken);
        // The message names the saved level, so each pass counts only its own line, and it must be
        // logged once per load.
        EXPECT_EQ(Logged.Count(Format("PondLife has no level {0}", saved)), 1);
    }
}

// A claim pays only the catches that the level asks for, once: a claim before they are caught and
// a second one in the same frame, as two quick taps send, pay nothing and take no catch.
TEST_F(CollectiblesTest, AClaimPaysOnlyWhatWasCaughtAndOnlyOnce) {
    const Shared<CollectibleChallengeViewOrigin> pond = Collectibles().FindChallenge("PondLife");
    ASSERT_TRUE(pond);
    const Shared<Card> card = Get::Service<CardService>()->FindCard(CardType::Mastery_Perch);
    // The level is fixed at 1 but the reward is read at the moment of the call. After a successful
    // claim the challenge is already at level 2, so a second call sends level 1 together with the
    // reward of level 2 and has to be refused.
    const auto claim = [&] {
        ViewEventBus::Publish(EventCollectibleChallengeRewardClaim{
            .ChallengeId = "PondLife", .Level = 1, .Reward = pond->EconomyData->Reward});
    };
    // Keeps the requirements of level 1 at hand after the challenge has moved on.
    const Shared<CollectibleChallengeLevelEconomy> first = pond->EconomyData;
    // Only the perch are caught, so the first claim comes with the carp still missing.
    Catch("Perch", first->GetRequirementCount("Perch"));
    claim();
    Step(2);
    EXPECT_EQ(pond->ChallengeLevel.Value(), 1) << "paid with a catch missing";
    EXPECT_EQ(Owned("Perch"), first->GetRequirementCount("Perch"));
    EXPECT_EQ(card->Level(), 0);

    Catch("Carp", first->GetRequirementCount("Carp"));
    // No frame runs between the two claims, so the refusal cannot depend on a later update.
    claim();
    claim();
    Step(2);
    EXPECT_EQ(pond->ChallengeLevel.Value(), 2);
    // Exactly the requirement was caught, so one payment brings both counts to 0.
    EXPECT_EQ(Owned("Perch"), 0);
    EXPECT_EQ(Owned("Carp"), 0);
    // One line comes from the claim made too early and one from the second tap; the paid claim
    // logs none.
    EXPECT_EQ(Logged.Count("has no reward to claim now"), 2);
}

TEST_F(CollectiblesTest, TheBadgeRisesOnceEverFollowsEachLoadAndFallsWhenTheWindowOpens) {
    // A type that has no entry yet counts as a badge that is off.
    const auto badge = [] {
        return Get::ViewVars().UINotifications.Value().GetOr(
            UINotificationType::CollectibleChallengeRewardAvailable, false);
    };
    // Catches the whole requirement of the level the challenge is at when called, whatever is
    // already owned. The first call fills level 1, and the one after the claim fills level 2.
    const auto fill = [](const Shared<CollectibleChallengeViewOrigin>& challenge) {
        for (const auto& item : challenge->CollectibleItems)
            Catch(item->CollectibleId(),
                  challenge->EconomyData->GetRequirementCount(item->CollectibleId()));
    };
    const Shared<CollectibleChallengeViewOrigin> pond = Collectibles().FindChallenge("PondLife");
    EXPECT_FALSE(badge());
    fill(pond);
    EXPECT_TRUE(badge()) << "the first time a challenge can be claimed";
    // Opening the window is what clears the badge; the reward itself is still unclaimed at this
    // point.
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::CollectiblesWindow});
    Step(2);
    EXPECT_FALSE(badge());
    Collectibles().CollectiblesWindow()->Hide();

    ViewEventBus::Publish(EventCollectibleChallengeRewardClaim{
        .ChallengeId = "PondLife", .Level = 1, .Reward = pond->EconomyData->Reward});
    // Level 2 can now be claimed, but the badge has had its one rise, so only the reward flag
    // turns on.
    fill(pond);
    EXPECT_TRUE(pond->IsRewardAvailable.Value());
    EXPECT_FALSE(badge()) << "it rises only once ever while playing";
    // The load works the badge out anew from what can be claimed, whether or not it has risen
    // before.
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    Step(2);
    EXPECT_TRUE(badge()) << "a load shows whether anything can be claimed";
}

// The countdowns run only while a window shows them, so every opening sets them right first.
TEST_F(CollectiblesTest, AWindowThatOpensAgainShowsTheCountdownsOfNow) {
    // Compares each shown countdown with one worked out for the present moment. A difference below
    // two seconds is allowed, because the shown value and the fresh one are not taken at the same
    // instant.
    const auto isCurrent = [] {
        return Collectibles().Items().All([](const Shared<CollectibleItemViewOrigin>& item) {
            return std::abs(item->TimerSeconds.Value() -
                            Collectibles().GetCollectibleCountDownSeconds(*item)) < 2;
        });
    };
    // Three hours pass while the window is hidden, so a countdown that simply stood still would be
    // 10,800 seconds behind.
    const auto close = [this] {
        Collectibles().CollectiblesWindow()->Hide();
        RunFor(1);
        Pass(TimeSpan::FromHours(3));
        Step(2);
    };
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::CollectiblesWindow});
    Step(2);
    EXPECT_TRUE(isCurrent());
    close();
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::CollectiblesWindow});
    Step(2);
    EXPECT_TRUE(isCurrent()) << "opened by its request";
    close();
    // This opening bypasses the request event and hands the lists over directly, so the countdowns
    // must be set right by the opening and not only by the handling of the request.
    PopupManager::Instance()->ShowPopup(
        PopupType::CollectiblesWindow,
        CollectiblesWindowArgs{.ItemViewOrigins = Collectibles().Items(),
                               .CollectibleChallengeViewOrigins = Collectibles().Challenges()});
    Step(2);
    EXPECT_TRUE(isCurrent()) << "opened by other means";
}

TEST_F(CollectiblesTest, ThisWeeksSpecialCatchesAreTheWeekBoundOnesOpenThatDay) {
    // 2021-03-16 is the Tuesday of rotation week 3, the Shark's week.
    const auto ids = [](const List<Shared<CollectibleItemViewOrigin>>& items) {
        // Turns the items into their ids, so that both the members and their order are compared.
        List<std::string> result;
        for (const auto& item : items) result.Add(item->CollectibleId());
        return result;
    };
    EXPECT_EQ(ids(Collectibles().GetWeeklyUniqueCollectibles(Local(2021, 3, 16))),
              List<std::string>{"Shark"});
    // 2 March is the Tuesday of week 1, which belongs to the Lobster.
    EXPECT_EQ(ids(Collectibles().GetWeeklyUniqueCollectibles(Local(2021, 3, 2))),
              List<std::string>{"Lobster"});
    // 19 March is still in the Shark's week, so here it is the weekday alone that empties the
    // list.
    EXPECT_TRUE(Collectibles().GetWeeklyUniqueCollectibles(Local(2021, 3, 19)).IsEmpty())
        << "nothing is caught on a Friday";
}

TEST_F(CollectiblesTest, EachWeeksContestIsNamedAfterTheCatchItShows) {
    // The fishing event window titles the week's contest and pictures the week's special
    // catches under it: the two must agree (a "Pike contest" over a squid confused players).
    for (int week = 1; week <= Collectibles().RotationLength(); ++week) {
        // A Tuesday is an open day, which the weekly catches need to be listed at all. Week 1
        // gives 2 March and week 4 gives 23 March.
        const DateTime tuesday = Local(2021, 3, 2).AddDays(7.0 * (week - 1));
        ASSERT_EQ(Collectibles().GetRotationWeekIndex(tuesday), week);
        const std::string title =
            LocalizationPair(Format("Fishing.EventScoringTitle{0}", week), ESheet::Interface)
                .Localized();
        for (const auto& item : Collectibles().GetWeeklyUniqueCollectibles(tuesday)) {
            const std::string name =
                LocalizationPair("ItemName_" + item->CollectibleId(), ESheet::Collectibles)
                    .Localized();
            // The title must contain the localized item name letter for letter, including its
            // case.
            EXPECT_NE(title.find(name), std::string::npos)
                << "week " << week << ": " << title << " shows " << name;
        }
    }
}

TEST_F(CollectiblesTest, TheWindowShowsTargetsAndTheFishPoolOrderedByAvailability) {
    // Three perch are caught before the window exists, so the first text checks what it reads on
    // opening; the later catches check that it follows changes while open.
    Catch("Perch", 3);
    ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::CollectiblesWindow});
    Step(2);
    const auto window =
        PopupManager::Instance()->GetPopupByType<CollectiblesWindow>(PopupType::CollectiblesWindow);
    ASSERT_TRUE(window->IsShowed());
    EXPECT_FALSE(window->IsFishPoolShown());

    // Found by its id, so the order of the challenges in the window does not matter.
    const auto challenge = window->ChallengeWidgets().FirstOrDefault(
        [](const auto& widget) { return widget->Origin()->ChallengeId == "PondLife"; });
    ASSERT_TRUE(challenge);
    const Node& card = challenge->GetNode();
    const auto count = [&](const char* item) {
        return card.Find(Format("Items/{0}/Count", item))->GetComponent<Text>();
    };
    // The text is the number owned over the number required, and Item1 is the perch.
    EXPECT_EQ(count("Item1")->GetText(), "3/5");
    // The colour of an unfinished target, kept to see that it changes once the target is met.
    const Color plain = count("Item1")->GetColor();
    const auto claim = card.Find("Claim")->GetComponent<Button>();
    EXPECT_FALSE(claim->IsInteractable());
    Catch("Perch", 2);
    Catch("Carp", 2);
    EXPECT_EQ(count("Item1")->GetText(), "5/5");
    EXPECT_NE(count("Item1")->GetColor(), plain);
    EXPECT_TRUE(claim->IsInteractable());
    claim->Click();
    // The claim spends the five perch and moves to level 2, so the text goes from 5/5 to 0/10
    // within the click.
    EXPECT_EQ(count("Item1")->GetText(), "0/10") << "the next level's targets show at once";
    EXPECT_FALSE(claim->IsInteractable());

    window->GetNode().Find("Panel/Content/Tabs/FishPool")->GetComponent<Toggle>()->SetOn(true);
    EXPECT_TRUE(window->IsFishPoolShown());
    const List<Handle<CollectibleItemWidget>> pool = window->ItemWidgets();
    // The pool lists every collectible of the balance, including those never caught.
    ASSERT_EQ(pool.Count(), Get::GlobalEconomy().Collectibles.Count());
    for (int i = 1; i < pool.Count(); ++i) {
        const auto& before = *pool[i - 1]->Origin();
        const auto& after = *pool[i]->Origin();
        // On booleans this means that once an unavailable item appears, no available one may
        // follow it.
        EXPECT_TRUE(before.IsAvailable.Value() >= after.IsAvailable.Value());
        // Within the same group the shorter countdown comes first: what closes soonest among the
        // available, what opens soonest among the others.
        if (before.IsAvailable.Value() == after.IsAvailable.Value())
            EXPECT_LE(before.TimerSeconds.Value(), after.TimerSeconds.Value());
    }
    const auto shark = pool.FirstOrDefault(
        [](const auto& widget) { return widget->Origin()->CollectibleId() == "Shark"; });
    EXPECT_EQ(shark->GetNode().Find("Count")->GetComponent<Text>()->GetText(), "x0");
    bool needUpdate = true;
    EXPECT_THAT(shark->GetTooltipMessage(needUpdate), testing::HasSubstr("2.0%"));
    // The odds are written as the device's culture writes numbers, as the shop's prices are.
    Outside<Application>().Locale = "fr-FR";
    // French puts a comma in the number and a no-break space before the percent sign. The same
    // widget must answer differently without being reopened, so the culture is read at each call.
    EXPECT_THAT(shark->GetTooltipMessage(needUpdate), testing::HasSubstr("2,0\u00A0%"));
    window->Hide();
}

TEST_F(CollectiblesTest, TheHudButtonAppearsWithTheFirstCatchAndTabsClickOnlyWhenTheyChange) {
    // Tapping a control that is not shown makes the script throw, which is how the hidden button
    // is detected.
    EXPECT_THROW(Play("tap CollectiblesButton"), std::exception) << "hidden before any catch";
    Catch("Perch", 1);
    Step(2);
    Play("tap CollectiblesButton \n until-window CollectiblesWindow");
    // Counts the tab sounds the recording device has taken in so far, over the whole test.
    const auto switches = [&] {
        return Device().Sounds.CountIf(
            [](const auto& sound) { return sound.Clip == "tab_switch"; });
    };
    Play(
        "tap CollectiblesWindow/Tabs/FishPool \n wait 0.2 \n tap CollectiblesWindow/Tabs/Challenges"
        " \n wait 0.2 \n tap CollectiblesWindow/Tabs/Challenges \n wait 0.2");
    // Three taps give two sounds: to the fish pool and back. The third lands on the tab already
    // open and stays silent, and opening the window makes no tab sound either.
    EXPECT_EQ(switches(), 2);
    EXPECT_FALSE(Get::Service<CollectibleService>()->CollectiblesWindow()->IsFishPoolShown());
}

// Four perch are one short of the five that level 1 of PondLife asks for, so the picture has a
// challenge under way. The catches are published before the lists are handed to the window.
const WindowSample CollectiblesSample(PopupType::CollectiblesWindow, [] {
    ViewEventBus::Publish(EventCollectibleObtain{.CollectibleId = "Perch", .Count = 4});
    ViewEventBus::Publish(EventCollectibleObtain{.CollectibleId = "Crab", .Count = 2});
    return PopupArgument(CollectiblesWindowArgs{
        .ItemViewOrigins = Get::Service<CollectibleService>()->Items(),
        .CollectibleChallengeViewOrigins = Get::Service<CollectibleService>()->Challenges()});
});

} // namespace Testing
