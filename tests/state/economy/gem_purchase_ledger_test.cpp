// Purchases for gems outside the merge board against a kill at every step of their writes, with
// the gems kept by the backend stand-in: the price is charged there once when the progress holds
// what it bought, and not at all when it does not.
#include "cards/chests/card_chest_service.h"
#include "cards/model/card_events.h"
#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "engine/widgets/controls/button.h"
#include "features/model/feature_events.h"
#include "features/model/landmark_events.h"
#include "features/room_chests/room_chest_window.h"
#include "host/storage/disk.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/economy/gem_purchases.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/currency_events.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "support/backend_game_test.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"
#include "world/model/landmark_economy_data.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

namespace Testing {
namespace {

class GemPurchaseLedgerTest : public GemsOnTheBackend,
                              public testing::WithParamInterface<const char*> {
protected:
    // The purchase of this case, its goods as the progress holds them, and the backend's account,
    // as they stand once the game has started with the gems on the backend and saved.
    struct Ready {
        Purchase Buying;
        std::string GoodsBefore;
        StandIn::Account AccountBefore;
    };
    Ready StartReadyToBuy();
    // Starts again with the backend in reach and its account as `account`, and waits until the
    // ledger has settled with it.
    void StartSettledWith(const StandIn::Account& account) {
        Backend.Resume();
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                               << " gems, the backend " << BackendGems();
    }
    // Starts on the folder and the account as they stood before the purchase, ready to buy it.
    void StartReadyAgain(const Purchase& purchase, const std::string& before,
                         const StandIn::Account& account) {
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(Settled());
        ASSERT_EQ(GoodsOf(purchase), before);
        if (purchase.IsPreparedAtEachStart) purchase.Prepare();
    }
    // Starts with room after a run of the purchase that ended on a disk that refused some of its
    // writes: the backend has taken the price once if the progress holds what it bought, and
    // nothing if it does not, and the device shows the backend's gems. Whether it holds it.
    bool StartChargedOnlyForWhatIsHeld(const Purchase& purchase, const std::string& before,
                                       int price) {
        StartGame();
        WaitForLogin();
        if (!Settled()) {
            ADD_FAILURE() << "the device holds " << GameState::Held(CurrencyType::Hard)
                          << " gems, the backend " << BackendGems();
            return false;
        }
        const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
        const bool isGiven = GoodsOf(purchase) != before;
        EXPECT_EQ(held, isGiven ? Gems - price : Gems) << (isGiven ? "given" : "not given");
        ExpectGivenAtMostOnce(purchase);
        if (purchase.Counted) EXPECT_EQ(purchase.Counted(), isGiven ? 1 : 0) << "counted";
        EXPECT_EQ(BackendGems(), held);
        return isGiven;
    }
};

class GemPurchaseRecoveryKillTest : public GemPurchaseLedgerTest {};
class GemPurchaseJournalTest : public GameTest {};
class LostLedgerTest : public GemsOnTheBackend {};
class DisagreeingGemsTest : public GemsOnTheBackend {
protected:
    // For each change of the gems, on the game started and logged in: both copies of the save put
    // back from just before it, a start out of reach, then one in reach.
    void ShowWhatTheLedgerKnowsAfterASavePutBack();
    // For each change of the gems, on the game started and logged in: the gems ledger's file put
    // back from before it was answered, a start out of reach, killed after each change of the
    // gems' files, then one in reach.
    void ShowWhatTheAccountHoldsAfterAGemsFilePutBack();
    // Starts the game, signed in to the platform account where `IsOnPlatformAccount`: the
    // platform's stand-in goes with each process.
    void StartSignedIn();
    // Started signed in to the platform account, linked to the install's first login, and again
    // once the password is lost: the link hands that account over to the login signed up then,
    // and the requests speak for that player.
    void StartHandedOverToTheLinkedPlayer();
    bool IsOnPlatformAccount = false;
};
class ContentPriceTest : public GemsOnTheBackend {};

} // namespace

GemPurchaseLedgerTest::Ready GemPurchaseLedgerTest::StartReadyToBuy() {
    StartGame();
    WaitForLogin();
    Ready ready{.Buying = PurchaseOf(GetParam())};
    if (ready.Buying.Prepare) ready.Buying.Prepare();
    HoldOnTheBackend(Gems);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(1);
    Utils::FinishPendingWrites();
    ready.GoodsBefore = GoodsOf(ready.Buying);
    Backend->Change([&](StandIn::Store& store) { ready.AccountBefore = *store.FindUser(1); });
    return ready;
}

// While the backend cannot be reached the ledger keeps the spending of a purchase; a kill may then
// leave the data folder as it stood after any change of a file. At the next start the backend
// takes the price once if the progress holds what it bought, and nothing if it does not.
TEST_P(GemPurchaseLedgerTest, AKillAfterAnyWriteChargesTheBackendOnce) {
    const auto [purchase, before, account] = StartReadyToBuy();
    const FolderAtStep folder(DataPath(""));

    Backend.Stop();
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { purchase.Buy(); });
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";
    ASSERT_NE(GoodsOf(purchase), before) << "nothing was given";

    int bought = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        // The requests that the ledger made while the backend could not be reached.
        Logged.TakeErrors("Couldn't connect to server");
        ASSERT_NO_FATAL_FAILURE(StartSettledWith(account));
        const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
        const bool isGiven = GoodsOf(purchase) != before;
        EXPECT_EQ(held, isGiven ? Gems - price : Gems) << (isGiven ? "given" : "not given") << "\n"
                                                       << GoodsOf(purchase);
        ExpectGivenAtMostOnce(purchase);
        if (purchase.Counted) EXPECT_EQ(purchase.Counted(), isGiven ? 1 : 0) << "counted";
        bought += isGiven;
        Backend.Stop();
    }
    Backend.Resume();
    Logged.TakeErrors("Couldn't connect to server");
    std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                        "first; {2} found it bought, the others not\n",
                        GetParam(), steps.size(), bought);
}

// The disk refuses one write of the purchase, each in turn, as a disk does that is full for a
// moment until another program frees some room, while the backend cannot be reached; the game is
// killed once the purchase has written what it could. At the next start the backend takes the
// price once if the progress holds what it bought, and nothing if it does not.
TEST_P(GemPurchaseLedgerTest, AWriteRefusedOnceChargesTheBackendOnce) {
    const auto [purchase, before, account] = StartReadyToBuy();
    const FolderAtStep folder(DataPath(""));
    Backend.Stop();
    purchase.Buy();
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";

    int bought = 0;
    size_t refused = 0;
    for (;; ++refused) {
        SCOPED_TRACE(Format("the purchase's write {0} refused", refused));
        Quit([&] { folder.PutBack({}, 0); });
        Logged.TakeErrors("Couldn't connect to server");
        ASSERT_NO_FATAL_FAILURE(StartSettledWith(account));
        ASSERT_EQ(GoodsOf(purchase), before);
        if (purchase.IsPreparedAtEachStart) purchase.Prepare();
        Backend.Stop();
        const auto disk = std::make_shared<RefusingOnceDisk>(refused);
        Process::Current().Provide<IFileSystem>(disk);
        purchase.Buy();
        RunFor(2);
        Utils::FinishPendingWrites();
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        // The refused write, and the requests cut short or made while the backend was stopped.
        Logged.TakeErrors("No space left on device");
        Logged.TakeErrors("Save FAILED");
        Logged.TakeErrors("Code = 902");
        if (disk->Refused().empty()) break;
        SCOPED_TRACE(disk->Refused());
        const std::vector<NotingDisk::Step> steps = disk->Steps();
        Quit([&] { folder.PutBack(steps, steps.size()); });
        Logged.TakeErrors("Couldn't connect to server");
        ASSERT_NO_FATAL_FAILURE(StartSettledWith(account));
        const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
        const bool isGiven = GoodsOf(purchase) != before;
        EXPECT_EQ(held, isGiven ? Gems - price : Gems) << (isGiven ? "given" : "not given") << "\n"
                                                       << GoodsOf(purchase);
        ExpectGivenAtMostOnce(purchase);
        if (purchase.Counted) EXPECT_EQ(purchase.Counted(), isGiven ? 1 : 0) << "counted";
        bought += isGiven;
    }
    Backend.Resume();
    Logged.TakeErrors("Couldn't connect to server");
    std::cout << Format("{0}: each of its {1} writes refused in turn, {2} found it bought, the "
                        "others not, each charged once\n",
                        GetParam(), refused, bought);
}

// The start after such a kill is killed in its turn, after any change of the progress or the
// ledger that it makes while the backend is still out of reach: it charges records and takes
// changes into the ledger, and whatever of that a second kill leaves, the start after it charges
// the backend once if the progress holds what was bought, and not at all if it does not. The first
// kill comes after each change of the progress, which may leave it holding the goods and their
// record uncharged, and at the end.
TEST_P(GemPurchaseRecoveryKillTest, AKillDuringTheStartAfterAKillChargesTheBackendOnce) {
    const auto [purchase, before, account] = StartReadyToBuy();
    const std::string data = DataPath("");
    const FolderAtStep folder(data);

    Backend.Stop();
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { purchase.Buy(); });
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";

    // The files that hold what the gems paid for and what the backend is to be sent.
    const auto isOfTheProgress = [](const NotingDisk::Step& step) {
        return Contains(step.Path, ProgressStorageService::FILENAME_PROGRESS);
    };
    const auto isOfTheGems = [&](const NotingDisk::Step& step) {
        return isOfTheProgress(step) ||
               Contains(step.Path, ApiCoinsTransactionsService::StorageName);
    };
    int tried = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        if (count > 0 && count < steps.size() && !isOfTheProgress(steps[count - 1])) continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        // The start after the kill, still out of reach of the backend, noted.
        std::optional<FolderAtStep> killed;
        const std::vector<NotingDisk::Step> again =
            StartNoted([&] { folder.PutBack(steps, count); }, killed);
        for (size_t second = 0; second <= again.size(); ++second) {
            if (second > 0 && second < again.size() && !isOfTheGems(again[second - 1])) continue;
            SCOPED_TRACE(Format("and the start after it killed after {0} of {1} changes", second,
                                again.size()));
            Quit([&] { killed->PutBack(again, second); });
            Logged.TakeErrors("Couldn't connect to server");
            ASSERT_NO_FATAL_FAILURE(StartSettledWith(account));
            const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
            const bool isGiven = GoodsOf(purchase) != before;
            EXPECT_EQ(held, isGiven ? Gems - price : Gems)
                << (isGiven ? "given" : "not given") << "\n"
                << GoodsOf(purchase);
            ExpectGivenAtMostOnce(purchase);
            EXPECT_EQ(BackendGems(), held);
            ++tried;
            Backend.Stop();
        }
    }
    Backend.Resume();
    Logged.TakeErrors("Couldn't connect to server");
    std::cout << Format("{0}: killed after each change of the progress of its {1}, and the start "
                        "after each killed again after each of its own of the gems' files; {2} "
                        "starts\n",
                        GetParam(), steps.size(), tried);
}

// One kind is enough: the starts after a kill do the same whatever was bought.
INSTANTIATE_TEST_SUITE_P(OneKind, GemPurchaseRecoveryKillTest, testing::Values("CardChest"),
                         [](const auto& kind) { return std::string(kind.param); });

// A disk with room for the ledger's small file but not for the progress: the purchase is made in
// play with its gems held back, not charged. A kill while the disk stays full, after any change of
// a file that it let through, finds neither the goods nor the charge; once there is room again,
// the next write holds the goods, and the backend takes the price once.
TEST_P(GemPurchaseLedgerTest, ANearlyFullDiskChargesAPurchaseOnlyOnceItsGoodsAreOnDisk) {
    const auto [purchase, before, account] = StartReadyToBuy();
    const FolderAtStep folder(DataPath(""));
    // Room for the ledger with its changes in it, not for the progress: whether the ledger's
    // writes fitted is asked of the writes themselves once they are made.
    const std::size_t room = Files::Read(DataPath("progress.bin"))->size() / 2;

    const auto disk = std::make_shared<NearlyFullDisk>(room);
    Process::Current().Provide<IFileSystem>(disk);
    TellSavesFail();
    purchase.Buy();
    RunFor(2);
    Utils::FinishPendingWrites();
    ASSERT_EQ(disk->RefusedOf(ApiCoinsTransactionsService::StorageName), "")
        << "no room for the ledger";
    ASSERT_NE(disk->RefusedOf("progress.bin"), "") << "room for the progress";
    EXPECT_GE(Logged.TakeErrors("No space left on device"), 1);
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";
    ASSERT_NE(GoodsOf(purchase), before) << "nothing was given";
    EXPECT_EQ(BackendGems(), Gems) << "charged before its goods were on disk";
    // The gems held back cannot be spent again.
    EXPECT_FALSE(Get::Service<CurrencySystem>()->IsEnoughCurrency(
        CurrencyType::Hard, static_cast<float>(Gems - price + 1)));
    const std::vector<NotingDisk::Step> steps = disk->Steps();

    // Room again: the write that is made again holds the goods, and the price follows. Until it
    // has reached the backend, the device holds the price back from gems that the backend still
    // counts, and the two differ.
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(BackendGems(), Gems - price);
    Restart();
    WaitForLogin();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), Gems - price);
    EXPECT_NE(GoodsOf(purchase), before);

    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed on the full disk after {0} of {1} changes of files", count,
                            steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), Gems);
        EXPECT_EQ(GoodsOf(purchase), before);
    }
}

// Prices from a content download that are not whole gems: the backend keeps whole gems, and each
// purchase is charged the price's whole part, on the device as on the backend; what is not a price
// (below zero, not a number, more than any balance) charges nothing.
TEST_F(ContentPriceTest, AFractionalGemPriceIsChargedInWholeGemsOnTheDeviceAndTheBackend) {
    StartGame();
    WaitForLogin();
    HoldOnTheBackend(Gems);
    const auto& wallet = Get::Service<CurrencySystem>();
    const struct {
        float Price;
        bool Sold;
        int Charged;
    } cases[] = {
        {0.5f, true, 0}, {0.99f, true, 0},          {1.5f, true, 1},   {2.7f, true, 2},
        {-3, true, 0},   {std::nanf(""), false, 0}, {1e30f, false, 0}, {2147483647.0f, false, 0},
    };
    int charged = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("a price of {0}", c.Price));
        int given = 0;
        EXPECT_EQ(wallet->TryBuyWithGems(c.Price, "Test", {}, [&] { ++given; }), c.Sold);
        // Before the backend's next answer puts the device right, and for as long as it is out
        // of reach.
        const float spent = GameState::Held(CurrencyType::Hard);
        EXPECT_EQ(spent, std::floor(spent)) << "a fraction of a gem spent on the device";
        RunFor(1);
        EXPECT_EQ(given, c.Sold ? 1 : 0);
        charged += c.Charged;
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), static_cast<float>(Gems - charged));
        ASSERT_TRUE(RunUntil([&] { return BackendGems() == Gems - charged; }, 10));
        ASSERT_TRUE(Settled());
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), static_cast<float>(BackendGems()));
    }
    Restart();
    WaitForLogin();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), static_cast<float>(Gems - charged));
    EXPECT_EQ(BackendGems(), Gems - charged);
}

// The disk fills up at each write of a purchase in turn, and the game ends on the full disk; it
// starts again with room. The backend has taken the price once if the progress
// found holds what it bought, and nothing if it does not, and the device shows the backend's gems.
TEST_P(GemPurchaseLedgerTest, ADiskFullAtAnyWriteChargesOnlyWhatTheProgressHolds) {
    const auto [purchase, before, account] = StartReadyToBuy();
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { purchase.Buy(); });
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";
    const auto writes = static_cast<size_t>(
        std::ranges::count_if(steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));

    int bought = 0;
    for (size_t room = 0; room < writes; ++room) {
        SCOPED_TRACE(Format("the disk full after {0} of the purchase's {1} writes", room, writes));
        Quit([&] { folder.PutBack(steps, 0); });
        ASSERT_NO_FATAL_FAILURE(StartReadyAgain(purchase, before, account));
        const auto disk = std::make_shared<FillingDisk>(room, "");
        Process::Current().Provide<IFileSystem>(disk);
        purchase.Buy();
        RunFor(2);
        Utils::FinishPendingWrites();
        // The last writes may be timed saves that came after the purchase in the run counted.
        if (room == 0) ASSERT_TRUE(disk->IsFull()) << "the purchase wrote nothing";
        Quit();
        bought += StartChargedOnlyForWhatIsHeld(purchase, before, price);
        Quit();
        // What the end on the full disk could not write; the next room's start follows at once.
        Logged.TakeErrors("No space left on device");
    }
    std::cout << Format("{0}: the disk filled at each of its {1} writes; {2} found it bought, the "
                        "others not, each charged once\n",
                        GetParam(), writes, bought);
}

// The progress's write of a purchase takes the disk's last room, so that the ledger's write of its
// charge is refused; the room comes back before the progress is written next, as a phone's does
// once the system has cleared some caches, and the game plays on out of reach of the backend and
// ends. At the next start the backend takes the price once if the progress holds what it bought,
// and nothing if it does not.
TEST_P(GemPurchaseLedgerTest, ARoomThatComesBackAfterTheLedgersWriteChargesThePurchaseOnce) {
    const auto [purchase, before, account] = StartReadyToBuy();
    Backend.Stop();
    // Room for the progress alone while it is bought.
    Process::Current().Provide<IFileSystem>(
        std::make_shared<FillingDisk>(0, ProgressStorageService::FILENAME_PROGRESS));
    purchase.Buy();
    RunFor(2);
    Utils::FinishPendingWrites();
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(2);
    Quit();
    Logged.TakeErrors("No space left on device");
    Logged.TakeErrors("Couldn't connect to server");
    ASSERT_NO_FATAL_FAILURE(StartSettledWith(account));
    const bool isGiven = GoodsOf(purchase) != before;
    EXPECT_EQ(BackendGems(), isGiven ? Gems - price : Gems) << (isGiven ? "given" : "not given");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), BackendGems());
    ExpectGivenAtMostOnce(purchase);
}

// One file that the purchase puts in place cannot be written for good (its write, its sync or the
// rename into its place refused, in turn from file to file) while the others still can, and the
// game plays on through its timed saves before it ends there. At the next start, with room, the
// backend has taken the price once if the progress holds what it bought, and nothing if it does
// not.
TEST_P(GemPurchaseLedgerTest, OneFileThatCannotBeWrittenChargesOnlyWhatTheProgressHolds) {
    const auto [purchase, before, account] = StartReadyToBuy();
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { purchase.Buy(); });
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was bought";
    const List<std::string> names = NamesPutInPlace(steps);
    ASSERT_FALSE(names.IsEmpty());

    int bought = 0;
    for (int i = 0; i < names.Count(); ++i) {
        const FailingStepDisk::Failing kind = FailingStepDisk::InTurn(i);
        SCOPED_TRACE(Format("{0} with {1}", names[i], FailingStepDisk::Describe(kind)));
        Quit([&] { folder.PutBack(steps, 0); });
        ASSERT_NO_FATAL_FAILURE(StartReadyAgain(purchase, before, account));
        const auto disk = std::make_shared<FailingStepDisk>(kind, "/" + names[i]);
        Process::Current().Provide<IFileSystem>(disk);
        purchase.Buy();
        // Two of the timed saves of the progress.
        RunFor(10);
        Utils::FinishPendingWrites();
        EXPECT_GT(disk->Failed(), 0) << "the file was written";
        Quit();
        Logged.TakeErrors(names[i]);
        bought += StartChargedOnlyForWhatIsHeld(purchase, before, price);
    }
    std::cout << Format("{0}: each of its {1} files refused for good in turn ({2}); {3} found it "
                        "bought, the others not, each charged once\n",
                        GetParam(), names.Count(), Join(names, ", "), bought);
}

INSTANTIATE_TEST_SUITE_P(EachKind, GemPurchaseLedgerTest, testing::ValuesIn(GemPurchaseKinds),
                         [](const auto& kind) { return std::string(kind.param); });

// A record found at the start is charged once; one that no purchase can have made (its id is no
// ledger id, its gems are none, or it is one of more than a few) is refused and logged.
TEST_F(GemPurchaseJournalTest, ARecordIsChargedOnceAndOneNoPurchaseMadeIsRefused) {
    StartGame();
    const std::string id = "0f6f3b5c-1d2e-4a3b-8c4d-5e6f7a8b9c0d";
    const struct {
        List<GemPurchaseRecord> Records;
        float Gems;
        int Refused;
    } cases[] = {
        {{{.Id = id, .Gems = 40, .Source = "PetChest"}}, 960, 0},
        {{{.Id = "not-an-id", .Gems = 40}}, 1000, 1},
        {{{.Id = id, .Gems = -50}, {.Id = id, .Gems = 0}}, 1000, 2},
        {{{.Id = id, .Gems = 2147483647}}, 1000, 1},
        {[] {
             List<GemPurchaseRecord> six;
             for (int i = 0; i < 6; ++i) six.Add({.Id = Random::NewGuid(), .Gems = 10});
             return six;
         }(),
         960, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("{0} records, the first of {1} gems", c.Records.Count(),
                            c.Records.First().Gems));
        GameState::Hold(CurrencyType::Hard, 1000);
        GameState::Progress().GemPurchases = c.Records;
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Utils::FinishPendingWrites();
        Restart();
        EXPECT_EQ(Logged.TakeErrors("is not one that a purchase made"), c.Refused);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        // Settled for good: the next start neither charges nor refuses anything again.
        Restart();
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        EXPECT_EQ(Logged.TakeErrors("is not one that a purchase made"), 0);
    }
}

// While the progress cannot be written, each purchase keeps its gems held back: neither shown nor
// spendable, and not charged. A start takes only a few such records, so no more are sold until a
// write succeeds; that write charges them all, once.
TEST_F(GemPurchaseJournalTest, PurchasesWaitingForAFullDiskAreFewAndChargedOnceItHasRoom) {
    StartGame();
    GameState::Hold(CurrencyType::Hard, 1000);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    Utils::FinishPendingWrites();
    const auto& wallet = Get::Service<CurrencySystem>();
    int given = 0;
    Process::Current().Provide<IFileSystem>(std::make_shared<NearlyFullDisk>(0));
    List<bool> sold;
    for (int i = 0; i < 6; ++i) sold.Add(wallet->TryBuyWithGems(10, "Test", {}, [&] { ++given; }));
    RunFor(1);
    EXPECT_EQ(sold, (List<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(given, 4);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 960);
    EXPECT_EQ(wallet->HeldBack(), 40);
    EXPECT_FALSE(wallet->IsEnoughCurrency(CurrencyType::Hard, 961));
    EXPECT_GE(Logged.TakeErrors("No space left on device"), 1);
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");

    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    ASSERT_TRUE(RunUntil([&] { return wallet->HeldBack() == 0; }, 10));
    Logged.TakeErrors("No space left on device");
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 960);
    EXPECT_TRUE(GameState::Progress().GemPurchases.IsEmpty());
    Restart();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 960);
}

// The progress keeps a copy of the ledger's changes not yet sent, written with the save after
// them. A kill may leave the data folder as it stood after any change of a file, and the ledger's
// file and its copy may then be lost as well: what the progress or the board holds of the purchase
// must still bring the spend to the backend, once if the goods are kept, and not at all if not.
TEST_F(LostLedgerTest, AKillAfterAnyWriteOfAPurchaseWithTheLedgerLostChargesItOnce) {
    StartGame();
    WaitForLogin();
    const auto bind = [] {
        Get::Service<MergeService>()->InitMergeService(
            EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    };
    const struct {
        const char* Name;
        std::function<void()> Buy;
        std::function<std::string()> Goods;
    } kinds[] = {
        {"boost",
         [this] {
             ViewEventBus::Publish(EventRequestPurchaseDailyBoost{
                 .Data = Get::GlobalEconomy().DailyIncomeBoostDataList.First()});
             Confirm();
         },
         [] { return Goods({"ActionEventUnixTime/DailyIncomeGroupId", "InventoryItems"}); }},
        {"energy on the board",
         [this] {
             Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
             Confirm();
         },
         [&] {
             bind();
             return ToText(Get::Service<MergeStorageService>()->Model()->EnergyPurchaseCount);
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        HoldOnTheBackend(Gems);
        const std::string before = kind.Goods();
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
        StandIn::Account account;
        Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
        const std::string folder = DataPath("");
        const FolderAtStep unbought(folder);

        Backend.Stop();
        const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { kind.Buy(); });
        const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
        ASSERT_GT(price, 0) << "nothing was bought";

        // Only the ledger holds the spend between its write and the next write of the progress
        // or the board: killed right after each change of the ledger's files, and at the end.
        for (size_t count = 1; count <= steps.size(); ++count) {
            const bool isLedgers =
                Contains(steps[count - 1].Path, ApiCoinsTransactionsService::StorageName);
            if (!isLedgers && count < steps.size()) continue;
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files, the ledger lost", count,
                                steps.size()));
            Quit([&] {
                unbought.PutBack(steps, count);
                for (const std::string& name : Host::Disk().NamesIn(folder))
                    if (name.starts_with(ApiCoinsTransactionsService::StorageName))
                        Host::Disk().Remove(Files::Combine(folder, name));
            });
            Logged.TakeErrors("Couldn't connect to server");
            Backend.Resume();
            Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
            StartGame();
            WaitForLogin();
            const bool isGiven = kind.Goods() != before;
            ASSERT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                                   << " gems, the backend " << BackendGems();
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), isGiven ? Gems - price : Gems)
                << (isGiven ? "given" : "not given");
            // The changes that the ledger could not keep are told.
            Logged.TakeErrors("");
            Play("if-window ConfirmWindow back \n wait 1");
            Backend.Stop();
        }
        Backend.Resume();
        Logged.TakeErrors("Couldn't connect to server");
    }
}

// The progress's gems disagree with what the ledger knows the account to hold, as a value damaged
// or changed by hand leaves them, and the game starts out of reach of the backend: the device shows
// no more than the ledger knows and sells nothing beyond it, and once the backend is reached it
// shows the backend's count, which paid for every purchase made.
TEST_F(DisagreeingGemsTest, AProgressHoldingMoreGemsThanTheLedgerKnowsSpendsNoneOfThem) {
    StartGame();
    WaitForLogin();
    const struct {
        float Saved;
        float Shown;
    } cases[] = {{5000, Gems}, {Gems + 1, Gems}, {600, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("the progress holds {0} gems", c.Saved));
        HoldOnTheBackend(Gems);
        StandIn::Account account;
        Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
        Backend.Stop();
        GameState::Progress().HardCurrency = c.Saved;
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Utils::FinishPendingWrites();
        Restart();
        RunFor(2);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Shown);
        EXPECT_FALSE(Get::Service<CurrencySystem>()->TryBuyWithGems(c.Shown + 1, "Test", {}, [] {
            ADD_FAILURE() << "sold for gems that the account lacks";
        }));
        Backend.Resume();
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        Restart();
        WaitForLogin();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(BackendGems(), Gems);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), Gems);
        Logged.TakeErrors("Couldn't connect to server");
    }
}

// Both copies of the save put back from a backup made before a change of the gems, the ledger
// beside them current: a start out of reach shows what the ledger knows the account to hold, the
// gems of a sale or a claim made since as well as without those spent, and once the backend is
// reached its count is the same, nothing given twice.
TEST_F(DisagreeingGemsTest, ASavePutBackFromBeforeAChangeOfTheGemsShowsWhatTheLedgerKnows) {
    Settings.StoreTestMode = true;
    StartGame();
    WaitForLogin();
    ShowWhatTheLedgerKnowsAfterASavePutBack();
}

// So too where the gems shown are a linked player's: the platform account, linked to the install's
// first login, hands that account over to the login signed up once the password is lost, and the
// requests speak for that player.
TEST_F(DisagreeingGemsTest, ASavePutBackOnALinkedPlayerShowsWhatTheLedgerKnowsThatPlayerHolds) {
    Settings.StoreTestMode = true;
    ASSERT_NO_FATAL_FAILURE(StartHandedOverToTheLinkedPlayer());
    ShowWhatTheLedgerKnowsAfterASavePutBack();
}

// The board's energy bought on the install's own account, then its password lost: the login
// signed up in its place is handed that account through the platform account's link, and the
// player keeps the linked player's inn, whose save has no record of the board's payment. The board
// as it stood then, put back from a backup, finds that payment missing from the save and charges it
// again under its id, which the ledger has done with: out of reach of the backend the device shows
// what the ledger knows the account to hold, the 10 gems that the account paid once as well.
TEST_F(DisagreeingGemsTest, ABoardPaymentChargedAgainOnTheLinkedPlayersInnShowsWhatTheLedgerKnows) {
    IsOnPlatformAccount = true;
    StartSignedIn();
    WaitForLogin();
    HoldOnTheBackend(Gems);
    Get::Service<MergeService>()->InitMergeService(
        EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
    Confirm();
    ASSERT_TRUE(Settled());
    ASSERT_LT(GameState::Held(CurrencyType::Hard), Gems) << "nothing was bought";
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(1);
    Utils::FinishPendingWrites();
    std::map<std::string, std::string> board;
    for (const std::string& name : {"mergeEvent.json", "mergeHeldRewards.json"})
        if (const auto bytes = Files::Read(DataPath(name))) board[DataPath(name)] = *bytes;
    ASSERT_FALSE(board.empty());
    Quit();
    Outside<IProtectedStorage>().Delete("PasswordKey");
    StartSignedIn();
    WaitForLogin();
    Play("wait 2 \n if-window ChooseSaveWindow tap ChooseSaveWindow/UseCloud \n wait 1 \n "
         "if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes \n wait 1 \n "
         "if-window InfoWindow tap InfoWindow/Ok \n wait 1 \n skip-tutorial");
    Logged.TakeErrors("404");
    ASSERT_TRUE(Settled());
    const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(1);
    Utils::FinishPendingWrites();
    Backend.Stop();
    Quit([&] {
        for (const auto& [path, bytes] : board) Host::Disk().Write(path, bytes);
    });
    StartSignedIn();
    RunFor(2);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), held) << "out of reach of the backend";
    Backend.Resume();
    Quit();
    StartSignedIn();
    WaitForLogin();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(BackendGems(), held);
    Logged.TakeErrors("Couldn't connect to server");
}

// A change of the gems carried out, with the gems ledger's file copied before it was answered:
// made out of reach of the backend and copied then, the file put back from that copy keeps the
// change as never answered, and the newer progress no longer lists it, so the start takes it out
// of the file, and writes the file; copied before the change, made and answered in reach, the
// file has no trace of it, and its account's last balance lacks it. Out of reach, the start on
// the file put back shows what the account holds, and so does the start after it, with two
// spends made at the first start, which is killed after each change of the gems' files or not:
// what the second start shows is what the account holds once the backend has counted what the
// device kept of those spends.
TEST_F(DisagreeingGemsTest,
       AGemsFilePutBackFromBeforeAChangeCarriedOutSinceShowsWhatTheAccountHolds) {
    Settings.StoreTestMode = true;
    StartGame();
    WaitForLogin();
    ShowWhatTheAccountHoldsAfterAGemsFilePutBack();
}

// So too where the gems shown are a linked player's, handed over as above: the file keeps what
// the device last showed of that player, and its changes.
TEST_F(DisagreeingGemsTest, AGemsFilePutBackOnALinkedPlayerShowsWhatThatPlayerHolds) {
    Settings.StoreTestMode = true;
    ASSERT_NO_FATAL_FAILURE(StartHandedOverToTheLinkedPlayer());
    ShowWhatTheAccountHoldsAfterAGemsFilePutBack();
}

// The gems file copied while the device showed its own login, and put back once a link handed
// another player over, whose gems the newer progress shows: a start out of reach on the own
// login, as when the platform account is not there, with a spend, and the start after it, once
// the file is written as often as the progress saw, shows what that login holds, not the linked
// player's gems, which are not that file's to bring it up to.
TEST_F(DisagreeingGemsTest, AGemsFilePutBackFromBeforeALinkHandedAPlayerOverShowsTheOwnLoginsGems) {
    Settings.StoreTestMode = true;
    // The linked player holds more than the own login: shown there, the gems beyond would be
    // spent from an account that lacks them.
    const struct {
        int Own;
        int Linked;
    } row{100, 1000};
    {
        ASSERT_NO_FATAL_FAILURE(StartHandedOverToTheLinkedPlayer());
        const std::string data = DataPath("");
        const auto save = [this] {
            Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
            RunFor(1);
            Utils::FinishPendingWrites();
        };
        // Signed out, the device shows the own login, which the sign-out's take-along left with
        // the linked player's gems; another install of the player, whose own login that player
        // is, signs in to the platform account then, and the link is that player's again.
        List<StandIn::ProviderLink> links;
        Backend->Change([&](StandIn::Store& store) { links = store.FindUser(1)->Providers; });
        Outside<GameServicesStandIn>().SignOut();
        Play("wait 3 \n if-window InfoWindow tap InfoWindow/Ok \n wait 1");
        ASSERT_TRUE(SettledWith([this] { return GemsInUse(); }));
        save();
        Backend->Change([&](StandIn::Store& store) {
            store.FindUser(1)->Providers = links;
            store.FindUser(1)->HardCoins = row.Linked;
            store.FindUser(2)->HardCoins = row.Own;
            store.SaveAccounts();
        });
        Quit();
        StartSignedIn();
        WaitForLogin();
        ASSERT_TRUE(SettledWith([this] { return GemsInUse(); }));
        save();
        std::map<std::string, std::string> ledger;
        for (const std::string& name : Host::Disk().NamesIn(data))
            if (name.starts_with(ApiCoinsTransactionsService::StorageName))
                ledger[Files::Combine(data, name)] = *Host::Disk().Read(Files::Combine(data, name));
        // Signed in again, the link hands that player over.
        Outside<GameServicesStandIn>().SignIn();
        Play("wait 2 \n if-window ChooseSaveWindow tap ChooseSaveWindow/UseCloud \n wait 1 \n "
             "if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes \n wait 1 \n "
             "if-window InfoWindow tap InfoWindow/Ok \n wait 3");
        ASSERT_TRUE(SettledWith([this] { return BackendGems(); }));
        ASSERT_EQ(GameState::Held(CurrencyType::Hard), row.Linked);
        save();

        Backend.Stop();
        Quit([&] {
            for (const auto& [path, bytes] : ledger) Host::Disk().Write(path, bytes);
        });
        Outside<GameServicesStandIn>().Available = false;
        StartGame();
        RunFor(5);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), row.Own) << "the start on the file put back";
        ASSERT_TRUE(
            Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5, "Test", {}));
        RunFor(1);
        save();
        Quit();
        StartGame();
        RunFor(5);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), row.Own - 5) << "the start after it";
        Quit();
        Backend.Resume();
        StartGame();
        WaitForLogin();
        ASSERT_TRUE(SettledWith([this] { return GemsInUse(); }));
        EXPECT_EQ(GemsInUse(), row.Own - 5);
        Logged.TakeErrors("404");
        Logged.TakeErrors("Code = 902");
        Logged.TakeErrors("Couldn't connect to server");
    }
}

void DisagreeingGemsTest::ShowWhatTheAccountHoldsAfterAGemsFilePutBack() {
    const struct {
        const char* Name;
        std::function<void()> Change;
    } changes[] = {
        {"gems spent",
         [] {
             ASSERT_TRUE(Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5,
                                                                          "Test", {}));
         }},
        {"a pouch bought in the store",
         [] { ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"}); }},
    };
    const std::string data = DataPath("");
    const auto save = [this] {
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
    };
    // A change of the gems' files that puts one in place: a kill after a file half written
    // beside it leaves what the kill before did.
    const auto isOfTheGems = [](const NotingDisk::Step& step) {
        return (Contains(step.Path, ProgressStorageService::FILENAME_PROGRESS) ||
                Contains(step.Path, ApiCoinsTransactionsService::StorageName)) &&
               !step.Path.ends_with(".writing");
    };
    const auto copyOfTheLedger = [&] {
        std::map<std::string, std::string> ledger;
        for (const std::string& name : Host::Disk().NamesIn(data))
            if (name.starts_with(ApiCoinsTransactionsService::StorageName))
                ledger[Files::Combine(data, name)] = *Host::Disk().Read(Files::Combine(data, name));
        return ledger;
    };
    for (const auto& change : changes)
        for (const bool isCopiedBefore : {false, true}) {
            SCOPED_TRACE(change.Name);
            SCOPED_TRACE(isCopiedBefore ? "the file copied before the change, made in reach"
                                        : "the change made out of reach, and the file copied then");
            HoldOnTheBackend(Gems);
            save();
            std::map<std::string, std::string> ledger;
            if (isCopiedBefore)
                ledger = copyOfTheLedger();
            else
                Backend.Stop();
            change.Change();
            RunFor(2);
            save();
            if (!isCopiedBefore) {
                ledger = copyOfTheLedger();
                Logged.TakeErrors("Couldn't connect to server");
                Backend.Resume();
            }
            Quit();
            StartSignedIn();
            WaitForLogin();
            ASSERT_TRUE(Settled());
            const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
            ASSERT_NE(held, Gems) << "the gems did not change";
            save();
            StandIn::Account account;
            Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });

            // The first start out of reach on the file put back, with a spend there, noted.
            Backend.Stop();
            const auto noting = std::make_shared<NotingDisk>();
            FileSystem = noting;
            std::optional<FolderAtStep> before;
            Quit([&] {
                for (const auto& [path, bytes] : ledger) Host::Disk().Write(path, bytes);
                before.emplace(data);
            });
            Logged.TakeErrors("Code = 902");
            StartSignedIn();
            RunFor(3);
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), held) << "out of reach of the backend";
            for (int spends = 0; spends < 2; ++spends) {
                ASSERT_TRUE(Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5,
                                                                             "Test", {}));
                RunFor(1);
                save();
            }
            FileSystem = nullptr;
            const std::vector<NotingDisk::Step> steps = noting->Steps();

            for (size_t count = 0; count <= steps.size(); ++count) {
                if (count > 0 && count < steps.size() && !isOfTheGems(steps[count - 1])) continue;
                SCOPED_TRACE(Format("the first start killed after {0} of its {1} changes of files",
                                    count, steps.size()));
                Quit([&] { before->PutBack(steps, count); });
                // The requests cut short by the stop, as a linked player's start makes, too.
                Logged.TakeErrors("Code = 902");
                StartSignedIn();
                RunFor(3);
                const int shown = static_cast<int>(GameState::Held(CurrencyType::Hard));
                Backend.Resume();
                Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
                Quit();
                StartSignedIn();
                WaitForLogin();
                ASSERT_TRUE(Settled());
                EXPECT_EQ(shown, BackendGems()) << "shown out of reach of the backend";
                EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
                Logged.TakeErrors("Couldn't connect to server");
                Backend.Stop();
            }
            Backend.Resume();
            Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
            Quit();
            StartSignedIn();
            WaitForLogin();
            ASSERT_TRUE(Settled());
            Logged.TakeErrors("Couldn't connect to server");
        }
}

void DisagreeingGemsTest::StartHandedOverToTheLinkedPlayer() {
    IsOnPlatformAccount = true;
    StartSignedIn();
    WaitForLogin();
    Quit();
    Outside<IProtectedStorage>().Delete("PasswordKey");
    StartSignedIn();
    WaitForLogin();
    Play("wait 2 \n if-window ChooseSaveWindow tap ChooseSaveWindow/UseCloud \n wait 1 \n "
         "if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes \n wait 1 \n "
         "if-window InfoWindow tap InfoWindow/Ok \n wait 1 \n skip-tutorial");
    // The linked player has no progress on the backend yet.
    Logged.TakeErrors("404");
    ASSERT_TRUE(RunUntil([] {
        return Get::Service<ApiCoinsTransactionsService>()->ActingAccount().starts_with(
            ApiCoinsTransactionsService::LinkedAccountPrefix);
    }));
}

void DisagreeingGemsTest::StartSignedIn() {
    if (IsOnPlatformAccount) {
        Outside<GameServicesStandIn>().Available = true;
        Outside<GameServicesStandIn>().Account = "keeper@example";
    }
    StartGame();
}

void DisagreeingGemsTest::ShowWhatTheLedgerKnowsAfterASavePutBack() {
    const struct {
        const char* Name;
        std::function<void()> Change;
        bool IsClaim = false;
    } changes[] = {
        {"a pouch bought in the store",
         [] { ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"}); }},
        {"the day's gems claimed", [] { ViewEventBus::Publish(EventRequestShopFreeOffer{}); },
         true},
        {"gems spent",
         [] {
             ASSERT_TRUE(Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5,
                                                                          "Test", {}));
         }},
    };
    const List<std::string> saves{"progress.bin", "progress.bin.copy"};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Name);
        HoldOnTheBackend(Gems);
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
        std::map<std::string, std::string> backup;
        for (const std::string& name : saves) backup[DataPath(name)] = *Files::Read(DataPath(name));
        change.Change();
        RunFor(2);
        ASSERT_TRUE(Settled());
        const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
        ASSERT_NE(held, Gems) << "the gems did not change";
        Backend.Stop();
        Quit([&] {
            for (const auto& [path, bytes] : backup) Host::Disk().Write(path, bytes);
        });
        StartSignedIn();
        RunFor(2);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), held) << "out of reach of the backend";
        // The older save offers the day's gems again, whose ids the ledger has done with.
        if (change.IsClaim) {
            change.Change();
            RunFor(2);
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), held) << "claimed again out of reach";
        }
        Backend.Resume();
        Quit();
        StartSignedIn();
        WaitForLogin();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(BackendGems(), held);
        EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
        Logged.TakeErrors("Couldn't connect to server");
        Play("if-window ConfirmWindow back \n wait 1");
    }
}

// The ledger's file and its copy both lost, damaged or removed, while a spend waits to be sent: the
// progress still holds it, and the backend takes it at the next start, so the gems that it cost
// do not come back with the backend's count.
TEST_F(LostLedgerTest, ASpendNotYetSentSurvivesTheLedgerAndItsCopyLost) {
    StartGame();
    WaitForLogin();
    const auto isLedgerFile = [](const std::string& name) {
        return name.starts_with(ApiCoinsTransactionsService::StorageName);
    };
    for (const bool isRemoved : {true, false}) {
        SCOPED_TRACE(isRemoved ? "removed" : "garbled");
        HoldOnTheBackend(Gems);
        StandIn::Account account;
        Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
        Backend.Stop();
        ViewEventBus::Publish(EventRequestPurchaseDailyBoost{
            .Data = Get::GlobalEconomy().DailyIncomeBoostDataList.First()});
        Confirm();
        const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
        ASSERT_LT(held, Gems);
        Logged.TakeErrors("");
        const std::string folder = DataPath("");
        Quit([&] {
            for (const std::string& name : Host::Disk().NamesIn(folder)) {
                if (!isLedgerFile(name)) continue;
                if (isRemoved)
                    Host::Disk().Remove(Files::Combine(folder, name));
                else
                    Host::Disk().Write(Files::Combine(folder, name), "\x01 garbage");
            }
        });
        Backend.Resume();
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        StartGame();
        WaitForLogin();
        EXPECT_TRUE(Settled());
        EXPECT_EQ(BackendGems(), held);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), held);
        Logged.TakeErrors("");
        Play("if-window ConfirmWindow back \n wait 1");
        // The boost is sold once a day.
        Restart(TimeSpan::FromDays(1));
        WaitForLogin();
    }
}

} // namespace Testing
