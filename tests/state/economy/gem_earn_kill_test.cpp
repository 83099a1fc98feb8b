// Gems earned by a claim, against a kill after any change of a file that the claim makes. Whatever
// the kill leaves, the next start and the claims that the game still offers there pay the gems
// once: the backend and the device end with them, never without and never with them twice.
#include "cards/collectibles/collectible_service.h"
#include "cards/collectibles/collectible_view_origins.h"
#include "cards/model/collectible_economy_data.h"
#include "cards/model/collectible_events.h"
#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/button.h"
#include "events/locations/location_event_reward_system.h"
#include "events/model/event_reward_milestone.h"
#include "events/model/live_events.h"
#include "events/special/special_event_reward_system.h"
#include "events/token/token_event_special_logic.h"
#include "features/model/feature_save_records.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_service.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "merge/merge_test_support.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_model.h"
#include "merge/model/merge_order.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/user_credentials.h"
#include "presentation/model/view_common_vars.h"
#include "quests/books/quest_book.h"
#include "quests/books/quest_system.h"
#include "quests/model/quest_events.h"
#include "quests/model/quest_save_records.h"
#include "screens/windows/notices/rate_window.h"
#include "services/prompts/app_rating_service.h"
#include "shop/free/shop_free_items_service.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/economy/gem_earns.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/wallet/currency_system.h"
#include "support/backend_game_test.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/model/popup_type.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace Testing {
namespace {

class GemEarnKillTest : public BackendGameTest, public testing::WithParamInterface<int> {
protected:
    // Which of `Earns` the test claims: its parameter, unless the suite gives it more to say.
    virtual int EarnNumber() const { return GetParam(); }
    const Earn& TheEarn() const { return Earns[EarnNumber()]; }

    void Start() {
        Settings.CommunityUrl = "https://chat.test/join";
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(Settled());
        TheEarn().MakeReady();
        RunFor(1);
    }

    StandIn::Account Account() {
        StandIn::Account account;
        Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
        return account;
    }

    // The claim played once after a start whose save has settled, with the changes of files it
    // made: what it earned, the account before and after it, and the folder as it was before it.
    struct FirstClaim {
        int Gems = 0;
        int Earned = 0;
        StandIn::Account Before;
        StandIn::Account After;
        std::optional<FolderAtStep> Folder;
        std::vector<NotingDisk::Step> Steps;
    };

    void ClaimOnce(FirstClaim& claim) {
        Start();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        ASSERT_TRUE(Settled());
        claim.Gems = BackendGems();
        claim.Before = Account();
        claim.Folder.emplace(DataPath(""));
        claim.Steps = DiskStepsOf([&] {
            TheEarn().Claim();
            RunFor(1);
        });
        ASSERT_TRUE(Settled());
        claim.Earned = BackendGems() - claim.Gems;
        ASSERT_GT(claim.Earned, 0) << "the claim gave no gems";
        claim.After = Account();
    }

    // After the player claimed again at a later start: the gems of the first claim, once, on the
    // account and on screen.
    bool IsPaidOnce(const FirstClaim& claim) {
        const int owed = claim.Gems + claim.Earned;
        EXPECT_TRUE(Settled());
        EXPECT_EQ(BackendGems(), owed);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), owed);
        if (TheEarn().ExpectWhole) TheEarn().ExpectWhole();
        return BackendGems() == owed;
    }
};

// The earns whose claim is kept where no other kind keeps it: in the progress with its record, in
// the board's file, and in the statistics.
class GemEarnFullDiskTest : public GemEarnKillTest {};

// Every earn on a disk that fails as the kill and full-disk rows do not play it.
class GemEarnFailingDiskTest : public GemEarnKillTest {
protected:
    static constexpr int MostWaitingEarns = 16;

    // From the folder and the account before the first claim, on a disk with room for the
    // ledger's file alone: as many earns as a start trusts wait, or `waiting`, and the player
    // claims once more.
    void ClaimPastTheWaitingEarns(const FirstClaim& first, int waiting = MostWaitingEarns) {
        Quit([&] { first.Folder->PutBack(first.Steps, 0); });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = first.Before; });
        Start();
        Process::Current().Provide<IFileSystem>(
            std::make_shared<FillingDisk>(0, ApiCoinsTransactionsService::StorageName));
        // Gems that nothing marks: the backend has them only once the progress holds them.
        for (int earn = 0; earn < waiting; ++earn)
            Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Hard, 1, "Test", {},
                                                           CoinsOperationType::Earn);
        TheEarn().Claim();
        RunFor(2);
        Utils::FinishPendingWrites();
    }
};

// The claim past the earns waiting, against a kill in the write that holds it at last.
class GemEarnPastRecordsKillTest : public GemEarnFailingDiskTest {
protected:
    // With `waiting` earns of one gem waiting for the progress on the full disk: the disk makes
    // room, and the game is killed after any change of files of the write that follows, the one
    // that holds the claim at last, or after any of the first `kills` once the progress is in
    // place. Of those kills, in their order, it plays the `share`-th of every `shares`. Gives how
    // many kills the next start and the claims it still offers paid other than the claim's gems
    // once and the waiting earns'.
    int PaidOtherThanOnceWhereverAKillEndsTheWrite(
        int waiting, std::ptrdiff_t kills = std::numeric_limits<std::ptrdiff_t>::max(),
        int share = 0, int shares = 1);
};

// The same against every kill of the write, each of which takes a start: the kills are dealt in
// turn to `KillShares` tests, so that none of them takes minutes longer than any other test of the
// run. The parameter is the earn's number times `KillShares`, plus the share.
constexpr int KillShares = 3;
class GemEarnPastRecordsKillShareTest : public GemEarnPastRecordsKillTest {
protected:
    int EarnNumber() const override { return GetParam() / KillShares; }
    int Share() const { return GetParam() % KillShares; }
};

// The claims whose state only the progress keeps, the statistics or the board.
class GemEarnPutBackTest : public GemEarnKillTest {
protected:
    void ClaimAgainAfterItsGemsMovedToANewAccount();
};
// The same on a backend that weighs a gems change by its amount alone, whatever its kind says.
class GemEarnPutBackSignTakenTest : public GemEarnPutBackTest {};
// Those whose state the progress keeps.
class GemEarnNewProgressTest : public GemEarnKillTest {};

// The claims whose run saves the settings.
class GemEarnUnsavedSettingsTest : public GemEarnKillTest {};

std::vector<int> EarnsOf(std::initializer_list<std::string_view> kinds) {
    std::vector<int> found;
    for (const std::string_view kind : kinds)
        for (int i = 0; i < int(std::size(Earns)); ++i)
            if (Earns[i].Kind == kind) found.push_back(i);
    return found;
}

std::string NameOfEarn(const testing::TestParamInfo<int>& info) {
    std::string name = Earns[info.param].Kind;
    std::erase(name, ' ');
    return name;
}

// Each of the earns once for each share of its kills.
std::vector<int> SharesOf(const std::vector<int>& earns) {
    std::vector<int> shares;
    for (const int earn : earns)
        for (int share = 0; share < KillShares; ++share)
            shares.push_back(earn * KillShares + share);
    return shares;
}

std::string NameOfShare(const testing::TestParamInfo<int>& info) {
    return Format("{0}{1}of{2}", NameOfEarn({info.param / KillShares, info.index}),
                  info.param % KillShares + 1, KillShares);
}

} // namespace

TEST_P(GemEarnKillTest, TheGemsOfAClaimReachTheAccountOnceWhereverAKillEndsIt) {
    const Earn& earn = TheEarn();
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    const std::vector<NotingDisk::Step>& steps = first.Steps;
    // The first write of the ledger's file: before it the backend cannot have heard of the gems.
    size_t ledger = 0;
    while (ledger < steps.size() && !steps[ledger].Path.ends_with(".dat")) ++ledger;
    ASSERT_LT(ledger, steps.size()) << "the ledger never wrote the claim's gems";

    int broken = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { first.Folder->PutBack(steps, count); });
        Backend->Change([&](StandIn::Store& store) {
            *store.FindUser(1) = count <= ledger ? first.Before : first.After;
        });
        Logged.TakeErrors("Couldn't connect to server");
        Start();
        // Whatever the start still offers, the player claims.
        earn.Claim();
        RunFor(2);
        broken += !IsPaidOnce(first);
    }
    std::cout << Format("{0}: killed after each of its {1} changes of files and before the first, "
                        "and claimed again at the next start; {2} paid other than once\n",
                        earn.Kind, steps.size(), broken);
}

// The disk fills up at each write of a claim in turn, and the game ends on the full disk; it starts
// again with room, and the player claims whatever the game still offers: the gems reach the
// account once, never twice and never not at all.
TEST_P(GemEarnFullDiskTest, TheGemsOfAClaimReachTheAccountOnceWhereverTheDiskFillsUp) {
    const Earn& earn = TheEarn();
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    const std::vector<NotingDisk::Step>& steps = first.Steps;
    const auto writes = static_cast<size_t>(
        std::ranges::count_if(steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));

    int broken = 0;
    for (size_t room = 0; room < writes; ++room) {
        SCOPED_TRACE(Format("the disk full after {0} of the claim's {1} writes", room, writes));
        Quit([&] { first.Folder->PutBack(steps, 0); });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = first.Before; });
        Start();
        const auto disk = std::make_shared<FillingDisk>(room, "");
        Process::Current().Provide<IFileSystem>(disk);
        earn.Claim();
        RunFor(2);
        Utils::FinishPendingWrites();
        Quit();
        // What the end on the full disk could not write.
        Logged.TakeErrors("No space left on device");
        Start();
        earn.Claim();
        RunFor(2);
        broken += !IsPaidOnce(first);
    }
    std::cout << Format("{0}: the disk full at each of its {1} writes, and claimed again at the "
                        "next start with room; {2} paid other than once\n",
                        earn.Kind, writes, broken);
}

// One file that the claim puts in place cannot be written for good (its write, its sync or the
// rename into its place refused, in turn from file to file) while the others still can; the player
// claims again wherever the game still offers it, and the game plays on through its timed saves
// before it ends there. At the next start, with room, and the claims it still offers, the gems
// reach the account once.
TEST_P(GemEarnKillTest, TheGemsOfAClaimReachTheAccountOnceWhereOneOfItsFilesCannotBeWritten) {
    const Earn& earn = TheEarn();
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    const List<std::string> names = NamesPutInPlace(first.Steps);
    ASSERT_FALSE(names.IsEmpty());

    int broken = 0;
    for (int i = 0; i < names.Count(); ++i) {
        const FailingStepDisk::Failing kind = FailingStepDisk::InTurn(i);
        SCOPED_TRACE(Format("{0} with {1}", names[i], FailingStepDisk::Describe(kind)));
        Quit([&] { first.Folder->PutBack(first.Steps, 0); });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = first.Before; });
        Start();
        const auto disk = std::make_shared<FailingStepDisk>(kind, "/" + names[i]);
        Process::Current().Provide<IFileSystem>(disk);
        earn.Claim();
        RunFor(2);
        earn.Claim();
        // Two of the timed saves of the progress.
        RunFor(10);
        Utils::FinishPendingWrites();
        EXPECT_GT(disk->Failed(), 0) << "the file was written";
        Quit();
        Logged.TakeErrors(names[i]);
        Start();
        earn.Claim();
        RunFor(2);
        broken += !IsPaidOnce(first);
    }
    std::cout << Format("{0}: each of its {1} files refused for good in turn ({2}), and claimed "
                        "again at the next start with room; {3} paid other than once\n",
                        earn.Kind, names.Count(), Join(names, ", "), broken);
}

// As many earns as a start trusts wait for a write of the progress, on a disk that has room for the
// ledger's file alone, and the player claims once more. The game ends on that disk, or the disk
// makes room first; it starts again with room, and the player claims whatever the game still
// offers: the claim's gems reach the account once.
TEST_P(GemEarnFailingDiskTest, AClaimPastTheEarnsWaitingOnAFullDiskIsPaidOnce) {
    const Earn& earn = TheEarn();
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    for (const bool isRoomMade : {false, true}) {
        SCOPED_TRACE(isRoomMade ? "the disk made room" : "ended on the full disk");
        ClaimPastTheWaitingEarns(first);
        const int marked = isRoomMade ? MostWaitingEarns : 0;
        if (isRoomMade) {
            Process::Current().Provide<IFileSystem>(std::make_shared<NotingDisk>());
            Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
            RunFor(2);
            Utils::FinishPendingWrites();
        }
        Quit();
        Logged.TakeErrors("No space left on device");
        Logged.TakeErrors("wait for the progress to reach the disk");
        Start();
        earn.Claim();
        RunFor(2);
        first.Gems += marked;
        EXPECT_TRUE(IsPaidOnce(first)) << earn.Kind;
        first.Gems -= marked;
    }
}

int GemEarnPastRecordsKillTest::PaidOtherThanOnceWhereverAKillEndsTheWrite(int waiting,
                                                                           std::ptrdiff_t kills,
                                                                           int share, int shares) {
    const Earn& earn = TheEarn();
    FirstClaim first;
    ClaimOnce(first);
    if (HasFatalFailure()) return 1;
    ClaimPastTheWaitingEarns(first, waiting);
    Logged.TakeErrors("No space left on device");
    // The folder and the account as the full disk left them.
    const FolderAtStep full(DataPath(""));
    const StandIn::Account before = Account();
    const std::vector<NotingDisk::Step> steps = DiskStepsOf(
        [] { Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;"); });
    EXPECT_TRUE(Settled());
    const StandIn::Account after = Account();
    const auto isOfTheProgress = [](const NotingDisk::Step& step) {
        return Contains(step.Path, ProgressStorageService::FILENAME_PROGRESS);
    };
    const auto isOfTheGems = [&](const NotingDisk::Step& step) {
        return isOfTheProgress(step) ||
               Contains(step.Path, ApiCoinsTransactionsService::StorageName);
    };
    const auto firstStep = [&](auto isIt) {
        return std::ranges::find_if(steps, isIt) - steps.begin();
    };
    // The waiting earns are the backend's once the progress that holds them is in place; before
    // the ledger's first write the backend cannot have heard of them.
    const auto landed = firstStep([&](const NotingDisk::Step& step) {
        return isOfTheProgress(step) && !step.Path.ends_with(".writing");
    });
    const auto ledger =
        firstStep([](const NotingDisk::Step& step) { return step.Path.ends_with(".dat"); });
    EXPECT_LT(ledger, std::ssize(steps)) << "the ledger never wrote the waiting earns";

    int broken = 0;
    int kill = 0;
    for (std::ptrdiff_t count = 0; count <= std::ssize(steps); ++count) {
        if (count > 0 && count < std::ssize(steps) &&
            (!isOfTheGems(steps[count - 1]) || count - landed > kills))
            continue;
        if (kill++ % shares != share) continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { full.PutBack(steps, size_t(count)); });
        Backend->Change(
            [&](StandIn::Store& store) { *store.FindUser(1) = count <= ledger ? before : after; });
        Logged.TakeErrors("Couldn't connect to server");
        Start();
        earn.Claim();
        RunFor(2);
        const int paid = count > landed ? waiting : 0;
        first.Gems += paid;
        broken += !IsPaidOnce(first);
        first.Gems -= paid;
    }
    return broken;
}

// The same claim past the earns waiting on the full disk; the disk makes room, and the game is
// killed after any change of files of the write that follows, the one that holds the claim at last.
// The next start and the claims it still offers pay the claim's gems once, and the waiting earns'.
TEST_P(GemEarnPastRecordsKillShareTest,
       AClaimPastTheEarnsWaitingIsPaidOnceWhereverAKillEndsItsWrite) {
    EXPECT_EQ(PaidOtherThanOnceWhereverAKillEndsTheWrite(MostWaitingEarns,
                                                         std::numeric_limits<std::ptrdiff_t>::max(),
                                                         Share(), KillShares),
              0)
        << TheEarn().Kind;
}

// More earns wait than a start trusts and the ledger's file kept ids of before: every earn of the
// run keeps its id there, so a kill once the progress that holds them is in place, before the
// ledger has them all, loses none of them.
TEST_P(GemEarnPastRecordsKillTest, EveryEarnWaitingInTheRunIsPaidOnceWhereverAKillEndsItsWrite) {
    const int waiting = MostWaitingEarns + ApiCoinsTransactionsService::MostAwaitedEarns + 1;
    EXPECT_EQ(PaidOtherThanOnceWhereverAKillEndsTheWrite(waiting, waiting), 0) << TheEarn().Kind;
}

// A disk that refuses the settings alone, as one that fills up just then: the install's mark, the
// logins set aside or given up, the links declined and the copies sent are saved there unchecked.
class SettingsRefusingDisk : public NotingDisk {
public:
    void Write(const std::string& path, std::string_view bytes) override {
        const bool isSettings = Contains(path, Host::DataFolder::PreferencesName) ||
                                Contains(path, Format("/{0}/", Host::DataFolder::ApartName)) ||
                                Contains(path, Format("/{0}/", Host::DataFolder::ApartCopyName));
        if (isSettings) {
            IsRefused = true;
            throw StorageError("Cannot write " + path + ": No space left on device");
        }
        NotingDisk::Write(path, bytes);
    }
    std::atomic<bool> IsRefused = false;
};

// The claim made on a disk that refuses every save of the settings in that run, the install's mark
// that its gems' change id is drawn from made in it (the rating's; a start makes the mark, and the
// settings here are those of an install that no start has marked yet); the game ends there and
// starts again with room, and the player claims whatever the game still offers: the gems reach the
// account once.
TEST_P(GemEarnUnsavedSettingsTest, AClaimWhileTheSettingsCannotBeSavedIsPaidOnce) {
    const Earn& earn = TheEarn();
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    const std::string path =
        DataPath(Files::Combine(".harthold", Host::DataFolder::PreferencesName));
    const std::string mark = std::string(BackendApi::UserCredentials::InstallMarkKey) + ".value";
    const std::string apart =
        DataPath(Files::Combine(Files::Combine(".harthold", Host::DataFolder::ApartName), mark));
    const std::string apartCopy = DataPath(
        Files::Combine(Files::Combine(".harthold", Host::DataFolder::ApartCopyName), mark));
    const auto disk = std::make_shared<SettingsRefusingDisk>();
    FileSystem = disk;
    Quit([&] {
        first.Folder->PutBack(first.Steps, 0);
        Json settings = Json::Parse(*Host::Disk().Read(path));
        settings.GetMembers().RemoveAll([](const Json::Member& member) {
            return member.Key == BackendApi::UserCredentials::InstallMarkKey;
        });
        Host::Disk().Write(path, settings.ToString());
        // Kept apart from the settings since, in two copies.
        std::filesystem::remove(apart);
        std::filesystem::remove(apartCopy);
    });
    Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = first.Before; });
    Start();
    FileSystem = nullptr;
    earn.Claim();
    RunFor(2);
    Utils::FinishPendingWrites();
    Quit();
    EXPECT_TRUE(disk->IsRefused) << "the run saved no settings";
    Logged.TakeErrors("No space left on device");
    Start();
    earn.Claim();
    RunFor(2);
    EXPECT_TRUE(IsPaidOnce(first)) << earn.Kind;
}

// A quest's claim beside the merge board's full energy, bought with gems.
class GemEarnAndSpendKillTest : public BackendGameTest {
protected:
    static Shared<MergeEconomy> Economy() {
        return EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
    }
    static Shared<MergeModel> Board() { return Get::Service<MergeStorageService>()->Model(); }
    // The gems held, and the energy that the board sold at its price.
    static long long Worth() {
        const List<int> costs =
            MergeConstants::GetIntArray(*Economy(), MergeConstants::Economy_EnergyPurchaseCosts)
                .value_or(List<int>());
        long long sold = 0;
        for (int k = 0; k < Board()->EnergyPurchaseCount && !costs.IsEmpty(); ++k)
            sold += costs[std::min(k, costs.Count() - 1)];
        return static_cast<long long>(GameState::Held(CurrencyType::Hard)) + sold;
    }
    StandIn::Account Account() {
        StandIn::Account kept;
        Backend->Change([&](StandIn::Store& store) { kept = *store.FindUser(1); });
        return kept;
    }
    void Start() {
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(Settled());
        Get::Service<MergeService>()->InitMergeService(Economy(), nullptr);
        TheQuest.MakeReady();
        RunFor(1);
    }
    // The first start, with 1000 gems on the account and everything written.
    void StartWithGems() {
        Start();
        Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = 1000; });
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        ASSERT_TRUE(Settled());
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        ASSERT_TRUE(Settled());
    }

    const Earn& TheQuest = Earns[1];
};

// A claim and a purchase on the merge board in one frame: the purchase hands the claim's gems to
// the ledger ahead of its own charge, before the progress's next write would have held the claim.
// A kill after any change of a file, a restart and the claim made again wherever the game still
// offers it leave the gems and what the board sold worth what they were, and the claim's gems
// once more.
TEST_F(GemEarnAndSpendKillTest, AnEarnThatASpendOfTheSameFrameHandsOverIsPaidOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWithGems());
    const long long before = Worth();
    const StandIn::Account unpaid = Account();
    Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
    Play("until-window ConfirmWindow \n wait 1");
    const Handle<Node> yes =
        PopupManager::Instance()->GetPopupByType(PopupType::ConfirmWindow)->Root().Find("Yes");
    const FolderAtStep folder(DataPath(""));

    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] {
        const float held = GameState::Held(CurrencyType::Hard);
        TheQuest.Claim();
        ASSERT_GT(GameState::Held(CurrencyType::Hard), held) << "the claim paid no gems at once";
        yes->GetComponent<Button>()->Click();
        ASSERT_GT(Board()->EnergyPurchaseCount, 0) << "the board sold nothing";
        RunFor(1);
    });
    ASSERT_TRUE(Settled());
    const long long earned = Worth() - before;
    ASSERT_GT(earned, 0) << "the claim gave no gems";
    const StandIn::Account paid = Account();
    size_t ledger = 0;
    while (ledger < steps.size() && !steps[ledger].Path.ends_with(".dat")) ++ledger;
    ASSERT_LT(ledger, steps.size()) << "the ledger never wrote the claim's gems";

    int broken = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        Backend->Change(
            [&](StandIn::Store& store) { *store.FindUser(1) = count <= ledger ? unpaid : paid; });
        Logged.TakeErrors("Couldn't connect to server");
        Start();
        TheQuest.Claim();
        RunFor(2);
        EXPECT_TRUE(Settled());
        EXPECT_EQ(Worth(), before + earned);
        broken += Worth() != before + earned;
    }
    std::cout << Format("a quest and the board's energy in one frame: killed after each of its {0} "
                        "changes of files and before the first; {1} paid other than once\n",
                        steps.size(), broken);
}

// The same claim and purchase on a disk with room for the board's file and the ledger's but not
// for the progress: the purchase is charged once the board holds it, while the claim that it would
// hand over first is marked only in the progress that never reaches the disk. The game ends there
// and starts again with room; the player claims again wherever the game still offers it: the gems
// and what the board sold are worth what they were, and the claim's gems once more.
TEST_F(GemEarnAndSpendKillTest, AnEarnBeforeASpendOnADiskWithRoomForTheBoardAloneIsPaidOnce) {
    ASSERT_NO_FATAL_FAILURE(StartWithGems());
    const long long before = Worth();
    const StandIn::Account account = Account();
    const FolderAtStep folder(DataPath(""));
    const std::size_t boardBytes =
        Files::Read(Get::Service<MergeStorageService>()->FilePath())->size();
    const std::size_t progressBytes = Files::Read(DataPath("progress.bin"))->size();
    ASSERT_LT(boardBytes * 2, progressBytes) << "no room fits the board and not the progress";
    const int earned = 15;
    for (const bool isRoomMade : {false, true}) {
        SCOPED_TRACE(isRoomMade ? "the disk made room" : "ended on the full disk");
        Quit([&] { folder.PutBack({}, 0); });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        Start();
        Process::Current().Provide<IFileSystem>(
            std::make_shared<NearlyFullDisk>(boardBytes * 3 / 2));
        TheQuest.Claim();
        // The notice that the saves fail, told once.
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1 \n"
             "if-window ConfirmWindow tap ConfirmWindow/Yes \n wait 1");
        Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
        ASSERT_GT(Board()->EnergyPurchaseCount, 0) << "the board sold nothing";
        RunFor(MergeStorageService::SaveIntervalSeconds + 2);
        Utils::FinishPendingWrites();
        if (isRoomMade) {
            Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
            RunFor(MergeStorageService::SaveIntervalSeconds + 2);
            Utils::FinishPendingWrites();
            EXPECT_TRUE(Settled());
            EXPECT_EQ(Worth(), before + earned);
        }
        Quit();
        Logged.TakeErrors("No space left on device");
        Start();
        TheQuest.Claim();
        RunFor(2);
        EXPECT_TRUE(Settled());
        EXPECT_EQ(Worth(), before + earned);
        EXPECT_EQ(BackendGems(), static_cast<int>(GameState::Held(CurrencyType::Hard)));
    }
}

using GemEarnRecordTest = BackendGameTest;

// An earn found in the save at a start goes to the account once, under its id, also when a copy of
// that save brings it back later; one that no earn can have made (its id is no ledger id, its gems
// are none or more than any reward gives, or it is one of more than a few) is refused and logged.
TEST_F(GemEarnRecordTest, ARecordIsEarnedOnceAndOneNoEarnMadeIsRefused) {
    StartGame();
    WaitForLogin();
    ASSERT_TRUE(Settled());
    const std::string id = "0f6f3b5c-1d2e-4a3b-8c4d-5e6f7a8b9c0d";
    const struct {
        List<GemPurchaseRecord> Records;
        int Earned;
        int Refused;
    } cases[] = {
        {{{.Id = id, .Gems = 40, .Source = "AllHartholdPass;"}}, 40, 0},
        {{{.Id = id, .Gems = 40, .Source = "AllHartholdPass;"}}, 0, 0},
        {{{.Id = "not-an-id", .Gems = 40}}, 0, 1},
        {{{.Id = Random::NewGuid(), .Gems = -50}, {.Id = Random::NewGuid(), .Gems = 0}}, 0, 2},
        {{{.Id = Random::NewGuid(), .Gems = 2147483647}}, 0, 1},
        {[] {
             List<GemPurchaseRecord> many;
             for (int i = 0; i < 20; ++i) many.Add({.Id = Random::NewGuid(), .Gems = 10});
             return many;
         }(),
         160, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("{0} records, the first {1} of {2} gems", c.Records.Count(),
                            c.Records.First().Id, c.Records.First().Gems));
        const int gems = BackendGems();
        GameState::Progress().GemEarns = c.Records;
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Utils::FinishPendingWrites();
        Quit();
        StartGame();
        WaitForLogin();
        EXPECT_TRUE(Settled());
        EXPECT_EQ(Logged.TakeErrors("is not one that an earn made"), c.Refused);
        EXPECT_EQ(BackendGems(), gems + c.Earned);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems + c.Earned);
        EXPECT_TRUE(GameState::Progress().GemEarns.IsEmpty());
    }
}

// The data folder put back as it stood before a claim, as a backup restored on the phone leaves
// it, while the backend keeps the claim's gems: the start offers the claim again, and the player
// takes it. The gems reach the account once.
TEST_P(GemEarnPutBackTest, AClaimMadeAgainFromAFolderPutBackIsPaidOnce) {
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    Quit([&] { first.Folder->PutBack(first.Steps, 0); });
    Start();
    TheEarn().Claim();
    RunFor(2);
    EXPECT_TRUE(IsPaidOnce(first));
}

// The same with the install's mark, that the claim's ids are drawn from, lost from both places it
// is kept apart in, or put back from another install there, in both copies or one: the claim made
// again still takes the ids of the first, and is paid once.
TEST_P(GemEarnPutBackTest, AClaimMadeAgainFromAFolderPutBackWithoutItsMarkIsPaidOnce) {
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    const std::string name = std::string(BackendApi::UserCredentials::InstallMarkKey) + ".value";
    const std::string copies[] = {
        DataPath(Files::Combine(Files::Combine(".harthold", Host::DataFolder::ApartName), name)),
        DataPath(
            Files::Combine(Files::Combine(".harthold", Host::DataFolder::ApartCopyName), name))};
    const std::string another =
        Files::WithCheckSum(Json("0a1b2c3d4e5f60718293a4b5c6d7e8f9").ToString());
    enum class Copy { Kept, Gone, OfAnotherInstall };
    const struct {
        const char* Named;
        Copy Copies[2];
    } cases[] = {
        {"both copies gone", {Copy::Gone, Copy::Gone}},
        {"both copies another install's", {Copy::OfAnotherInstall, Copy::OfAnotherInstall}},
        {"the first copy another install's", {Copy::OfAnotherInstall, Copy::Kept}},
        {"the second copy another install's", {Copy::Kept, Copy::OfAnotherInstall}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Named);
        Quit([&] {
            first.Folder->PutBack(first.Steps, 0);
            for (int i = 0; i < 2; ++i) {
                if (c.Copies[i] == Copy::Gone) std::filesystem::remove(copies[i]);
                if (c.Copies[i] == Copy::OfAnotherInstall) Host::Disk().Write(copies[i], another);
            }
        });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = first.After; });
        Start();
        TheEarn().Claim();
        RunFor(2);
        EXPECT_TRUE(IsPaidOnce(first));
    }
}

// The same with the password lost after the claim: the install signs up anew and moves its gems,
// the claim's among them, to the new account, and only the game's files are put back, the host's
// own (the login among them) kept. The claim made again takes the ids of the first, which the new
// account never applied: it is paid on neither account again.
TEST_P(GemEarnPutBackTest, AClaimMadeAgainAfterItsGemsMovedToANewAccountIsPaidOnce) {
    ClaimAgainAfterItsGemsMovedToANewAccount();
}

// There the ids shown to the new account are asked by a change that no balance can pay: one of a
// positive amount would be carried out, a gem made for each.
TEST_P(GemEarnPutBackSignTakenTest, AClaimMadeAgainAfterItsGemsMovedToANewAccountIsPaidOnce) {
    Backend->SetOptions({.TakesTheSignAsItComes = true});
    ClaimAgainAfterItsGemsMovedToANewAccount();
}

void GemEarnPutBackTest::ClaimAgainAfterItsGemsMovedToANewAccount() {
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    const auto inUse = [&] { return GemsInUse(); };
    const auto start = [&] {
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(SettledWith(inUse));
    };
    Quit();
    Outside<IProtectedStorage>().Delete("PasswordKey");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(Outside<IPreferences>().GetString("LoginKey", ""), first.After.Login);
    ASSERT_EQ(inUse(), first.Gems + first.Earned);
    const std::string hostFolder = DataPath(".harthold");
    Quit([&] {
        const FolderAtStep host(hostFolder);
        first.Folder->PutBack(first.Steps, 0);
        host.PutBack({}, 0);
    });
    ASSERT_NO_FATAL_FAILURE(start());
    TheEarn().MakeReady();
    RunFor(1);
    TheEarn().Claim();
    RunFor(2);
    EXPECT_TRUE(SettledWith(inUse));
    EXPECT_EQ(inUse(), first.Gems + first.Earned);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), first.Gems + first.Earned);
    // The ids of the claim shown to the new account, each refused there for the gems.
    Logged.TakeErrors("\"Message\":\"Not enough coins\"");
}

// A progress begun anew on the same install (cleared, or given up for an empty copy) makes its
// claims anew: they are paid again.
TEST_P(GemEarnNewProgressTest, AClaimOfAProgressBegunAnewIsPaidAgain) {
    FirstClaim first;
    ASSERT_NO_FATAL_FAILURE(ClaimOnce(first));
    Get::Service<ProgressStorageService>()->ResetProgress();
    RunFor(1);
    Restart();
    WaitForLogin();
    TheEarn().MakeReady();
    RunFor(1);
    TheEarn().Claim();
    RunFor(2);
    EXPECT_TRUE(Settled());
    EXPECT_EQ(BackendGems(), first.Gems + 2 * first.Earned);
}

INSTANTIATE_TEST_SUITE_P(EveryEarn, GemEarnKillTest, testing::Range(0, int(std::size(Earns))),
                         NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EveryEarn, GemEarnFailingDiskTest,
                         testing::Range(0, int(std::size(Earns))), NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EveryEarn, GemEarnPastRecordsKillTest,
                         testing::ValuesIn(EarnsOf({"quest"})), NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EveryEarn, GemEarnPastRecordsKillShareTest,
                         testing::ValuesIn(SharesOf(EarnsOf({"quest"}))), NameOfShare);
INSTANTIATE_TEST_SUITE_P(EachSaving, GemEarnUnsavedSettingsTest,
                         testing::ValuesIn(EarnsOf({"rating"})), NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EveryPutBack, GemEarnPutBackTest,
                         testing::ValuesIn(EarnsOf(
                             {"season pass", "quest", "quest book", "collectibles", "rating",
                              "board order", "community thanks", "inn event", "event milestones"})),
                         NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EveryPutBack, GemEarnPutBackSignTakenTest,
                         testing::ValuesIn(EarnsOf({"season pass", "quest"})), NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EveryPutBack, GemEarnNewProgressTest,
                         testing::ValuesIn(EarnsOf({"season pass", "quest", "quest book",
                                                    "collectibles", "community thanks", "inn event",
                                                    "event milestones"})),
                         NameOfEarn);
INSTANTIATE_TEST_SUITE_P(EachKeeping, GemEarnFullDiskTest,
                         testing::ValuesIn(EarnsOf({"quest", "board order", "rating"})),
                         NameOfEarn);

} // namespace Testing
