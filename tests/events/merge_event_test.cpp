#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/data/json.h"
#include "events/merge_event/merge_event_special_logic.h"
#include "events/model/live_events.h"
#include "events/special/special_event_system.h"
#include "events/windows/token_event_windows.h"
#include "features/model/inventory_item.h"
#include "host/headless/headless_host.h"
#include "host/notification_centre.h"
#include "merge/merge_test_support.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/model/merge_order.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/model/analytics_event_data.h"
#include "services/notifications/notification_manager.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"

#include <functional>
#include <iostream>
#include <utility>

namespace Testing {
namespace {

// The shipped merge event runs from Monday to Saturday every other week; 29 December 2026 is the
// Tuesday of such a week.
class ShippedMergeEventTest : public GameTest {
protected:
    inline static const std::string Id = "MergeEvent";

    void SetUp() override {
        SetUtcNow(DateTime(2026, 12, 29, 10, 0, 0, DateTimeKind::Utc));
        StartGame();
        // The week each event reports as it starts.
        Get::Service<AnalyticsService>()->Events->SendEvent.Add(
            this, [weeks = _availableWeeks](const AnalyticsEventData& e) {
                if (e.Title != "EventAvailable") return;
                weeks->Set(std::get<std::string>(e.Data.At("ID")),
                           std::get<int>(e.Data.At("WeekNumber")));
            });
        GiveStar();
        ASSERT_TRUE(RunUntil([] { return Record() != nullptr; },
                             SpecialEventSystem::StartDelaySeconds * 90));
    }

    static void GiveStar() {
        GameState::Progress().Locations.At("Location0")->Stars = 1;
        Get::ViewVars().GlobalLocationStars.SetValue(1);
    }
    static Shared<TLEModel> Record() { return GameState::Progress().TLEModels.GetOr(Id); }
    static Shared<MergeEventSpecialLogic> Logic() {
        return Get::Service<SpecialEventSystem>()->GetSpecialLogic(Id).As<MergeEventSpecialLogic>();
    }
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }

    Shared<Map<std::string, int>> _availableWeeks = Make<Map<std::string, int>>();
};

TEST_F(ShippedMergeEventTest, TheRunBindsTheBoardWhichTheHudOpens) {
    const auto origin = Logic()->ViewOrigin();
    EXPECT_TRUE(origin->IsEventRunning.Value());
    EXPECT_TRUE(origin->IsEventVisible.Value());
    ASSERT_TRUE(Board());
    EXPECT_TRUE(Board()->IsUnlocked);
    EXPECT_TRUE(Get::ViewVars().IsMergeButtonAvailable.Value());
    EXPECT_EQ(Get::Service<MergeService>()->MilestoneOrigin(), origin);
    // The run started on Monday at midnight, local time, and lasts six days.
    const DateTime start = DateTimeUtils::UnixTimeToDateTime(Record()->StartEventTime);
    EXPECT_EQ(start.DayOfWeek(), DayOfWeek::Monday);
    const int now = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime());
    RunFor(1.5f);
    EXPECT_NEAR(origin->EventLeftSeconds.Value(), Record()->StartEventTime + 518400 - now, 3);
    EXPECT_TRUE(Get::Service<MergeService>()->IsMergeEventActiveInTime(DateTime::Now()));
    EXPECT_FALSE(
        Get::Service<MergeService>()->IsMergeEventActiveInTime(DateTime::Now().AddDays(7)));

    // The token event that runs at the same time shows its puzzle once at its start.
    CloseEventWindows();
    Play("tap SpecialEventButton/Plate \n until-window MergeWindow");
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    EXPECT_FALSE(window->FieldView()->SpawnedItems().IsEmpty());
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeWindow_FromHud.png", shots));
}

// The merge event's record keeps week 0, and its start reports that week; the token event that
// starts with it reports the week it was joined in.
TEST_F(ShippedMergeEventTest, ItsStartReportsTheWeekOfItsRecord) {
    EXPECT_EQ(Record()->NumberOfWeek, 0);
    ASSERT_TRUE(_availableWeeks->Contains(Id));
    EXPECT_EQ(_availableWeeks->At(Id), 0);
    const auto token = GameState::Progress().TLEModels.GetOr("Solvenday");
    ASSERT_TRUE(token);
    ASSERT_TRUE(_availableWeeks->Contains("Solvenday"));
    EXPECT_EQ(token->NumberOfWeek, DateTimeUtils::GetNumberOfWeek());
    EXPECT_EQ(_availableWeeks->At("Solvenday"), token->NumberOfWeek);
}

TEST_F(ShippedMergeEventTest, LeavingTheGameWithLittleEnergyRemindsWhenItIsFullAgain) {
    using Corvane::Notifications::NotificationEventType;
    Get::Service<Corvane::Notifications::NotificationManager>()->InitIOSNotification();
    CloseEventWindows();
    Play("tap SpecialEventButton/Plate \n until-window MergeWindow");
    const auto& energy = *Get::Service<MergeEnergyService>();
    EXPECT_EQ(energy.Window(), PopupManager::Instance()->GetPopupByType(PopupType::MergeWindow));
    ASSERT_NE(Board()->LastUnixTime, 0);
    const auto reminder = [this] {
        return Notifications().Pending.Find(
            static_cast<int>(NotificationEventType::Merge_EnergyFull));
    };
    const auto leaveWith = [&](int amount) {
        Get::Service<MergeEnergyService>()->AddEnergy(amount - Board()->Energy);
        GetHost().SetPaused(true);
        GetHost().SetPaused(false);
        RunFor(1);
    };

    // 41 points of two minutes each; the reminder keeps to the day's hours.
    leaveWith(59);
    ASSERT_TRUE(reminder());
    const DateTime full =
        DateTime::Now().AddSeconds(static_cast<double>(41 * energy.RefillPeriod()));
    EXPECT_GE(reminder()->FireTime, full.AddSeconds(-5));
    leaveWith(60);
    EXPECT_FALSE(reminder());
}

TEST_F(ShippedMergeEventTest, OrdersAndTopLevelMergesEarnPointsAndARestartKeepsThem) {
    ServiceEventBus::Publish(EventCollectMergeEventPoints{.Points = 20});
    EXPECT_EQ(Record()->EventPoints, 20);

    // A merge below the top of the chain earns nothing; one that reaches it earns the constant.
    const auto economy = Logic()->Economy();
    const int bonus = ParseInt(*economy->GetConstantValue("MergeMaxLevelElementPoints")).value();
    auto item = MergeFactory::CreateItem(MergeItemType::Vegetables, 1);
    item->InitEconomy(economy->GetElementEconomy(*item), true);
    ServiceEventBus::Publish(EventMergeElementMerged{.Element = item});
    EXPECT_EQ(Record()->EventPoints, 20);
    item->Level = item->LevelsEconomy->LevelsCount();
    ServiceEventBus::Publish(EventMergeElementMerged{.Element = item});
    EXPECT_EQ(Record()->EventPoints, 20 + bonus);

    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
    Restart();
    RunFor(1.5f);
    EXPECT_TRUE(Logic()->ViewOrigin()->IsEventRunning.Value());
    EXPECT_EQ(Record()->EventPoints, 20 + bonus);
    EXPECT_TRUE(Board());
}

TEST_F(ShippedMergeEventTest, TheEndResetsTheBoardAndCountsDownToTheNextRun) {
    Board()->CompletedOrders.Add(1);
    Get::Service<MergeStorageService>()->Save();
    const int start = Record()->StartEventTime;
    // Away until Sunday noon, after the run and eight days before the next.
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
    Restart(TimeSpan::FromHours(5 * 24 + 2));
    ASSERT_TRUE(RunUntil([] { return Record() == nullptr; }, 10));
    EXPECT_FALSE(Logic()->ViewOrigin()->IsEventRunning.Value());
    EXPECT_TRUE(Board()->CompletedOrders.IsEmpty());
    EXPECT_FALSE(Board()->IsUnlocked);
    EXPECT_FALSE(Get::ViewVars().IsMergeButtonAvailable.Value());
    GiveStar();
    RunFor(1.5f);
    const int now = DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime());
    EXPECT_NEAR(Logic()->ViewOrigin()->EventLeftSeconds.Value(), start + 14 * 86400 - now, 3);
    EXPECT_FALSE(Logic()->ViewOrigin()->IsEventVisible.Value());
}

TEST_F(ShippedMergeEventTest, ItsMilestonesOpenAtTheStartAndFromTheBoardAndLeadToTheBoard) {
    // The start asks for the milestones, through the queue of windows.
    ASSERT_TRUE(
        RunUntil([] { return GameState::IsShown(PopupType::MergeEventMilestonePopup); }, 120));
    const auto window = PopupManager::Instance()->GetPopupByType<TokenEventWindow>(
        PopupType::MergeEventMilestonePopup);
    EXPECT_EQ(window->Origin(), Logic()->ViewOrigin());
    EXPECT_EQ(window->Root().Find("Milestones")->Children().Count(),
              Logic()->ViewOrigin()->Milestones.Value().Count());
    EXPECT_FALSE(window->Root().Find("Tokens")) << "the merge event has no tokens";
    // It opened in the second of the start, before the event's clock ran; once it has, the window
    // counts down and offers no claim.
    RunFor(1.5f);
    EXPECT_TRUE(window->Root().Find("Timer")->IsActiveSelf());
    EXPECT_FALSE(window->Root().Find("ClaimAll")->IsActiveSelf());
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 1 \n screenshot {0}/MergeEventMilestonePopup_AtTheStart.png", shots));

    Play("tap MergeEventMilestonePopup/GoToEvent \n until-window MergeWindow");
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeEventMilestonePopup));
    // Over the board the milestones open at once.
    Play("tap MergeWindow/Top/Milestones \n until-window MergeEventMilestonePopup 2");
    EXPECT_TRUE(GameState::IsShown(PopupType::MergeWindow));
    Play("tap MergeEventMilestonePopup/Close \n wait 0.5");
    EXPECT_TRUE(GameState::IsShown(PopupType::MergeWindow));
}

TEST_F(ShippedMergeEventTest, ARunThatEndsWithRewardsLeftEndsWhenTheyAreClaimed) {
    const auto& origin = Logic()->ViewOrigin();
    const auto& first = origin->Milestones.Value().First();
    ServiceEventBus::Publish(EventCollectMergeEventPoints{.Points = first->RewardData.Requirement});
    EXPECT_EQ(first->RewardItemState.Value(), RewardItemState::CanClaim);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true);
    const float gems = GameState::Held(CurrencyType::Hard);

    // Back after the run: the finished window offers what is left, and the run waits for it.
    Restart(TimeSpan::FromHours(5 * 24 + 2));
    Play("until-window OfflineIncomeWindow \n tap OfflineIncomeWindow/Accept \n "
         "until-window MergeEventFinishedWindow");
    ASSERT_TRUE(Record());
    EXPECT_TRUE(Logic()->ViewOrigin()->IsEventRunning.Value());
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("wait 3.5 \n screenshot {0}/MergeEventFinishedWindow_AfterTheRun.png", shots));
    Play("wait 3.5 \n tap MergeEventFinishedWindow/ClaimAll \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::MergeEventFinishedWindow));
    EXPECT_FALSE(Record());
    EXPECT_FALSE(Logic()->ViewOrigin()->IsEventRunning.Value());
    EXPECT_FALSE(Board()->IsUnlocked);
    EXPECT_GT(GameState::Held(CurrencyType::Hard), gems);
}

// What the merge event's board pays: the board is written at once with what earned it (the order
// done and its piece gone, or the two pieces merged), while the event's points and the card chests
// kept for later lie in the progress, which follows later.
struct BoardEarner {
    const char* Name;
    // Readies the board for it where it is still to do; true when it is.
    std::function<bool()> Ready;
    std::function<void()> Earn;
};

void PrintTo(const BoardEarner& earner, std::ostream* out) { *out << earner.Name; }

const Shared<MergeModel>& TheBoard() { return Get::Service<MergeStorageService>()->Model(); }

Shared<MergeOrder> OrderOffered(int id) {
    const auto* found = Get::Service<MergeOrderService>()->ActiveOrders()->Find(
        [&](const auto& active) { return active->Economy.OrderId == id; });
    return found ? *found : nullptr;
}

// A piece of `type` and `level` (0 for the top of its chain, -1 for the level below) on the cell.
void PutPiece(GridPosition cell, MergeItemType type, int level) {
    const auto economy = Get::Service<SpecialEventSystem>()
                             ->GetSpecialLogic("MergeEvent")
                             .As<MergeEventSpecialLogic>()
                             ->Economy();
    const auto item = MergeFactory::CreateItem(type, 1);
    item->InitEconomy(economy->GetElementEconomy(*item), true);
    const int top = item->LevelsEconomy->LevelsCount();
    item->Level = level > 0 ? level : top + level;
    item->Index = cell;
    TheBoard()->SetElement(cell, item);
}

// The order of the shipped event, with the piece it asks for put on a free cell.
std::function<bool()> ReadyOrder(int id, MergeItemType type, int level) {
    return [=] {
        const auto order = OrderOffered(id);
        if (TheBoard()->CompletedOrders.Contains(id) || !order) return false;
        if (!order->IsReady()) {
            GridPosition cell;
            if (!TheBoard()->TryGetRandomPositionForSpawn(cell)) return false;
            PutPiece(cell, type, level);
            Get::Service<MergeOrderService>()->RecalculateOrders();
        }
        return order->IsReady();
    };
}

std::function<void()> HandIn(int id) {
    return [=] { ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = id}); };
}

bool IsEmpty(GridPosition cell) {
    const auto element = TheBoard()->TryGetElement(cell);
    return element && element->ElementType() == MergeElementType::Empty;
}

// Two free cells side by side, the same at every start of the test's save.
std::pair<GridPosition, GridPosition> FreePair() {
    const GridPosition size = TheBoard()->GetFieldSize();
    for (int x = 0; x + 1 < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            if (IsEmpty({x, y}) && IsEmpty({x + 1, y})) return {{x, y}, {x + 1, y}};
    return {{-1, -1}, {-1, -1}};
}
std::pair<GridPosition, GridPosition> ThePair;

const BoardEarner BoardEarners[] = {
    {"AnOrderHandedIn", ReadyOrder(1, MergeItemType::Vegetables, 3), HandIn(1)},
    {"AnOrderWithACardChest", ReadyOrder(3, MergeItemType::Beer, 3), HandIn(3)},
    {"AMergeToTheTop",
     [] {
         if (ThePair.first.x < 0) ThePair = FreePair();
         if (ThePair.first.x < 0) return false;
         const auto below = TheBoard()->TryGetElement(ThePair.first).As<MergeItem>();
         const auto target = TheBoard()->TryGetElement(ThePair.second).As<MergeItem>();
         // Merged already: the top piece stands on the target's cell.
         if (!below && target) return false;
         PutPiece(ThePair.first, MergeItemType::Vegetables, -1);
         PutPiece(ThePair.second, MergeItemType::Vegetables, -1);
         return true;
     },
     [] { Merge::Drag(ThePair.first, ThePair.second); }},
};

// The event's points, the gems and the card chests that wait in the inventory.
std::string Paid() {
    int chests = 0;
    for (const auto& item : GameState::Progress().InventoryItems)
        if (const auto reward = item->FirstReward();
            reward && reward->GetRewardType() == RewardType::PetChest)
            chests += reward->Amount();
    return Format("{0} points, {1} gems, {2} card chests",
                  GameState::Progress().TLEModels.At("MergeEvent")->EventPoints,
                  GameState::Held(CurrencyType::Hard), chests);
}

class MergeEventBoardKillTest : public ShippedMergeEventTest,
                                public testing::WithParamInterface<BoardEarner> {
protected:
    // The board ready for the earner, and written with the progress.
    void ReadyAndWritten() {
        ThePair = {{-1, -1}, {-1, -1}};
        ASSERT_TRUE(GetParam().Ready()) << "nothing to earn with";
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
    }
    // Ready and written, the folder kept as it stands in `Folder`, then earned on a sound disk:
    // what the earner pays once, in `Once`.
    void EarnOnceFromAWrittenBoard() {
        ASSERT_NO_FATAL_FAILURE(ReadyAndWritten());
        const std::string before = Paid();
        Folder.emplace(DataPath(""));
        GetParam().Earn();
        RunFor(2);
        Once = Paid();
        ASSERT_NE(Once, before) << "nothing was paid";
    }
    void StartWithTheEventRunning() {
        StartGame();
        ASSERT_TRUE(RunUntil([] { return Logic()->ViewOrigin()->IsEventRunning.Value(); },
                             SpecialEventSystem::StartDelaySeconds * 90));
    }
    // Earned, and the progress written with what it paid.
    void EarnAndWriteTheProgress() {
        GetParam().Earn();
        RunFor(2);
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
    }
    // Ended and started again, the board's failed writes told: earned again wherever still
    // offered, it has paid once in all.
    void ExpectPaidOnceAtTheNextStart(const std::string& where) {
        Quit();
        Logged.TakeErrors("Saving the merge board failed");
        ASSERT_NO_FATAL_FAILURE(StartWithTheEventRunning());
        if (GetParam().Ready()) GetParam().Earn();
        RunFor(2);
        EXPECT_FALSE(GetParam().Ready()) << "not earned";
        EXPECT_EQ(Paid(), Once) << where;
    }

    std::optional<FolderAtStep> Folder;
    std::string Once;
};

// A kill may leave the data folder as it stood after any change of a file; each is put back in
// turn, and at the next start, with the order handed in or the merge made again wherever the
// board still offers it, what it pays is paid once: never lost with what earned it, never twice.
TEST_P(MergeEventBoardKillTest, AKillAfterAnyWritePaysOnceWhatTheBoardEarned) {
    const BoardEarner& earner = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReadyAndWritten());
    const std::string before = Paid();
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf(earner.Earn);
    const std::string after = Paid();
    ASSERT_NE(after, before) << "nothing was paid";
    ASSERT_FALSE(earner.Ready()) << "paid, and still to do";

    int broken = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        StartGame();
        ASSERT_TRUE(RunUntil([] { return Logic()->ViewOrigin()->IsEventRunning.Value(); },
                             SpecialEventSystem::StartDelaySeconds * 90));
        if (earner.Ready()) earner.Earn();
        RunFor(2);
        EXPECT_FALSE(earner.Ready()) << "not earned";
        EXPECT_EQ(Paid(), after) << "before: " << before;
        broken += Paid() != after;
    }
    std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                        "first; {2} paid other than {3} once\n",
                        earner.Name, steps.size(), broken, after);
}

// The board's file cannot be put in place while the progress still can: the disk full for it, its
// sync failing, or the rename into its place refused. The player is told and plays on, and the
// progress is written with what the board paid; the next start finds the board as it was last
// written, with the order still offered or the pieces still apart. Done again there, it pays what
// it pays on a sound disk, once.
TEST_P(MergeEventBoardKillTest, ABoardThatCannotBeWrittenBesideTheProgressPaysOnce) {
    const BoardEarner& earner = GetParam();
    ASSERT_NO_FATAL_FAILURE(EarnOnceFromAWrittenBoard());
    const std::string told = Lang::Get("Save.BoardFailedTitle", ESheet::Common);

    using Failing = FailingStepDisk::Failing;
    for (const Failing step : {Failing::Write, Failing::Sync, Failing::Rename}) {
        SCOPED_TRACE(Format("the board's file with {0}", FailingStepDisk::Describe(step)));
        Quit([&] { Folder->PutBack({}, 0); });
        ASSERT_NO_FATAL_FAILURE(StartWithTheEventRunning());
        ASSERT_TRUE(earner.Ready());
        const auto disk = std::make_shared<FailingStepDisk>(step, MergeStorageService::FileName);
        Process::Current().Provide<IFileSystem>(disk);
        EarnAndWriteTheProgress();
        const std::string meanwhile = Paid();
        EXPECT_GT(disk->Failed(), 0) << "the board was written";
        EXPECT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::ConfirmWindow); }, 5));
        EXPECT_TRUE(Contains(Play("tree"), told)) << "the player was not told";
        ExpectPaidOnceAtTheNextStart("on the failing disk: " + meanwhile);
    }
}

// The board made afresh at a start is never written (the disk refuses its file from that start
// on), while the progress is, with what the board paid; the next start with room finds no board
// and makes another afresh, with the order still offered or the pieces still apart. Done again
// there, it pays what it pays on a sound disk, once.
TEST_P(MergeEventBoardKillTest, ABoardNeverWrittenBesideTheProgressPaysOnce) {
    const BoardEarner& earner = GetParam();
    ASSERT_NO_FATAL_FAILURE(EarnOnceFromAWrittenBoard());

    const auto disk = std::make_shared<FailingStepDisk>(FailingStepDisk::Failing::Write,
                                                        MergeStorageService::FileName);
    FileSystem = disk;
    // As before the board was first written: no board, and none known to have been.
    const std::string board = DataPath(MergeStorageService::FileName);
    const std::string settings = DataPath(".harthold/preferences.json");
    Quit([&] {
        Folder->PutBack({}, 0);
        Host::Disk().Remove(board);
        Json values = Json::Parse(*Host::Disk().Read(settings));
        values.Remove("IsBoardSaved");
        Host::Disk().Write(settings, values.ToString());
    });
    ASSERT_NO_FATAL_FAILURE(StartWithTheEventRunning());
    ThePair = {{-1, -1}, {-1, -1}};
    ASSERT_TRUE(earner.Ready());
    EarnAndWriteTheProgress();
    EXPECT_GT(disk->Failed(), 0) << "the board was written";
    const std::string meanwhile = Paid();

    FileSystem = nullptr;
    ExpectPaidOnceAtTheNextStart("on the board never written: " + meanwhile);
}

INSTANTIATE_TEST_SUITE_P(EachEarner, MergeEventBoardKillTest, testing::ValuesIn(BoardEarners),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
