#include "app/game.h"
#include "core/storage/utils.h"
#include "features/model/feature_events.h"
#include "features/model/feature_save_records.h"
#include "features/model/inventory_item.h"
#include "features/piggy_bank/piggy_bank_service.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "shop/store/iap_items_service.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "world/locations/location_load_service.h"

#include <iostream>

namespace Testing {
namespace {

constexpr const char* Fishing = "EventFishing";

// A bank bought in one inn and delivered by the store once the game stands elsewhere, or before
// any inn has loaded: the store names only its product, which is the same in every inn.
class PiggyBankRedeliveryTest : public GameTest {
protected:
    // In the fishing resort's week, which began at midnight on 4 January 2027.
    static constexpr int EventStart = 1'799'020'800;

    void SetUp() override {
        Settings.StoreTestMode = true;
        SetUtcNow(DateTime(2027, 1, 5, 10, 0, 0, DateTimeKind::Utc));
        StartGame();
        VisitEventInn(Fishing);
        FishingInn().IsPurchased = true;
        FishingInn().TimeLimitedData->StartEventTime = EventStart;
        Regular().BankValue = 3000;
        Event().BankValue = 2500;
    }

    static StoreStandIn& Store() { return Outside<StoreStandIn>(); }
    static PiggyBankModel& Regular() { return *GameState::Progress().PiggyBankModel; }
    static LocationModel& FishingInn() { return *GameState::Progress().Locations.At(Fishing); }
    static PiggyBankModel& Event() { return *FishingInn().TimeLimitedData->PiggyBankModel; }
    static float CoinsInInventory() {
        float coins = 0;
        for (const auto& item : GameState::Progress().InventoryItems) {
            if (item->FirstReward()->GetRewardType() == RewardType::SoftCurrency)
                coins += static_cast<float>(item->FirstReward()->Amount());
        }
        return coins;
    }
    // The fishing resort's coins, as its inn holds them whether or not it stands.
    static float FishingCoins() {
        const auto loader = Get::Service<LocationLoadService>();
        return loader->IsLocationLoaded() && loader->CurrentLocationId() == Fishing
                   ? GameState::Held(CurrencyType::Soft)
                   : FishingInn().SoftCurrency;
    }

    // The event's bank was bought, and paid, and the game ended before its grant.
    void BuyTheEventBankAndEnd() {
        ViewEventBus::Publish(EventRequestClaimPiggyBankReward{});
        ASSERT_TRUE(RunUntil([] { return !Store().Unconfirmed().IsEmpty(); }));
        ASSERT_EQ(Store().Unconfirmed().Count(), 1);
        _fishingCoins = FishingCoins();
        Quit();
    }

    void ExpectTheEventBankPaidOnce() {
        EXPECT_FLOAT_EQ(FishingCoins(), _fishingCoins + 2500);
        EXPECT_EQ(Event().BankValue, 0);
        EXPECT_EQ(Event().PurchasesCount, 1);
        EXPECT_FLOAT_EQ(Regular().BankValue, 3000);
        EXPECT_FLOAT_EQ(CoinsInInventory(), 0);
    }

    // The bank as the test set it up, not yet bought, written; the event inn's coins then.
    float WriteReady() {
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        return FishingCoins();
    }
    // A start after the sale pays the event's bank once over `coinsBefore` and leaves the store
    // nothing to deliver.
    void ExpectPaidOnceAtTheStart(float coinsBefore) {
        StartGame();
        RunFor(6);
        Utils::FinishPendingWrites();
        Step(2);
        // The inn earns meanwhile, the pier's catch among it once the turns have played long
        // enough, far less than a second bank: within half of one.
        EXPECT_NEAR(FishingCoins(), coinsBefore + 2500, 1250);
        EXPECT_EQ(Event().BankValue, 0);
        EXPECT_EQ(Event().PurchasesCount, 1);
        EXPECT_FLOAT_EQ(Regular().BankValue, 3000);
        EXPECT_FLOAT_EQ(CoinsInInventory(), 0);
        EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    }

    float _fishingCoins = 0;
};

} // namespace

TEST_F(PiggyBankRedeliveryTest, AnEventBankDeliveredAgainAtTheStartPaysTheEventBankOnce) {
    BuyTheEventBankAndEnd();
    StartGame();
    RunFor(6);
    ExpectTheEventBankPaidOnce();
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());

    Restart();
    RunFor(2);
    ExpectTheEventBankPaidOnce();
}

TEST_F(PiggyBankRedeliveryTest, AnEventBankDeliveredBeforeAnyInnLoadsPaysTheEventBank) {
    BuyTheEventBankAndEnd();
    Launch();
    // What the store hands over as it starts, before the progress and any inn.
    ServiceEventBus::Publish(EventIapItemPurchased{
        .Product = {.Id = "piggy_bank", .TransactionId = Store().Unconfirmed().First()},
        .ProductId = "piggy_bank"});
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(6);
    ExpectTheEventBankPaidOnce();
}

// The event's bank bought in its inn, killed after each change of a file from the store's note of
// the sale on: the start after pays it once, into the event's inn, whether its grant reached the
// disk or the store delivers it again, and leaves the store nothing to deliver.
TEST_F(PiggyBankRedeliveryTest, AnEventBankIsPaidOnceWhereverAKillEndsItsSale) {
    const float coinsBefore = WriteReady();
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps =
        DiskStepsOf([] { ViewEventBus::Publish(EventRequestClaimPiggyBankReward{}); });
    ASSERT_EQ(Event().BankValue, 0) << "the bank was not bought";
    size_t sold = 0;
    while (sold < steps.size() && !steps[sold].Path.ends_with(StoreStandIn::RecordName)) ++sold;
    ASSERT_LT(sold, steps.size()) << "the store noted no sale";
    for (size_t count = sold + 1; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files: {2}", count, steps.size(),
                            steps[count - 1].Path));
        Quit([&] { folder.PutBack(steps, count); });
        ExpectPaidOnceAtTheStart(coinsBefore);
    }
    std::cout << Format("the event's bank: killed after each of its {0} changes of files from the "
                        "sale on; paid once each time\n",
                        steps.size() - sold);
}

// One write of the event bank's sale refused in turn, as a disk full for a moment refuses it, and
// the game plays on and ends: the two starts after pay it once, and never twice.
TEST_F(PiggyBankRedeliveryTest, AnEventBankIsPaidOnceWhicheverWriteIsRefused) {
    const float coinsBefore = WriteReady();
    const FolderAtStep folder(DataPath(""));
    size_t refused = 0;
    for (;; ++refused) {
        SCOPED_TRACE(Format("the sale's write {0} refused", refused));
        Quit([&] { folder.PutBack({}, 0); });
        StartGame();
        RunFor(2);
        ASSERT_FLOAT_EQ(Event().BankValue, 2500);
        const auto disk = std::make_shared<RefusingOnceDisk>(refused);
        Process::Current().Provide<IFileSystem>(disk);
        ViewEventBus::Publish(EventRequestClaimPiggyBankReward{});
        RunFor(6);
        Utils::FinishPendingWrites();
        Step(2);
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        Logged.TakeErrors("No space left on device");
        if (disk->Refused().empty()) break;
        SCOPED_TRACE(disk->Refused());
        Quit();
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(Format("start {0} after", start + 1));
            ExpectPaidOnceAtTheStart(coinsBefore);
            Quit();
        }
        Logged.TakeErrors("No space left on device");
    }
    std::cout << Format("the event's bank: each of its {0} writes refused in turn; paid once each "
                        "time\n",
                        refused);
}

// Bought in one inn and delivered once the player stands in the other, it is the bank that was
// bought that pays.
class PiggyBankDeliveredElsewhereTest : public PiggyBankRedeliveryTest,
                                        public testing::WithParamInterface<bool> {};

TEST_P(PiggyBankDeliveredElsewhereTest, TheBankThatWasBoughtPays) {
    const bool isEventBought = GetParam();
    if (!isEventBought) TravelTo("Location0");
    ViewEventBus::Publish(EventRequestClaimPiggyBankReward{});
    ASSERT_TRUE(RunUntil([] { return !Store().Unconfirmed().IsEmpty(); }));
    _fishingCoins = FishingCoins();
    Quit();
    // The store comes up only once the player stands in the other inn.
    Settings.StoreTestMode = false;
    StartGame();
    if (isEventBought)
        TravelTo("Location0");
    else
        VisitEventInn(Fishing);
    ASSERT_EQ(Get::Service<LocationLoadService>()->CurrentLocationId(),
              isEventBought ? "Location0" : Fishing);
    const float shownCoins = FishingCoins();
    Settings.StoreTestMode = true;
    Get::Service<IapItemsService>()->InitializeStorePurchasing();
    RunFor(6);
    if (isEventBought) {
        ExpectTheEventBankPaidOnce();
    } else {
        EXPECT_FLOAT_EQ(CoinsInInventory(), 3000);
        EXPECT_EQ(Regular().BankValue, 0);
        EXPECT_FLOAT_EQ(Event().BankValue, 2500);
        EXPECT_NEAR(FishingCoins(), shownCoins, 100) << "only the inn's own income";
    }
}

INSTANTIATE_TEST_SUITE_P(Inns, PiggyBankDeliveredElsewhereTest, testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "EventBankInTheRegularInn"
                                               : "RegularBankInTheEventInn";
                         });

} // namespace Testing
