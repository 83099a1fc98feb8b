/*
 * Takes the game through a rank-up: enough stars open the hall, a story is told, the player
 * confirms in two windows, the inns start over, and the reward is paid when the closing story is
 * put away. RankUp stops at that closing story and EndStory triggers the payment, so tests can
 * look at the state between the two. The later tests end the game in that gap, or at any change of
 * a file around it, and check that the reward is paid exactly once. The rank and the goods are in
 * the progress file, a mark of the owed reward in the statistics.
 */
#include "cards/card_bonus_service.h"
#include "cards/card_service.h"
#include "cards/model/card_save_records.h"
#include "cards/supervisors/supervisor_service.h"
#include "core/storage/utils.h"
#include "engine/scene/world.h"
#include "features/inventory/inventory_service.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/model/inventory_item.h"
#include "features/model/piggy_bank_view_origin.h"
#include "features/model/prestige_events.h"
#include "features/prestige/prestige_scene_view.h"
#include "features/prestige/prestige_service.h"
#include "features/season_pass/game_pass_service.h"
#include "presentation/camera/game_camera.h"
#include "screens/screen_test.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/prestige_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/save_file.h"
#include "state/statistics/game_statistic_service.h"
#include "support/file_steps.h"
#include "support/window_samples.h"
#include "ui/model/popup_events.h"

#include <iostream>

namespace Testing {
namespace {

using GameState::IsShown;
using testing::HasSubstr;

// A star figure of -1 stands for every star of every inn, while any other value is taken as it is.
Shared<PrestigeData> Rank(int level, int stars, List<Shared<RewardDataEntity>> rewards = {}) {
    const auto data = Make<PrestigeData>();
    data->PrestigeLevel = level;
    data->RequireStars = stars;
    for (const auto& reward : rewards) data->Reward->AddedRewardEntity(reward);
    return data;
}

// A card and coins: the coins are what the window shows.
const WindowSample Sample(PopupType::PrestigeWindow, [] {
    // Carries its own new origin and not the game's, so the window can be opened without a hall or
    // enough stars.
    return PrestigeWindowArgs{.PrestigeData =
                                  Rank(1, -1,
                                       {Make<SoftCurrencyRewardEntity>(250000),
                                        Make<PetRewardEntity>(1, CardType::Pet_GingerCat)}),
                              .PrestigeOrigin = Make<PrestigeOrigin>()};
});

class PrestigeTest : public ScreenTest {
protected:
    static constexpr PopupType Window = PopupType::PrestigeWindow;

    void SetUp() override { StartGame(); }

    // With 8 inns this is the 40 that the economy test expects for a row with -1.
    static int EveryStar() {
        return LocationModel::MaxStars * Get::ViewVars().AllLocations.Value().Count();
    }
    // Changes the total only, not the stars of any inn. The value is set before the event goes
    // out, so that listeners already read the new total.
    static void SetStars(int stars) {
        Get::ViewVars().GlobalLocationStars.SetValue(stars);
        ServiceEventBus::Publish(EventGlobalStarsChanged{.Stars = stars});
    }
    static const PrestigeOrigin& Origin() { return *Get::ViewVars().PrestigeOrigin; }
    static bool IsInHall() { return World::Current().IsSceneLoaded(PrestigeService::SceneName); }
    static bool IsMapCameraOn() { return GameCamera::Instance()->Camera->IsEnabled(); }
    // Also false while the hall's scene is not loaded, as there is no view to ask.
    static bool IsHallCameraFront() {
        const auto hall = World::Current().FindFirst<PrestigeSceneView>();
        return hall && hall->GetNode().Find("CameraFront")->IsActiveSelf();
    }

    // The season pass's rewards of all those stars would stand in the way of a rank-up. Their gems
    // are not what these tests count, nor the cards of their chests, whose windows are put away.
    void ClaimThePass() {
        // Noted before claiming and put back below, so that gems from the pass do not disturb
        // later comparisons.
        const float gems = GameState::Held(CurrencyType::Hard);
        const auto origin =
            Get::Service<GamePassService>()->GetViewOrigin(GamePassType::AllHartholdPass);
        for (const auto& level : origin->GamePassRewardOrigins) {
            for (const auto& reward : {level->FreeRewards, level->PaidRewards}) {
                // A level may lack its free or its paid reward, hence the null check. Only rewards
                // that can be claimed are asked for.
                if (reward && reward->CanClaim.Value())
                    ViewEventBus::Publish(
                        EventClaimGamePassReward{.Type = level->Type, .Index = reward->Index});
            }
        }
        GameState::Hold(CurrencyType::Hard, gems);
        Step(2);
        // Claimed chests can bring up this window, which would cover the buttons that the callers
        // tap next.
        if (IsShown(PopupType::CardsRewardWindow)) {
            PopupManager::Instance()->HidePopupByType(PopupType::CardsRewardWindow);
            RunFor(1);
        }
    }
    // The order matters: the stars make both the entry and the pass rewards available, and with
    // rewards still to claim, Attend would lead to a question about the pass and not into the
    // hall.
    void EnterHall() {
        SetStars(EveryStar());
        ClaimThePass();
        Play("tap LocationsButton \n until-window LocationsWindow \n tap PrestigeButton/Attend \n "
             "wait 1");
    }
    // Putting the window away counts as having read the story. After a rank-up this is the moment
    // when the reward is paid.
    void EndStory() {
        PopupManager::Instance()->HidePopupByType(PopupType::MentorWindow);
        RunFor(1);
    }
    // Returns with the closing story on screen: the rank is already raised, the reward still owed.
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void RankUp() {
        EnterHall();
        EndStory();
        Play("until-window PrestigeWindow \n tap PrestigeWindow/RankUp \n until-window "
             "ConfirmWindow \n tap ConfirmWindow/Yes");
        ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::MentorWindow); }));
    }
    // The reward entity serves only to look up the matching item. Without such an item the count
    // is 0.
    static int EpicChests() {
        const auto item =
            Get::Service<InventoryService>()->GetItem(PetChestRewardEntity(0, RarityType::Epic));
        return item ? static_cast<int>(item->FirstReward()->Amount()) : 0;
    }
};

} // namespace

TEST(PrestigeEconomyTest, EveryStarOfEveryInnOrTheRowsOwnFigureAndTheLastRowBeyondTheTable) {
    PrestigeEconomy economy;
    economy.PrestigeData = {Rank(1, -1), Rank(2, 30)};
    // Row 1 has -1, so 8 inns need all of their 40 stars. Row 2 has its own figure, 30, whatever
    // the number of inns.
    EXPECT_EQ(economy.GetRequireStars(1, 8), 40);
    EXPECT_EQ(economy.GetRequireStars(2, 8), 30);
    // Rank 7 is past the two rows and takes the last one.
    EXPECT_EQ(economy.GetRequireStars(7, 8), 30);
    // Rank 0 has no row either and also gets the last one.
    EXPECT_EQ(economy.GetPrestigeData(0)->PrestigeLevel, 2);
}

TEST_F(PrestigeTest, TheLocationsWindowShowsTheEntryOnceTheRankIsWithinReachOrWasReached) {
    // Opens the window, reads the entry and closes the window again, so that it can be called
    // after each change of stars or rank.
    const auto entry = [this] {
        Play("tap LocationsButton \n until-window LocationsWindow");
        std::string shown = IsVisible(PopupType::LocationsWindow, "PrestigeButton/Root")
                                ? Reading(PopupType::LocationsWindow, "PrestigeButton")
                                : "hidden";
        Play("back \n wait 0.5");
        return shown;
    };
    EXPECT_EQ(entry(), "hidden");
    EXPECT_FALSE(Origin().IsAvailable);

    SetStars(EveryStar());
    EXPECT_TRUE(Get::ViewVars().UINotifications.Value().GetOr(UINotificationType::Prestige));
    EXPECT_THAT(entry(), testing::AllOf(HasSubstr("Prestige rank 1"), HasSubstr("Enter the hall"),
                                        testing::Not(HasSubstr("Needs"))));

    // With rank 1 reached the entry stays visible even at a single star and now names rank 2.
    GameState::Progress().PrestigeLevel = 1;
    SetStars(1);
    // In the pattern the plus repeats the space before it, so any number of spaces may stand
    // before the figure. The figure is the full requirement, not what is left after the one star
    // held.
    EXPECT_THAT(entry(), testing::AllOf(HasSubstr("Prestige rank 2"),
                                        testing::ContainsRegex(Format("Needs +{0}$", EveryStar())),
                                        testing::Not(HasSubstr("Enter the hall"))));
}

TEST_F(PrestigeTest, RewardsOfTheSeasonPassStillToClaimAreOfferedBeforeTheHall) {
    // ClaimThePass is left out on purpose, so that unclaimed rewards are there when Attend is
    // tapped.
    SetStars(EveryStar());
    Play("tap LocationsButton \n until-window LocationsWindow \n tap PrestigeButton/Attend \n "
         "until-window ConfirmWindow \n tap ConfirmWindow/Yes \n until-window "
         "AllHartholdPassWindow");
    EXPECT_FALSE(IsInHall());
}

TEST_F(PrestigeTest, TheFirstVisitTellsTheStoryAndLeavingWithoutConfirmingChangesNothing) {
    EnterHall();
    EXPECT_TRUE(IsInHall());
    EXPECT_FALSE(IsMapCameraOn());
    EXPECT_FALSE(IsShown(PopupType::IngameHud));
    EXPECT_TRUE(IsShown(PopupType::MentorWindow));
    EXPECT_FALSE(IsShown(Window));
    // The camera moves to the front only after the story, together with the rank window.
    EXPECT_FALSE(IsHallCameraFront());

    EndStory();
    EXPECT_TRUE(IsShown(Window));
    EXPECT_TRUE(IsHallCameraFront());
    EXPECT_EQ(Reading(Window, "Rank/Number"), "1");

    // Leaving has to undo what entering did: the scene goes, the map camera and the HUD return, no
    // loading screen stays, and the rank is still 0.
    Play("back \n wait 1");
    EXPECT_FALSE(IsInHall());
    EXPECT_TRUE(IsMapCameraOn());
    EXPECT_TRUE(IsShown(PopupType::IngameHud));
    EXPECT_FALSE(IsShown(PopupType::LoadingScreenWindow));
    EXPECT_EQ(GameState::Progress().PrestigeLevel, 0);

    // The story is told once for each rank.
    EnterHall();
    EXPECT_FALSE(IsShown(PopupType::MentorWindow));
    EXPECT_TRUE(IsShown(Window));
}

TEST_F(PrestigeTest, DecliningTheConfirmationKeepsTheWindowOpen) {
    // Opened straight from the sample, so no hall is needed. Its 250,000 coins are what the next
    // line looks for.
    Open(Window, WindowSample::ArgumentFor(Window));
    EXPECT_THAT(Reading(Window, "Reward"), HasSubstr("250"));
    Play("tap PrestigeWindow/RankUp \n until-window ConfirmWindow \n tap ConfirmWindow/No \n wait "
         "0.5");
    EXPECT_TRUE(IsShown(Window));
    EXPECT_EQ(GameState::Progress().PrestigeLevel, 0);
}

TEST_F(PrestigeTest, ARankUpStartsTheInnsOverAndPaysOnceTheEndOfTheStoryIsRead) {
    // Starting from another inn makes the return to Location0 visible.
    TravelTo("Location1");
    GameState::Progress().Locations.At("Location0")->Stars = 5;
    const float gems = GameState::Held(CurrencyType::Hard);
    // The card has to be owned before it can be assigned. The assignment and its bonus must both
    // be gone after the rank-up.
    Get::Service<CardService>()->AddCardShards(CardType::Supervisor_Agnes, 5);
    Get::Service<SupervisorService>()->Assign(
        "Location0", "Reception",
        Get::Service<CardService>()->FindCard(CardType::Supervisor_Agnes));
    // Far more than any capacity, so the new limit must cut it.
    GameState::Progress().PiggyBankModel->BankValue = 1e12f;

    RankUp();
    EXPECT_EQ(GameState::Progress().PrestigeLevel, 1);
    EXPECT_TRUE(GameState::Progress().SupervisorAssignations.IsEmpty());
    EXPECT_EQ(Get::Service<CardBonusService>()->GetSupervisorBonus(
                  CardBonusType::SupervisorServiceSpeed, "Location0", "Reception"),
              0);
    EXPECT_EQ(GameState::Progress().ActiveLocation, "Location0");
    EXPECT_EQ(Get::ViewVars().CurrentLocationId.Value(), "Location0");
    EXPECT_EQ(GameState::Progress().Locations.At("Location0")->Stars, 0);
    EXPECT_FALSE(GameState::Progress().Locations.At("Location1")->IsPurchased);
    // Still 0 here, because the closing story is open and the reward waits for its end.
    EXPECT_EQ(EpicChests(), 0);
    EXPECT_EQ(Origin().PrestigeLevel, 1);
    // The piggy bank holds no more than the new rank lets it.
    EXPECT_EQ(GameState::Progress().PiggyBankModel->BankValue,
              Get::ViewVars().PiggyBankOrigin->MaxAmount.Value());

    EndStory();
    EXPECT_EQ(EpicChests(), 1);
    // The reward is one epic chest and 100 gems, and once it is paid the unclaimed mark is
    // cleared.
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems + 100);
    EXPECT_FALSE(
        GameState::Statistic().AvailableData.GetOr(PrestigeService::PrestigeRewardUnclaimedKey));
    EXPECT_FALSE(IsShown(PopupType::LoadingScreenWindow));

    // The next rank's story is told again.
    EnterHall();
    EXPECT_TRUE(IsShown(PopupType::MentorWindow));
}

TEST_F(PrestigeTest, ARewardStillOwedWhenTheGameEndsIsPaidAfterTheNextStart) {
    // The progress holds the rank-up and the reward it owes before anything else happens, so that
    // a game that ends at once finds them too: the write is on its way, and a game that ends
    // finishes the writes on their way first. On a busy phone they lag behind the game.
    std::optional<std::pair<int, std::optional<int>>> written;
    // The rank-up loads the progress again and so raises this event. Only the first one is looked
    // at, as later loads would show a later state of the file.
    ServiceEventBus::Subscribe(Action<EventProgressLoaded>(this, [&] {
        if (written) return;
        // The file can be read only after the writes under way are done, since the slow disk used
        // below holds them back.
        Utils::FinishPendingWrites();
        const auto progress = SaveFile<PlayerProgressData>("progress").Load();
        written = {progress->PrestigeLevel, progress->PrestigeRankOwed};
    }));
    DiskStepsOf([&] { RankUp(); }, std::make_shared<SlowDisk>());
    // An optional without a value equals no pair, so this also fails if the event never came.
    EXPECT_EQ(written, std::make_pair(1, std::optional<int>(1)));
    RunFor(10);
    // The closing story was never put away, so the next start has to tell it again, and the chest
    // comes only when it ends.
    Restart();
    ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::MentorWindow); }));
    EXPECT_EQ(EpicChests(), 0);
    EndStory();
    EXPECT_EQ(EpicChests(), 1);
    EXPECT_EQ(GameState::Progress().PrestigeLevel, 1);
}

// The rank-up writes the rank to the progress and the mark of its owed reward to the statistics;
// the reward is paid as the end of its story is read: its goods go to the progress, the mark from
// the statistics. Two files each time. Killed after any change of a file from the confirmation or
// from the end of the story on, or on a disk that fills up at any of those writes, a later start
// has paid the reward once where it has the rank, by telling the end again and paying then where
// it was not paid, and has neither where the rank did not reach the disk.
TEST_F(PrestigeTest, ARewardIsPaidOnceWhereverAKillOrAFullDiskEndsTheRankUpOrItsPayment) {
    const auto confirm = [this] {
        Play("tap ConfirmWindow/Yes");
        EXPECT_TRUE(RunUntil([] { return IsShown(PopupType::MentorWindow); }));
        // Leaves time for the saves that follow the rank-up, so that their file changes fall
        // within the recorded stretch.
        RunFor(12);
    };
    // A start after a while tells of the income meanwhile.
    const auto acceptTheIncome = [this] {
        if (RunUntil([] { return IsShown(PopupType::OfflineIncomeWindow); }, 15)) {
            PopupManager::Instance()->HidePopupByType(PopupType::OfflineIncomeWindow);
            RunFor(1);
        }
    };
    const auto readTheEnd = [this] {
        EndStory();
        RunFor(12);
    };
    const struct {
        const char* Name;
        // Brings the game to the stretch, the first time and at a start on the folder before it.
        std::function<void()> Ready;
        std::function<void()> Stretch;
    } stretches[] = {
        {"the rank-up",
         [&] {
             acceptTheIncome();
             EnterHall();
             EndStory();
             Play("until-window PrestigeWindow \n tap PrestigeWindow/RankUp \n until-window "
                  "ConfirmWindow");
         },
         confirm},
        {"the end of its story",
         [&] {
             // The folder may hold either state: at rank 0 the rank-up is played first, at rank 1
             // the start itself tells the closing story again.
             if (GameState::Progress().PrestigeLevel == 0) {
                 acceptTheIncome();
                 RankUp();
             }
             ASSERT_TRUE(RunUntil([] { return IsShown(PopupType::MentorWindow); }, 5));
         },
         readTheEnd},
    };
    for (const auto& stretch : stretches) {
        SCOPED_TRACE(stretch.Name);
        stretch.Ready();
        // Both steps come before the folder is copied. A save still on its way would be missing
        // from the copy and turn up among the stretch's own changes.
        Get::Service<Data::GameStatisticService>()->SaveProgress();
        Utils::FinishPendingWrites();
        // Gems, chests and rank before the stretch are the measure for every later start.
        const float gems = GameState::Held(CurrencyType::Hard);
        const int chests = EpicChests();
        const int rank = GameState::Progress().PrestigeLevel;
        // The copy is taken before the stretch runs, and the next line plays it once while noting
        // each change of a file in order.
        const FolderAtStep folder(DataPath(""));
        const std::vector<NotingDisk::Step> steps = DiskStepsOf(stretch.Stretch);
        const auto expectPaidOnce = [&] {
            StartGame();
            if (RunUntil([] { return IsShown(PopupType::MentorWindow); }, 5)) EndStory();
            RunFor(2);
            // Tells whether the rank-up reached the disk. In the first stretch rank is 0, so a
            // start is paid only if this is true. In the second rank is already 1, so one chest
            // and 100 gems are due wherever the game was ended.
            const bool isRanked = GameState::Progress().PrestigeLevel > rank;
            EXPECT_EQ(GameState::Progress().PrestigeLevel, isRanked ? rank + 1 : rank);
            EXPECT_EQ(EpicChests(), chests + (isRanked || rank > 0 ? 1 : 0))
                << "at rank " << GameState::Progress().PrestigeLevel;
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems + (isRanked || rank > 0 ? 100 : 0));
            EXPECT_FALSE(GameState::Statistic().AvailableData.GetOr(
                PrestigeService::PrestigeRewardUnclaimedKey));
        };
        // Runs from no change kept to all of them kept, so three changes make four starts.
        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files{2}", count, steps.size(),
                                count ? ": " + steps[count - 1].Path : std::string()));
            // Rebuilds the folder as it was after the first count changes, and the next start
            // reads that.
            Quit([&] { folder.PutBack(steps, count); });
            expectPaidOnce();
        }
        // Only steps with bytes need room on the disk. Other changes of files are left out of this
        // count.
        const auto writes = static_cast<size_t>(std::ranges::count_if(
            steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));
        for (size_t room = 0; room < writes; ++room) {
            SCOPED_TRACE(Format("the disk full after {0} of {1} writes", room, writes));
            Quit([&] { folder.PutBack(steps, 0); });
            StartGame();
            stretch.Ready();
            // Put in only after Ready, so that the room is used up by the stretch's writes alone.
            // With room below the number of writes, at least one of them fails.
            Process::Current().Provide<IFileSystem>(std::make_shared<FillingDisk>(room, ""));
            stretch.Stretch();
            Utils::FinishPendingWrites();
            // Nothing is put back here: the next start has to cope with the files just as the full
            // disk left them.
            Quit();
            // These errors are expected in this part, so they are taken out of the log.
            Logged.TakeErrors("No space left on device");
            expectPaidOnce();
        }
        // Returns to the state before the stretch, so that the next stretch does not build on the
        // last failed run.
        Quit([&] { folder.PutBack(steps, 0); });
        StartGame();
        std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                            "first, the disk full at each of its {2} writes\n",
                            stretch.Name, steps.size(), writes);
    }
}

// A save of an older version knows no rank paid: the statistics' mark tells whether the reward of
// its rank is owed, once.
TEST_F(PrestigeTest, ASaveOfAnOlderVersionPaysTheRewardItsMarkOwesOnce) {
    RankUp();
    EndStory();
    const float gems = GameState::Held(CurrencyType::Hard);
    // The paid case comes first because it leaves gems and chests unchanged. The owed case adds to
    // them, and the figures taken above would no longer fit a case after it.
    for (const bool isOwed : {false, true}) {
        SCOPED_TRACE(isOwed ? "owed" : "paid");
        // With both values empty the save looks like one that knows neither field, which leaves
        // the mark in the statistics to decide.
        GameState::Progress().PrestigeRankPaid.reset();
        GameState::Progress().PrestigeRankOwed.reset();
        GameState::Statistic().AvailableData.Set(PrestigeService::PrestigeRewardUnclaimedKey,
                                                 isOwed);
        // Both files are written and finished before the restart, since the mark and the emptied
        // fields are in different ones.
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
        Get::Service<Data::GameStatisticService>()->SaveProgress();
        Utils::FinishPendingWrites();
        // The first start may pay and the second must not pay again, so the same figures hold for
        // both.
        for (int start = 0; start < 2; ++start) {
            Restart();
            if (RunUntil([] { return IsShown(PopupType::MentorWindow); }, 5)) EndStory();
            RunFor(2);
            // One chest comes from the rank-up at the top of the test. An owed reward makes it 2
            // and adds 100 gems.
            EXPECT_EQ(EpicChests(), isOwed ? 2 : 1);
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems + (isOwed ? 100 : 0));
        }
    }
}

} // namespace Testing
