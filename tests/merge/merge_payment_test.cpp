// Purchases on the merge board against a kill at every step of their writes, and the records of
// payments that no purchase can have made.
#include "core/storage/utils.h"
#include "engine/base/random.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "merge/model/merge_reward_entity.h"
#include "merge/model/merge_shop_view_origins.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/shop/merge_shop_windows.h"
#include "merge_test_support.h"
#include "online/coins/api_coins_transactions_service.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"
#include "state/wallet/currency_system.h"
#include "support/backend_game_test.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

#include <algorithm>
#include <iostream>

namespace Testing {
namespace {

using namespace Merge;

struct BoardPurchase {
    const char* Kind;
    std::function<void()> Buy;
};

// Each kind of purchase on the board, from the tap to the player's "yes", which `confirm` gives.
List<BoardPurchase> BoardPurchases(const std::function<void()>& confirm) {
    return {
        {"energy",
         [=] {
             Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
             confirm();
         }},
        {"chest",
         [=] {
             ViewEventBus::Publish(EventMergeChestPurchased{
                 .ViewOrigin = Get::ViewVars().MergeChestShopOrigins.Value().First()});
             confirm();
         }},
        {"piece",
         [=] {
             ViewEventBus::Publish(EventMergeItemPurchased{
                 .ViewOrigin = Get::ViewVars().MergeShopItemsViewOrigins.Value().First()});
             confirm();
         }},
        {"new offers",
         [=] {
             ViewEventBus::Publish(EventRequestRefreshMergeShopItems{});
             PopupManager::Instance()
                 ->GetPopupByType<MergeShopRefreshWindow>(PopupType::MergeShopRefreshWindow)
                 ->PurchaseClicked();
             confirm();
         }},
    };
}

class MergePaymentTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static Shared<MergeEconomy> Economy() {
        return EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
    }
    static void Bind() { Get::Service<MergeService>()->InitMergeService(Economy(), nullptr); }
    void Confirm() { Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1"); }

    // The gems held, and what the board holds that gems buy, at its price.
    static long long Worth() {
        return static_cast<long long>(GameState::Held(CurrencyType::Hard)) +
               PurchasesWorth(*Board(), *Economy());
    }
};

} // namespace

// Each purchase on the board writes the board and the progress. A kill may leave the data folder
// as it stood after any change of a file; each is put back in turn, and at the next start the gems
// with what the board holds are worth what they were before: nothing is given, nothing is lost.
TEST_F(MergePaymentTest, AKillAfterAnyWriteOfAPurchaseSettlesItOnce) {
    const List<BoardPurchase> purchases = BoardPurchases([this] { Confirm(); });
    for (const auto& purchase : purchases) {
        SCOPED_TRACE(purchase.Kind);
        Bind();
        GameState::Hold(CurrencyType::Hard, 1000);
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        const long long before = Worth();
        const int expiry = Board()->MergeShopDataModel.First().ItemExpiredTime;
        const FolderAtStep folder(DataPath(""));

        const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { purchase.Buy(); });
        ASSERT_LT(Worth(), before + 1000) << "nothing was bought";
        // New offers are worth what they cost while they are new.
        const bool isRefresh = std::string(purchase.Kind) == "new offers";
        const auto bought = [&] {
            return isRefresh && Board()->MergeShopDataModel.First().ItemExpiredTime != expiry ? 10
                                                                                              : 0;
        };
        EXPECT_EQ(Worth() + bought(), before);

        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
            Quit([&] { folder.PutBack(steps, count); });
            StartGame();
            Bind();
            EXPECT_EQ(Worth() + bought(), before);
        }
        std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                            "first; settled once each time\n",
                            purchase.Kind, steps.size());
    }
}

// A record of a payment is for no more than one purchase on the board can cost. A larger one, in
// the board's file or in the progress, is refused and logged, and neither charged nor paid back.
TEST_F(MergePaymentTest, ARecordAboveWhatAnyPurchaseCostsIsRefused) {
    // The shipped event's dearest purchase is its third energy refill, for 40 gems.
    ASSERT_EQ(Economy()->MostPurchaseCost(), 40);
    const struct {
        const char* Board;
        const char* Unstored;
        float Gems;
        int Refused;
    } cases[] = {
        {R"([{"id": 1, "gems": 2147483647}, {"id": 2, "gems": 2147483647}])", nullptr, 1000, 2},
        {R"([{"id": 1, "gems": 40}, {"id": 2, "gems": 41}])", nullptr, 960, 1},
        {R"([{"id": 1, "gems": -50}])", nullptr, 1000, 1},
        {"[]", "1:2147483647", 1000, 1},
        {"[]", "1:40", 1040, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Board + std::string(" ") + (c.Unstored ? c.Unstored : ""));
        GameState::Hold(CurrencyType::Hard, 1000);
        auto& keys = GameState::Progress().UserKeyValueProperty;
        keys.Set("MergePaymentsSettled", c.Unstored ? "1" : "0");
        if (c.Unstored)
            keys.Set("MergePaymentsUnstored", c.Unstored);
        else
            keys.Remove("MergePaymentsUnstored");
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Utils::FinishPendingWrites();
        SerializationFactory::WriteText(Format(R"({{"field": [], "payments": {0}}})", c.Board),
                                        Data::Serialization::DataProviders::FileGameDataWriter(
                                            DataPath(MergeStorageService::FileName)),
                                        true);
        Restart();
        EXPECT_EQ(Logged.TakeErrors("is not what a purchase on the merge board can cost"),
                  c.Refused);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        // Refused for good: the next start neither charges it nor logs it again.
        Restart();
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        EXPECT_EQ(Logged.TakeErrors("is not what a purchase on the merge board can cost"), 0);
        Files::Delete(DataPath(MergeStorageService::FileName));
    }
}

// The same kills with the gems kept by the backend: a purchase is charged there once, or not at
// all when the purchase is lost, and the device ends on the backend's count.
class MergePaymentLedgerTest : public BackendGameTest {
protected:
    static Shared<MergeEconomy> Economy() {
        return EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
    }
    static void Bind() { Get::Service<MergeService>()->InitMergeService(Economy(), nullptr); }
    // The gems held, and what the board holds that gems buy, at its price.
    static long long Worth() {
        return static_cast<long long>(GameState::Held(CurrencyType::Hard)) +
               PurchasesWorth(*Get::Service<MergeStorageService>()->Model(), *Economy());
    }
    // The board bound and, with the progress, written; the backend's account kept to be put back.
    void BindAndWrite() {
        Bind();
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        Backend->Change([&](StandIn::Store& store) { _account = *store.FindUser(1); });
    }
    // Started again with the backend's account as `BindAndWrite` kept it, and the board bound,
    // once the device and the backend agree.
    void StartBoundWithTheAccount() {
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = _account; });
        StartGame();
        WaitForLogin();
        Bind();
        ASSERT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                               << " gems, the backend " << BackendGems();
    }
    // The player is told that the progress is not saved, and goes on.
    void TellSavesFail() {
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Get::Service<MergeStorageService>()->Save();
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1 \n"
             "if-window ConfirmWindow tap ConfirmWindow/Yes \n wait 1");
    }

    StandIn::Account _account;
};

namespace {

// The purchases of the board's shop, new offers among them, and a chest of the shop that also
// gives a card chest, as an event's content may sell it: the card chest goes to the player's
// inventory, which the progress keeps, not the board. And the energy bought by a player who holds
// no gems but those that a board order just paid: the backend learns of the order's gems and of
// the energy's price from the same writes.
const char* const KilledPurchases[] = {"energy",     "chest",      "piece",
                                       "new offers", "card chest", "order gems on energy"};

class MergePurchaseKillTest : public MergePaymentLedgerTest,
                              public testing::WithParamInterface<const char*> {
protected:
    static constexpr int Gems = 1000;
    // What the board's first order pays: more than the first energy refill costs.
    static constexpr int OrderGems = 12;

    bool GivesACardChest() const { return std::string(GetParam()) == "card chest"; }
    bool RenewsTheOffers() const { return std::string(GetParam()) == "new offers"; }
    // When the shop's first offer runs out: new offers run out later.
    static int OffersExpiry() {
        return Get::Service<MergeStorageService>()
            ->Model()
            ->MergeShopDataModel.First()
            .ItemExpiredTime;
    }
    bool IsPaidByAnOrder() const { return std::string(GetParam()) == "order gems on energy"; }
    // The gems on the backend before the purchase, and the gems earned on the way to it.
    int StartGems() const { return IsPaidByAnOrder() ? 0 : Gems; }
    int Earned() const { return IsPaidByAnOrder() ? OrderGems : 0; }
    static std::string Inventory() { return ToJsonText(GameState::Progress().InventoryItems); }
    static bool IsOrderHandedIn() {
        return Get::Service<MergeStorageService>()->Model()->CompletedOrders.Contains(
            Economy()->Orders.First().OrderId);
    }
    // The first order made ready by a piece that the board holds from its start, paying gems
    // alone, and handed in as the player's tap on it does.
    void HandInAnOrder() {
        MergeOrderEconomy& order = Economy()->Orders.First();
        order.Tasks = {{.ItemType = MergeItemType::Vegetables, .Level = 1}};
        order.RewardArray = Make<MergeRewardArray>();
        order.RewardArray->HardCurrency->Amount = OrderGems;
        Bind();
        ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = order.OrderId});
        ASSERT_TRUE(IsOrderHandedIn()) << "the order was not handed in";
    }

    // Logged in with the gems on the backend and the board bound, all written; the backend's
    // account and what the player holds are kept to be put back.
    void StartReady() {
        StartGame();
        WaitForLogin();
        Backend->Change(
            [this](StandIn::Store& store) { store.FindUser(1)->HardCoins = StartGems(); });
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        ASSERT_TRUE(Settled());
        BindAndWrite();
        _worth = Worth();
        _inventory = Inventory();
        _offersExpiry = OffersExpiry();
    }
    void Buy() {
        // Gems that an order paid and a refused write holds back buy nothing: the shop of gems
        // that their lack opens is closed.
        const List<BoardPurchase> purchases = BoardPurchases([this] {
            Play(IsPaidByAnOrder()
                     ? "wait-for-window ConfirmWindow 3 \n if-window ShopWindow back \n wait 1 \n"
                       "if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes \n wait 1"
                     : "until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
        });
        const std::string kind =
            GivesACardChest() ? "chest" : (IsPaidByAnOrder() ? "energy" : GetParam());
        const BoardPurchase* purchase =
            purchases.Find([&](const BoardPurchase& p) { return p.Kind == kind; });
        ASSERT_TRUE(purchase);
        if (GivesACardChest())
            Economy()->MergeShopChestData.First().RewardArray->CardChests.Add(
                Make<MergeRewardEntity_CardsChest>(1));
        if (IsPaidByAnOrder()) ASSERT_NO_FATAL_FAILURE(HandInAnOrder());
        purchase->Buy();
    }
    // The price of what `Buy` bought: the gems it took, or, where an order paid gems that a
    // refused write may hold back, the worth of what the board gained.
    int PriceAfterBuying() const {
        const auto held = static_cast<long long>(GameState::Held(CurrencyType::Hard));
        if (IsPaidByAnOrder()) return static_cast<int>(Worth() - held - (_worth - StartGems()));
        return static_cast<int>(Gems - held);
    }
    // Started again with the backend in reach and its account as it was before the purchase,
    // once it has answered: charged once if the board and the inventory hold what the purchase
    // bought, and not at all if they do not; the device shows the backend's gems. Whether it was
    // charged.
    // Gems earned on the way are held with it, or held alone, or neither, as the order that paid
    // them is handed in.
    bool ExpectChargedOnceWhatIsHeld(int price) {
        Logged.TakeErrors("Couldn't connect to server");
        Backend.Resume();
        StartBoundWithTheAccount();
        const int held = static_cast<int>(GameState::Held(CurrencyType::Hard));
        const bool isCharged = held == StartGems() + Earned() - price;
        const int earned = held == StartGems() ? 0 : Earned();
        EXPECT_TRUE(held == StartGems() || held == StartGems() + Earned() || isCharged)
            << held << " gems";
        // New offers are worth their price: the board holds nothing else that they bought.
        const bool isRenewed = RenewsTheOffers() && OffersExpiry() != _offersExpiry;
        EXPECT_EQ(Worth() + (isRenewed ? price : 0), _worth + earned);
        if (RenewsTheOffers())
            EXPECT_EQ(isRenewed, isCharged)
                << (isCharged ? "charged without new offers" : "new offers not charged");
        if (IsPaidByAnOrder())
            EXPECT_EQ(IsOrderHandedIn(), earned > 0)
                << "the order's gems without the order handed in, or the other way";
        if (GivesACardChest())
            EXPECT_EQ(Inventory() != _inventory, isCharged)
                << (isCharged ? "charged without its card chest" : "its card chest not charged");
        EXPECT_EQ(BackendGems(), held);
        return isCharged;
    }

    long long _worth = 0;
    std::string _inventory;
    int _offersExpiry = 0;
};

} // namespace

// While the backend cannot be reached the ledger keeps the spending of a purchase; a kill may then
// leave the data folder as it stood after any change of a file.
TEST_P(MergePurchaseKillTest, AKillAfterAnyWriteOfAPurchaseChargesTheBackendOnce) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    const FolderAtStep folder(DataPath(""));
    Backend.Stop();
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { Buy(); });
    const int price = PriceAfterBuying();
    ASSERT_GT(price, 0) << "nothing was bought";
    ASSERT_EQ(Inventory() != _inventory, GivesACardChest());

    // The changes after which the file of that name stands as the purchase left it.
    const auto writtenAfter = [&](const std::string& name) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].Path.ends_with("/" + name)) return i + 1;
        return steps.size() + 1;
    };
    // The board that holds the purchase is written before the gems are taken, so that a kill
    // between the two finds the record of the payment, and charges it under the ledger's id.
    EXPECT_LT(writtenAfter(MergeStorageService::FileName), writtenAfter("coins_transactions.dat"));
    int bought = 0;
    int killed = 0;
    int betweenTheCopies = 0;
    // Named before the kills: nothing of the game stands between them.
    const std::string save = DataPath("progress.bin");
    for (size_t count = 0; count <= steps.size(); ++count) {
        // A file half written is not yet in its place: the folder stands as after the change
        // before.
        if (count > 0 && steps[count - 1].Path.ends_with(".writing")) continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        bought += ExpectChargedOnceWhatIsHeld(price);
        ++killed;
        Backend.Stop();
        // Killed between the save and its copy, and then the save damaged: its copy is of the
        // write before, which no charge has followed yet.
        if (!IsBetweenAFileAndItsCopy(steps, count, "progress.bin")) continue;
        SCOPED_TRACE("and then the save damaged");
        Quit([&] {
            folder.PutBack(steps, count);
            Host::Disk().Write(save, FileDamage::FlippedBit(*Host::Disk().Read(save)));
        });
        ExpectChargedOnceWhatIsHeld(price);
        ++betweenTheCopies;
        Backend.Stop();
    }
    Backend.Resume();
    Logged.TakeErrors("Couldn't connect to server");
    std::cout << Format("{0}: killed before and after each of its {1} changes of files that put a "
                        "file in place, {2} found it bought, charged once; {3} kills between the "
                        "save and its copy, the save then damaged, charged once too\n",
                        GetParam(), killed - 1, bought, betweenTheCopies);
}

// The disk refuses one write of the purchase, each in turn, as a disk does that is full for a
// moment until another program frees some room, while the backend cannot be reached; the game is
// killed after any change of a file from the refused write on, and once the purchase has written
// what it could.
TEST_P(MergePurchaseKillTest, AWriteRefusedOnceChargesTheBackendOnce) {
    ASSERT_NO_FATAL_FAILURE(StartReady());
    const FolderAtStep folder(DataPath(""));
    int bought = 0;
    int killed = 0;
    size_t refused = 0;
    for (;; ++refused) {
        SCOPED_TRACE(Format("the purchase's write {0} refused", refused));
        Quit([&] { folder.PutBack({}, 0); });
        ASSERT_NO_FATAL_FAILURE(StartBoundWithTheAccount());
        Backend.Stop();
        const auto disk = std::make_shared<RefusingOnceDisk>(refused);
        Process::Current().Provide<IFileSystem>(disk);
        Buy();
        const int price = PriceAfterBuying();
        RunFor(2);
        Utils::FinishPendingWrites();
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        // The refused write, and the requests cut short or made while the backend was stopped.
        Logged.TakeErrors("No space left on device");
        Logged.TakeErrors("Save FAILED");
        // Requests cut short as the backend stopped.
        Logged.TakeErrors("Code = 902");
        if (disk->Refused().empty()) break;
        SCOPED_TRACE(disk->Refused());
        // The gems of an order wait for its write: refused, they buy nothing until it lands.
        if (!IsPaidByAnOrder()) ASSERT_GT(price, 0) << "nothing was bought";
        const std::vector<NotingDisk::Step> steps = disk->Steps();
        // Before the refused write the folder stands as a kill of the purchase leaves it, which
        // the test above tries.
        size_t from = 0;
        for (size_t writes = 0; from < steps.size() && writes < refused; ++from)
            if (steps[from].Bytes) ++writes;
        for (size_t count = from; count <= steps.size(); ++count) {
            if (count > 0 && count < steps.size() && steps[count - 1].Path.ends_with(".writing"))
                continue;
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
            Quit([&] { folder.PutBack(steps, count); });
            bought += ExpectChargedOnceWhatIsHeld(price);
            ++killed;
            Backend.Stop();
        }
        Backend.Resume();
    }
    Backend.Resume();
    Logged.TakeErrors("Code = 902");
    Logged.TakeErrors("Couldn't connect to server");
    std::cout << Format(
        "{0}: each of its {1} writes refused in turn, then killed after each change "
        "of a file from the refused write on and at the end, {2} kills, {3} found "
        "it bought, charged once\n",
        GetParam(), refused, killed, bought);
}

INSTANTIATE_TEST_SUITE_P(EachPurchase, MergePurchaseKillTest, testing::ValuesIn(KilledPurchases),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

// The disk fills up at each write of a board purchase in turn, and the game ends on the full disk;
// it starts again with room. The gems and the board's purchases are worth what
// they were, and the device shows the backend's gems.
TEST_F(MergePaymentLedgerTest, ADiskFullAtAnyWriteOfAPurchaseChargesOnlyWhatTheBoardHolds) {
    StartGame();
    WaitForLogin();
    Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = 1000; });
    Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                   true));
    ASSERT_TRUE(Settled());
    const auto bind = [] {
        Get::Service<MergeService>()->InitMergeService(
            EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    };
    const auto worth = [] {
        return static_cast<long long>(GameState::Held(CurrencyType::Hard)) +
               PurchasesWorth(*Get::Service<MergeStorageService>()->Model(),
                              *EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"));
    };
    const auto buy = [this] {
        Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    };
    bind();
    Get::Service<MergeStorageService>()->Save();
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(2);
    Utils::FinishPendingWrites();
    const long long before = worth();
    StandIn::Account account;
    Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf(buy);
    ASSERT_GT(1000 - GameState::Held(CurrencyType::Hard), 0) << "nothing was bought";
    const auto writes = static_cast<size_t>(
        std::ranges::count_if(steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));

    int bought = 0;
    for (size_t room = 0; room < writes; ++room) {
        SCOPED_TRACE(Format("the disk full after {0} of the purchase's {1} writes", room, writes));
        Quit([&] { folder.PutBack(steps, 0); });
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
        StartGame();
        WaitForLogin();
        bind();
        ASSERT_TRUE(Settled());
        const auto disk = std::make_shared<FillingDisk>(room, "");
        Process::Current().Provide<IFileSystem>(disk);
        buy();
        RunFor(2);
        Utils::FinishPendingWrites();
        // The last writes may be timed saves that came after the purchase in the run counted.
        if (room == 0) ASSERT_TRUE(disk->IsFull()) << "the purchase wrote nothing";
        Quit();
        {
            StartGame();
            WaitForLogin();
            bind();
            ASSERT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                                   << " gems, the backend " << BackendGems();
            EXPECT_EQ(worth(), before);
            EXPECT_EQ(BackendGems(), static_cast<int>(GameState::Held(CurrencyType::Hard)));
            bought += GameState::Held(CurrencyType::Hard) < 1000;
            Quit();
        }
        // What the end on the full disk could not write; the next room's start follows at once.
        Logged.TakeErrors("No space left on device");
    }
    std::cout << Format("full energy: the disk filled at each of its {0} writes; {1} found it "
                        "bought, the others not\n",
                        writes, bought);
}

// A disk with room for the ledger's small file but not for the board: a purchase there is made in
// play with its gems held back, not charged. A kill while the disk stays full, after any change of
// a file that it let through, finds neither the purchase nor the charge; once there is room again,
// the next write of the board holds the purchase, and the backend takes the price once.
TEST_F(MergePaymentLedgerTest, ANearlyFullDiskChargesAPurchaseOnlyOnceTheBoardHoldsIt) {
    StartGame();
    WaitForLogin();
    const auto economy = [] { return EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"); };
    const auto storage = [] { return Get::Service<MergeStorageService>(); };
    const auto bind = [&] { Get::Service<MergeService>()->InitMergeService(economy(), nullptr); };
    const auto worth = [&] {
        return static_cast<long long>(GameState::Held(CurrencyType::Hard)) +
               PurchasesWorth(*storage()->Model(), *economy());
    };
    for (const BoardPurchase& purchase : BoardPurchases(
             [this] { Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1"); })) {
        // New offers are worth nothing once bought.
        if (std::string(purchase.Kind) == "new offers") continue;
        SCOPED_TRACE(purchase.Kind);
        Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = 1000; });
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        ASSERT_TRUE(Settled());
        bind();
        storage()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        const long long before = worth();
        StandIn::Account account;
        Backend->Change([&](StandIn::Store& store) { account = *store.FindUser(1); });
        const FolderAtStep folder(DataPath(""));
        // Room for the ledger with its changes in it, not for the board: whether the ledger's
        // writes fitted is asked of the writes themselves once they are made.
        const std::size_t room = Files::Read(storage()->FilePath())->size() / 2;

        const auto disk = std::make_shared<NearlyFullDisk>(room);
        Process::Current().Provide<IFileSystem>(disk);
        TellSavesFail();
        purchase.Buy();
        RunFor(2);
        Utils::FinishPendingWrites();
        ASSERT_EQ(disk->RefusedOf(ApiCoinsTransactionsService::StorageName), "")
            << "no room for the ledger";
        ASSERT_NE(disk->RefusedOf(storage()->FilePath()), "") << "room for the board";
        Logged.TakeErrors("No space left on device");
        const int price = static_cast<int>(1000 - GameState::Held(CurrencyType::Hard));
        ASSERT_GT(price, 0) << "nothing was bought";
        EXPECT_EQ(worth(), before);
        EXPECT_EQ(BackendGems(), 1000) << "charged before the board held the purchase";
        const std::vector<NotingDisk::Step> steps = disk->Steps();

        // Room again: the board's next write holds the purchase, and the price follows.
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        ASSERT_TRUE(RunUntil([&] { return BackendGems() == 1000 - price; },
                             MergeStorageService::SaveIntervalSeconds + 5));
        ASSERT_TRUE(Settled());
        Restart();
        WaitForLogin();
        bind();
        ASSERT_TRUE(Settled());
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 1000 - price);
        EXPECT_EQ(worth(), before);

        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed on the full disk after {0} of {1} changes of files", count,
                                steps.size()));
            Quit([&] { folder.PutBack(steps, count); });
            Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = account; });
            StartGame();
            WaitForLogin();
            bind();
            ASSERT_TRUE(Settled());
            EXPECT_EQ(GameState::Held(CurrencyType::Hard), 1000);
            EXPECT_EQ(worth(), before);
        }
    }
}

namespace {

// Gems earned, whose earn waits for the progress's write: an order's on the board, and a claim's
// outside it (a quest's, whose claim the progress keeps).
const struct GemsEarned {
    const char* Name;
    void (*Earn)(int gems);
} EarnedGems[] = {
    {"order", [](int gems) { Get::Service<MergeStorageService>()->Earn(gems, "MergeOrder"); }},
    {"claim",
     [](int gems) {
         Get::Service<CurrencySystem>()->ModifyCurrency(
             CurrencyType::Hard, static_cast<float>(gems), "Quest", CoinsOperationType::Earn,
             Random::NewGuid());
     }},
};

void PrintTo(const GemsEarned& earned, std::ostream* out) { *out << earned.Name; }

class EarnedGemsSpentTest : public MergePaymentLedgerTest,
                            public testing::WithParamInterface<GemsEarned> {};

} // namespace

// A nearly full disk with room for the board but not for the progress, and the backend in reach
// holding no gems: gems earned, whose earn waits for the progress's write, pay for energy on the
// board. A kill after any change of a file that this made, and a start with room: the backend has
// the gems with what they bought, or neither, and never the energy without its charge, which it
// would refuse for lack of the gems earned if it came first or the kill lost them.
TEST_P(EarnedGemsSpentTest, GemsEarnedOnANearlyFullDiskAndSpentOnTheBoardAreChargedOnceAfterAKill) {
    StartGame();
    WaitForLogin();
    ASSERT_EQ(BackendGems(), 0);
    BindAndWrite();
    const long long before = Worth();
    const FolderAtStep folder(DataPath(""));
    // Room for the board with its records, and for the ledger, not for the progress.
    const std::size_t room =
        Files::Read(Get::Service<MergeStorageService>()->FilePath())->size() + 2000;
    ASSERT_LT(room, Files::Read(DataPath("progress.bin"))->size());
    const auto disk = std::make_shared<NearlyFullDisk>(room);
    Process::Current().Provide<IFileSystem>(disk);
    TellSavesFail();
    constexpr int Earned = 12;
    GetParam().Earn(Earned);
    RunFor(1);
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), Earned);
    Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    RunFor(MergeStorageService::SaveIntervalSeconds + 1);
    Utils::FinishPendingWrites();
    ASSERT_EQ(Worth(), before + Earned);
    ASSERT_LT(GameState::Held(CurrencyType::Hard), Earned) << "the energy was not bought";
    Logged.TakeErrors("No space left on device");
    const std::vector<NotingDisk::Step> steps = disk->Steps();
    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());

    for (size_t count = 0; count <= steps.size(); ++count) {
        if (count > 0 && steps[count - 1].Path.ends_with(".writing")) continue;
        SCOPED_TRACE(Format("killed on the full disk after {0} of {1} changes of files", count,
                            steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        ASSERT_NO_FATAL_FAILURE(StartBoundWithTheAccount());
        // The gems earned with what they bought, or none of them.
        const long long held = Worth() - before;
        EXPECT_TRUE(held == 0 || held == Earned) << held << " with what they bought";
        EXPECT_EQ(BackendGems(), static_cast<int>(GameState::Held(CurrencyType::Hard)));
    }
}

INSTANTIATE_TEST_SUITE_P(EachEarn, EarnedGemsSpentTest, testing::ValuesIn(EarnedGems),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace Testing

namespace Testing {
namespace {

using namespace Merge;

class MergePieceSpendTest : public MergePaymentLedgerTest, public testing::WithParamInterface<int> {
protected:
    const PieceSpend& TheSpend() const { return PieceSpends[GetParam()]; }
    static Shared<MergeEconomy> Economy() {
        return EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
    }
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }

    // Logged in with the gems on the backend, the board bound, and the piece on an empty cell of
    // it, written.
    void StartWithThePiece() {
        StartOnTheBoard();
        Backend->Change([](StandIn::Store& store) { store.FindUser(1)->HardCoins = Gems; });
        Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                       true));
        ASSERT_TRUE(Settled());
        GridPosition cell{-1, -1};
        Board()->ForEachCell([&](const Shared<MergeElement>& e) {
            if (cell.x < 0 && e && e->ElementType() == MergeElementType::Empty) cell = e->Index;
        });
        ASSERT_GE(cell.x, 0) << "the board has no empty cell";
        _cell = cell;
        const Shared<MergeElement> piece = TheSpend().Lay(Economy());
        piece->Index = cell;
        Board()->SetElement(cell, piece);
        ASSERT_EQ(TheSpend().IsPaid(piece), false);
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        Backend->Change([&](StandIn::Store& store) { _account = *store.FindUser(1); });
    }
    void StartOnTheBoard() {
        StartGame();
        WaitForLogin();
        Get::Service<MergeService>()->InitMergeService(Economy(), nullptr);
    }
    // The player pays for the piece on its cell, as the board's panel asks it, and says yes.
    void Spend() {
        const auto spender = Board()->TryGetElement(_cell).As<IGemSpenderElement>();
        ASSERT_TRUE(spender) << "no piece to pay for";
        Get::Service<MergeService>()->SpendGems(spender);
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
    }
    // At a start after the spend: the backend and the device hold the gems less the price where
    // the piece is paid for, and all of them where it is not.
    bool ExpectChargedOnceWhatThePieceHolds(int price) {
        EXPECT_TRUE(Settled()) << "the device holds " << GameState::Held(CurrencyType::Hard)
                               << " gems, the backend " << BackendGems();
        const std::optional<bool> isPaid = TheSpend().IsPaid(Board()->TryGetElement(_cell));
        EXPECT_TRUE(isPaid.has_value()) << "the piece is gone";
        const bool paid = isPaid.value_or(false);
        EXPECT_EQ(BackendGems(), paid ? Gems - price : Gems) << (paid ? "paid" : "not paid");
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), static_cast<float>(BackendGems()));
        return paid;
    }
    void RestoreTheAccount() {
        Backend->Change([&](StandIn::Store& store) { *store.FindUser(1) = _account; });
    }

    static constexpr int Gems = 1000;
    GridPosition _cell;
    StandIn::Account _account;
};

} // namespace

// The board's own pieces paid with gems, killed after each change of a file that the payment
// makes while the backend is out of reach, and on a disk that fills up at each of its writes: at
// the next start the backend has taken the price once where the piece holds what it bought, and
// nothing where it does not.
TEST_P(MergePieceSpendTest, AKillOrAFullDiskAtAnyWriteChargesOnlyWhatThePieceHolds) {
    StartWithThePiece();
    const FolderAtStep folder(DataPath(""));
    Backend.Stop();
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { Spend(); });
    const int price = static_cast<int>(Gems - GameState::Held(CurrencyType::Hard));
    ASSERT_GT(price, 0) << "nothing was paid";
    ASSERT_EQ(TheSpend().IsPaid(Board()->TryGetElement(_cell)), true) << "nothing was given";

    int paid = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        Logged.TakeErrors("Couldn't connect to server");
        Backend.Resume();
        RestoreTheAccount();
        StartOnTheBoard();
        paid += ExpectChargedOnceWhatThePieceHolds(price);
        Backend.Stop();
    }
    Backend.Resume();
    Logged.TakeErrors("Couldn't connect to server");

    const auto writes = static_cast<size_t>(
        std::ranges::count_if(steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));
    int paidOnAFullDisk = 0;
    for (size_t room = 0; room < writes; ++room) {
        SCOPED_TRACE(Format("the disk full after {0} of the payment's {1} writes", room, writes));
        Quit([&] { folder.PutBack(steps, 0); });
        RestoreTheAccount();
        StartOnTheBoard();
        ASSERT_TRUE(Settled());
        const auto disk = std::make_shared<FillingDisk>(room, "");
        Process::Current().Provide<IFileSystem>(disk);
        Spend();
        RunFor(2);
        Utils::FinishPendingWrites();
        if (room == 0) ASSERT_TRUE(disk->IsFull()) << "the payment wrote nothing";
        Quit();
        // What the end on the full disk could not write.
        Logged.TakeErrors("No space left on device");
        StartOnTheBoard();
        paidOnAFullDisk += ExpectChargedOnceWhatThePieceHolds(price);
    }
    std::cout << Format("{0} for {1} gems: killed after each of its {2} changes of files and "
                        "before the first, {3} found it paid; the disk full at each of its {4} "
                        "writes, {5} found it paid; each charged once\n",
                        TheSpend().Kind, price, steps.size(), paid, writes, paidOnAFullDisk);
}

INSTANTIATE_TEST_SUITE_P(EachPiece, MergePieceSpendTest,
                         testing::Range(0, int(std::size(PieceSpends))), [](const auto& info) {
                             std::string name = PieceSpends[info.param].Kind;
                             std::erase(name, ' ');
                             return name;
                         });

} // namespace Testing
