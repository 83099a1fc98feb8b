#include "app/game.h"
#include "core/events/buses.h"
#include "core/storage/utils.h"
#include "engine/data/json.h"
#include "engine/platform/kits/stand_ins.h"
#include "features/model/feature_save_records.h"
#include "features/model/piggy_bank_view_origin.h"
#include "host/descriptor.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/store/iap_items_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "support/game_state.h"

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>

namespace Testing {
namespace {

namespace fs = std::filesystem;

class StoreTest : public GameTest {
protected:
    void SetUp() override { Settings.StoreTestMode = true; }

    static StoreStandIn& Store() { return Outside<StoreStandIn>(); }
    static IapItemsService& Items() { return *Get::Service<IapItemsService>(); }

    // Records what the purchase road announces, in order. The grant comes first: the store's own
    // handler of a completed purchase runs before this late listener.
    struct Road : EventSubscriber {
        Road() {
            Subscribe<EventIapItemPurchased>(
                [this](const EventIapItemPurchased& e) { Said.Add("purchased " + e.ProductId); });
            Subscribe<EventShopItemPurchased>([this](const EventShopItemPurchased& e) {
                Said.Add("granted " + e.Item->StoreId());
            });
            Subscribe<EventIapItemPurchaseFailed>([this](const EventIapItemPurchaseFailed& e) {
                Said.Add("failed '" + e.LocalizedTitle + "'");
            });
        }
        List<std::string> Said;
    };

    void Buy(const std::string& id, Action<> additional = {}) {
        ViewEventBus::Publish(
            EventRequestPurchaseIapItem{.ItemId = id, .AdditionalAction = additional});
        Step(3);
        // The sale's reports go once the store is told of it, after the writes that keep it.
        Utils::FinishPendingWrites();
        Step(1);
    }

    static List<std::string> Prices() {
        return Get::ViewVars().IapItems.Value().Select(
            [](const Shared<IAPItemInfo>& item) { return item->LocalizePriceWithCurrencyCode(); });
    }

    // A start with 10 gems written, then a pouch bought: paid at the store, and the game not yet
    // told of it.
    void StartAndBuyAPouchUnheard() {
        StartGame();
        GameState::Hold(CurrencyType::Hard, 10);
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Step(2);
        Utils::FinishPendingWrites();
        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
    }

    static int PurchaseTracks() { return GameState::Kit().CallsOf("TrackPurchase").Count(); }

    // A start long enough for the store's deliveries and the writes that confirm them: the gems
    // held then.
    float HeldOnceStarted() {
        StartGame();
        Step(3);
        Utils::FinishPendingWrites();
        Step(2);
        return GameState::Held(CurrencyType::Hard);
    }

    // Where older versions kept the store's record, in the data folder.
    std::string OlderRecordPath() const {
        return DataPath(std::string(".harthold/") + Host::DataFolder::StoreDeliveriesName);
    }
    // For a `Quit`: the store's record put where an older version kept it, beside the game's
    // files, naming their folder and device as it did, each copy then as `edit` makes it (told
    // whether it is the copy); the store's side holds none yet.
    std::function<void()>
    AsAnOlderVersionKeptIt(const std::function<void(Json& record, bool isCopy)>& edit = {}) const {
        const std::string kept = StorePath(StoreStandIn::RecordName);
        const std::string older = OlderRecordPath();
        const std::string folder = std::filesystem::canonical(DataPath(".harthold")).string();
        const std::string device = *Files::Read(DataPath(".harthold/device-id"));
        return [=] {
            std::ifstream file(kept, std::ios::binary);
            Json record = Json::Parse(std::string(std::istreambuf_iterator<char>(file), {}));
            record.Set("Folder", folder);
            record.Set("Device", device);
            for (const bool isCopy : {false, true}) {
                Json written = record;
                if (edit) edit(written, isCopy);
                std::ofstream(older + (isCopy ? ".copy" : ""), std::ios::binary | std::ios::trunc)
                    << written.ToString();
            }
            std::filesystem::remove(kept);
            std::filesystem::remove(kept + ".copy");
        };
    }
};

} // namespace

TEST_F(StoreTest, TheCatalogueShowsItsOwnPricesUntilTheStoreAnswers) {
    Settings.StoreTestMode = false;
    StartGame();
    EXPECT_FALSE(Items().IsInitialized());
    EXPECT_EQ(Prices().First(), "$4.99");
    EXPECT_EQ(Prices().Count(), EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.Count());
    EXPECT_EQ(Store().CallsOf("Initialize").Count(), 1);

    // The store comes up when it is asked again.
    Settings.StoreTestMode = true;
    Items().InitializeStorePurchasing();
    Step(2);
    EXPECT_TRUE(Items().IsInitialized());
    EXPECT_EQ(Prices().First(), "USD\u00A04.99");
    // The piggy bank finds its product in the catalogue.
    EXPECT_EQ(Get::ViewVars().PiggyBankOrigin->IapInfo->LocalizePriceWithCurrencyCode(),
              "USD\u00A02.99");
}

// A price is written as the device's culture writes it: its number, and the currency on the side
// where that culture puts one, the store's code as well as the catalogue's dollar sign.
TEST_F(StoreTest, PricesPutTheCurrencyWhereTheDevicesCultureDoes) {
    StartGame();
    IAPItemInfo item(EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.First());
    item.LocalizePrice = 1234.5f;
    const struct {
        const char *Locale, *Symbol, *Code;
    } cases[] = {{"en-US", "$1234.5", "USD\u00A01234.5"},
                 {"ja-JP", "$1234.5", "USD\u00A01234.5"},
                 {"ko-KR", "$1234.5", "USD\u00A01234.5"},
                 {"pt-BR", "$\u00A01234,5", "USD\u00A01234,5"},
                 {"de-DE", "1234,5\u00A0$", "1234,5\u00A0USD"},
                 {"fr-FR", "1234,5\u00A0$", "1234,5\u00A0USD"},
                 {"it-IT", "1234,5\u00A0$", "1234,5\u00A0USD"},
                 {"es-ES", "1234,5\u00A0$", "1234,5\u00A0USD"},
                 {"pl-PL", "1234,5\u00A0$", "1234,5\u00A0USD"},
                 {"ru-RU", "1234,5\u00A0$", "1234,5\u00A0USD"},
                 {"", "$1234.5", "USD\u00A01234.5"}};
    for (const auto& each : cases) {
        Outside<Application>().Locale = each.Locale;
        item.CurrencyCode = "$";
        EXPECT_EQ(item.LocalizePriceWithCurrencyCode(), each.Symbol) << each.Locale;
        item.CurrencyCode = "USD";
        EXPECT_EQ(item.LocalizePriceWithCurrencyCode(), each.Code) << each.Locale;
    }
}

TEST_F(StoreTest, APurchaseGrantsItsRewardsAndIsReportedOnce) {
    StartGame();
    Road road;
    GameState::Hold(CurrencyType::Hard, 10);
    bool additionalRan = false;
    Buy("gems_pouch", {Owner::Everlasting(), [&] { additionalRan = true; }});

    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 70);
    EXPECT_TRUE(additionalRan);
    EXPECT_EQ(road.Said, (List<std::string>{"granted gems_pouch", "purchased gems_pouch"}));
    EXPECT_FALSE(GameState::Installation().LastBuyID.has_value());
    EXPECT_TRUE(GameState::Progress().ActionEventUnixTime.Contains("LastPurchaseDay"));
    EXPECT_EQ(PurchaseTracks(), 1);

    // The same product delivered again without a request of this device is granted, not reported.
    GameState::Progress().ActionEventUnixTime.Remove("LastPurchaseDay");
    Store().Deliver("gems_pouch");
    Step(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 130);
    EXPECT_EQ(PurchaseTracks(), 1);
    EXPECT_FALSE(GameState::Progress().ActionEventUnixTime.Contains("LastPurchaseDay"));
}

// Restored and pending purchases that the store delivers later are not the request's.
TEST_F(StoreTest, ARequestsAdditionalActionRunsOnceForItsOwnProductOnly) {
    StartGame();
    int ran = 0;
    const Action<> count{Owner::Everlasting(), [&] { ++ran; }};
    Buy("gems_pouch", count);
    EXPECT_EQ(ran, 1);
    Store().Deliver("gems_pouch");
    Store().Deliver("gems_purse");
    Step(3);
    EXPECT_EQ(ran, 1);

    // One that completes only after another product came in is still its own request's.
    Store().CompletesPurchases = false;
    Buy("gems_purse", count);
    Store().Deliver("gems_pouch");
    Step(3);
    EXPECT_EQ(ran, 1);
    Store().CompletePending();
    Step(3);
    EXPECT_EQ(ran, 2);

    // A failed request leaves nothing behind for the next delivery.
    Store().CompletesPurchases = true;
    Store().NextFailure = PurchaseFailureReason::UserCancelled;
    Buy("gems_pouch", count);
    Store().Deliver("gems_pouch");
    Step(3);
    EXPECT_EQ(ran, 2);
}

TEST_F(StoreTest, AProductWithACustomIdIsSoldUnderItAndGrantedUnderTheCatalogueId) {
    StartGame();
    Road road;
    Buy("gems_vault");
    EXPECT_EQ(Store().CallsOf("InitiatePurchase").Last().ToString(),
              "InitiatePurchase(\"gems_vault_2\")");
    EXPECT_EQ(road.Said, (List<std::string>{"granted gems_vault", "purchased gems_vault"}));
    EXPECT_EQ(PurchaseTracks(), 1);
}

TEST_F(StoreTest, ANonConsumableBoughtUnderItsCustomIdIsGrantedInFull) {
    StartGame();
    for (const auto& entry : EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy) {
        if (entry->StoreId != "all_harthold_pass") continue;
        entry->CustomStoreId = "all_harthold_pass_2";
        entry->Reward->HardCurrency->SetAmount(50);
    }
    GameState::Hold(CurrencyType::Hard, 0);
    // What the store hands back for a purchase requested under the second id.
    const auto deliver = [this] {
        ServiceEventBus::Publish(EventIapItemPurchased{
            .Product = {.Id = "all_harthold_pass_2", .Kind = StoreProductKind::NonConsumable},
            .ProductId = "all_harthold_pass"});
        Step(2);
    };
    GameState::Installation().LastBuyID = "all_harthold_pass_2";
    deliver();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 50);
    EXPECT_EQ(PurchaseTracks(), 1);
    EXPECT_FALSE(GameState::Installation().LastBuyID.has_value());

    // Delivered again without a request, it is a restore and brings back no gems.
    deliver();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 50);
    EXPECT_EQ(PurchaseTracks(), 1);
}

TEST_F(StoreTest, AFailedPurchaseGrantsNothingAndRunsNoAdditionalAction) {
    StartGame();
    Road road;
    const float gems = GameState::Held(CurrencyType::Hard);
    bool additionalRan = false;
    Store().NextFailure = PurchaseFailureReason::UserCancelled;
    Buy("gems_pouch", {Owner::Everlasting(), [&] { additionalRan = true; }});
    EXPECT_EQ(road.Said, (List<std::string>{"failed 'Gems pouch'"}));
    EXPECT_FALSE(additionalRan);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems);
    EXPECT_FALSE(GameState::Installation().LastBuyID.has_value());
    EXPECT_TRUE(Store().CallsOf("RestoreTransactions").IsEmpty());

    // A duplicate transaction also looks for purchases to restore.
    Store().NextFailure = PurchaseFailureReason::DuplicateTransaction;
    Buy("gems_pouch");
    EXPECT_EQ(Store().CallsOf("RestoreTransactions").Count(), 1);

    // An id that the catalogue does not list goes nowhere.
    Buy("no_such_pack");
    EXPECT_EQ(road.Said.Count(), 2);
}

TEST_F(StoreTest, APurchaseBeforeTheStoreIsUpFailsWithoutAProductAndRestartsIt) {
    Settings.StoreTestMode = false;
    StartGame();
    Road road;
    Buy("gems_pouch");
    EXPECT_EQ(road.Said, (List<std::string>{"failed ''"}));
    EXPECT_EQ(Store().CallsOf("Initialize").Count(), 2);
    EXPECT_FALSE(GameState::Installation().LastBuyID.has_value()) << "nothing was bought";
}

TEST_F(StoreTest, TheGemsBonusOfASubscriptionMultipliesGemPacksTruncated) {
    struct Case {
        float Bonus;
        int Pack;
        float Granted;
    };
    for (const Case& c : {Case{1.5f, 100, 150}, Case{1.25f, 3, 3}}) {
        SCOPED_TRACE(c.Bonus);
        Restart();
        for (const auto& data : EconomyUtils::GetEconomy<SubscriptionsEconomy>()->SubscriptionData)
            for (const auto& bonus : data->SubscriptionBonuses)
                if (bonus->SubscriptionBonusType == SubscriptionBonusType::IapGemsBonus)
                    bonus->Value = c.Bonus;
        for (const auto& entry : EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy)
            if (entry->StoreId == "gems_pouch") entry->Reward->HardCurrency->SetAmount(c.Pack);
        Buy("guild_membership");
        GameState::Hold(CurrencyType::Hard, 0);
        Buy("gems_pouch");
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Granted);
    }
}

// A non-consumable that the store completes late, after another request of this device failed or
// went through meanwhile, is granted in full: this install never had it, so it is no restore. Only
// a later delivery of it is one.
class LateNonConsumableTest : public StoreTest, public testing::WithParamInterface<bool> {};

TEST_P(LateNonConsumableTest, ANonConsumableCompletedAfterAnotherRequestIsGrantedInFull) {
    const bool isOtherFailing = GetParam();
    StartGame();
    const auto isPassBought = [] {
        return GameState::Progress().GamePassDatas.Any([](const Shared<GamePassData>& data) {
            return data->Type == GamePassType::AllHartholdPass && data->IsBought;
        });
    };
    Store().CompletesPurchases = false;
    Buy("all_harthold_pass");
    if (isOtherFailing) Store().NextFailure = PurchaseFailureReason::UserCancelled;
    Store().CompletesPurchases = !isOtherFailing;
    Buy("gems_pouch");
    EXPECT_FALSE(isPassBought());
    Store().CompletePending();
    Step(3);
    EXPECT_TRUE(isPassBought());
    EXPECT_EQ(GameState::Installation().IapPurchaseData.GetOr("all_harthold_pass"), 1);
}

INSTANTIATE_TEST_SUITE_P(StoreTest, LateNonConsumableTest, testing::Bool(), [](const auto& info) {
    return info.param ? "AfterAFailure" : "AfterAnotherPurchase";
});

TEST_F(StoreTest, ARestoredManagerIsGrantedAgainWithoutAReport) {
    StartGame();
    Buy("manager_ads_off");
    EXPECT_TRUE(Get::ViewVars().ActiveManagerOffers.Value().Contains(ManagerOfferType::AdsOff));
    EXPECT_EQ(PurchaseTracks(), 1);
    GameState::Installation().IapPurchaseData.Set("manager_ads_off", 1);
    GameState::Installation().Managers.Clear();

    Road road;
    ViewEventBus::Publish(EventRequestRestorePurchases{});
    Step(4);
    EXPECT_EQ(road.Said,
              (List<std::string>{"granted manager_ads_off", "purchased manager_ads_off"}));
    EXPECT_TRUE(GameState::Installation().Managers.Contains(ManagerOfferType::AdsOff));
    EXPECT_EQ(PurchaseTracks(), 1);
}

// A store keeps for good what was bought once, and a restore in any later run delivers it again
// under the transaction that sold it. What the saves lost since comes back: the managers with the
// record of purchases put back from before the sale, both its files, which no start can tell from
// a sound record, the season pass with a copy from elsewhere that lacks it. Restored twice, nothing
// comes twice, and no gems at all.
TEST_F(StoreTest, ARestoreInALaterRunBringsBackWhatWasBoughtOnceAndNothingTwice) {
    const auto passBought = [] {
        const auto pass = GameState::Progress().GamePassDatas.FirstOrDefault(
            [](const auto& data) { return data->Type == GamePassType::AllHartholdPass; });
        return pass && pass->IsBought;
    };
    StartGame();
    GameState::Hold(CurrencyType::Hard, 10);
    Utils::FinishPendingWrites();
    const std::string purchases = DataPath("installation_data.bin");
    const std::string beforeTheSale = *Files::Read(purchases);
    Buy("manager_ads_off");
    Buy("all_harthold_pass");
    ASSERT_TRUE(GameState::Installation().Managers.Contains(ManagerOfferType::AdsOff));
    ASSERT_TRUE(passBought());
    Utils::FinishPendingWrites();
    Step(2);
    ASSERT_TRUE(Store().Unconfirmed().IsEmpty());

    Quit([&] {
        for (const std::string& file : {purchases, purchases + ".copy"})
            Host::Disk().Write(file, beforeTheSale);
    });
    StartGame();
    Step(2);
    for (auto& pass : GameState::Progress().GamePassDatas) pass->IsBought = false;
    ASSERT_FALSE(GameState::Installation().Managers.Contains(ManagerOfferType::AdsOff));
    ASSERT_FALSE(passBought());
    for (int restore = 1; restore <= 2; ++restore) {
        SCOPED_TRACE(Format("restore {0}", restore));
        ViewEventBus::Publish(EventRequestRestorePurchases{});
        Step(4);
        EXPECT_EQ(GameState::Installation()
                      .Managers
                      .Where([](ManagerOfferType type) { return type == ManagerOfferType::AdsOff; })
                      .Count(),
                  1);
        EXPECT_TRUE(passBought());
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 10);
    }
}

// The save and the record of purchases lost, each with its copy: the start asks the store to
// restore what it sold to be kept for good, so that the manager and the season pass bought come
// back without the player's asking, each once and with no gems. A second start, which lost
// nothing and follows one whose notices of the loss the player has read, asks no more.
TEST_F(StoreTest, AStartThatLostTheRecordsOfSalesRestoresWhatWasBoughtOnce) {
    StartGame();
    Buy("manager_ads_off");
    Buy("all_harthold_pass");
    Utils::FinishPendingWrites();
    Step(2);
    ASSERT_TRUE(Store().Unconfirmed().IsEmpty());
    const std::string save = DataPath("progress.bin");
    const std::string purchases = DataPath("installation_data.bin");
    Quit([&] {
        for (const std::string& file : {save, save + ".copy", purchases, purchases + ".copy"})
            Host::Disk().Write(file, "\xFF garbage");
    });
    const auto isHeld = [] {
        const auto pass = GameState::Progress().GamePassDatas.FirstOrDefault(
            [](const auto& data) { return data->Type == GamePassType::AllHartholdPass; });
        return Format(
            "pass {0}, no more videos {1}, gems {2}", pass && pass->IsBought,
            GameState::Installation()
                .Managers
                .Where([](ManagerOfferType type) { return type == ManagerOfferType::AdsOff; })
                .Count(),
            GameState::Held(CurrencyType::Hard));
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(Format("start {0}", start));
        if (start > 1) Quit();
        StartGame();
        Step(4);
        Utils::FinishPendingWrites();
        Step(2);
        Logged.TakeErrors("Load FAILED:");
        for (int notice = 0;
             start == 1 && notice < 4 &&
             RunUntil([] { return GameState::TakesTaps(PopupType::ConfirmWindow); }, 1);
             ++notice)
            Play("tap ConfirmWindow/Yes \n wait 0.5");
        EXPECT_EQ(Store().CallsOf("RestoreTransactions").Count(), start == 1 ? 1 : 0);
        EXPECT_EQ(isHeld(), "pass True, no more videos 1, gems 0");
        EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    }
}

// A store delivers a purchase again until the game confirms it: the same transaction delivered
// twice, in one run or after a restart, is granted once, and confirmed only once a write of the
// progress holds its rewards.
TEST_F(StoreTest, AStoreTransactionDeliveredTwiceIsGrantedOnceAndConfirmedOnceWritten) {
    StartGame();
    GameState::Hold(CurrencyType::Hard, 10);
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"});
    ASSERT_EQ(Store().Unconfirmed().Count(), 1);
    const std::string transaction = Store().Unconfirmed().First();
    const std::string storeFile = StorePath(StoreStandIn::RecordName);
    const std::optional<std::string> unconfirmed = Files::Read(storeFile);
    ASSERT_TRUE(unconfirmed);
    // Delivered again before the first delivery was answered.
    Store().DeliverUnconfirmed();
    Step(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 70);
    EXPECT_TRUE(GameState::Progress().StorePurchasesGranted.Contains(transaction));
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    EXPECT_EQ(Store().CallsOf("ConfirmPendingPurchase").Count(), 1);

    // The store's note as it stood before the confirmation, as after a kill between the two:
    // delivered at the next start, it gives nothing more, and is confirmed.
    Quit([&] { std::ofstream(storeFile, std::ios::binary | std::ios::trunc) << *unconfirmed; });
    StartGame();
    Step(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 70);
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    EXPECT_EQ(Store().CallsOf("ConfirmPendingPurchase").Count(), 1);
}

// Paid, then ended before the grant: the next start is given the purchase again, and grants it.
TEST_F(StoreTest, APurchaseDeliveredJustBeforeTheGameEndsIsGrantedAtTheNextStart) {
    StartAndBuyAPouchUnheard();
    Quit();
    StartGame();
    Step(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 70);
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
}

// The record of the store's deliveries that an older version kept in the data folder named its
// folder and its device. One that names neither is another device's, copied in its place: its
// sales are that device's store's to deliver, and none of them is delivered here; either name
// alone keeps the record this device's, and the store takes it over, then removes it.
struct ForeignRecord {
    const char* Name;
    bool OtherFolder, OtherDevice, CopyToo;
    int Held;
};

class StoreRecordOwnerTest : public StoreTest, public testing::WithParamInterface<ForeignRecord> {};

TEST_P(StoreRecordOwnerTest, APendingSaleIsDeliveredOnlyByTheStoreOfItsOwnDevice) {
    const ForeignRecord& record = GetParam();
    StartAndBuyAPouchUnheard();
    const std::string older = OlderRecordPath();
    Quit(AsAnOlderVersionKeptIt([&](Json& kept, bool isCopy) {
        if (isCopy && !record.CopyToo) return;
        if (record.OtherFolder) kept.Set("Folder", "/elsewhere/.harthold");
        if (record.OtherDevice) kept.Set("Device", "0123456789abcdef0123456789abcdef");
    }));
    StartGame();
    Step(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), record.Held);
    if (record.Held == 10) EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(older)) << "the older record is still read there";
    Logged.TakeErrors("");
}

INSTANTIATE_TEST_SUITE_P(
    StoreTest, StoreRecordOwnerTest,
    testing::Values(ForeignRecord{"ItsOwn", false, false, true, 70},
                    ForeignRecord{"ItsFolderMovedWithItsDevice", true, false, true, 70},
                    ForeignRecord{"ItsDeviceIdLost", false, true, true, 70},
                    ForeignRecord{"AnotherDevicesInItsPlace", true, true, false, 70},
                    ForeignRecord{"AnotherDevicesInBothPlaces", true, true, true, 10}),
    [](const auto& info) { return std::string(info.param.Name); });

// Another folder's device-id file copied into this one, and at a later run that folder's older
// record of the store's deliveries in this one's place, with a sale pending there: the record
// names this device's id now, and another folder, while its other copy names this folder. It is
// that folder's record, whose sales its own store delivers: the copy is taken, and none of them is
// delivered here. Taken on the id alone, the pending pouch was granted here and again there.
TEST_F(StoreTest, AnotherFoldersRecordNamingACopiedDeviceIdDeliversNoneOfItsSales) {
    StartAndBuyAPouchUnheard();
    Quit(AsAnOlderVersionKeptIt([](Json& other, bool isCopy) {
        if (isCopy) return;
        other.Set("Folder", "/elsewhere/.harthold");
        Json sale = other.At("Unconfirmed").Items()[0];
        Json receipt = Json::Parse(sale.At("Receipt").AsString());
        receipt.Set("TransactionID", "other.1");
        receipt.Set("PurchaseToken", "token.other.1");
        sale.Set("TransactionId", "other.1");
        sale.Set("Receipt", receipt.ToString());
        other.Find("Unconfirmed")->Items().Add(std::move(sale));
    }));
    StartGame();
    Step(3);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 70);
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    Logged.TakeErrors("");
}

// A sale paid for and not yet granted, and a second folder of the machine that holds what this one
// held then: a copy of the folder, as a player keeps one on another disk; with the record of the
// store's deliveries that an older version kept there, in both folders, naming the other folder
// and the device id copied into this one; or that record alone, in a folder moved here whole with
// its device id. Every folder of the machine shares one store, which takes each sale of an older
// record over once: the sale is granted in the folder that starts first, and the other one, played
// after it, is given nothing. When the store's record lay in the data folder, a copy of it in each
// folder delivered the pending pouch in both (70 gems held in the other folder where 10).
TEST_F(StoreTest, AnotherFoldersRecordInBothPlacesOnACopiedDeviceIdIsTakenOnlyFromAMovedFolder) {
    enum class Other { Copied, OlderRecordInBoth, MovedHere };
    for (const Other other : {Other::Copied, Other::OlderRecordInBoth, Other::MovedHere}) {
        SCOPED_TRACE(other == Other::Copied ? "a copy of the folder"
                     : other == Other::OlderRecordInBoth
                         ? "an older record in both folders"
                         : "an older record of a folder moved here");
        const TemporaryFolder elsewhere;
        const fs::path otherFolder = fs::canonical(elsewhere.Path()) / "data";
        const std::string otherId = "0123456789abcdef0123456789abcdef";
        StartAndBuyAPouchUnheard();
        const fs::path own = DataPath("");
        const std::function<void()> older = AsAnOlderVersionKeptIt([&](Json& record, bool) {
            record.Set("Folder", (otherFolder / ".harthold").string());
            record.Set("Device", otherId);
        });
        const std::string storeFile = StorePath(StoreStandIn::RecordName);
        Quit([&] {
            if (other != Other::Copied) {
                older();
                std::ofstream(own / ".harthold/device-id", std::ios::binary | std::ios::trunc)
                    << otherId;
            }
            if (other != Other::MovedHere) fs::copy(own, otherFolder, fs::copy_options::recursive);
        });
        EXPECT_EQ(HeldOnceStarted(), 70);
        EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
        EXPECT_FALSE(fs::exists(OlderRecordPath()));
        if (other != Other::MovedHere) {
            // The other folder played in this one's place.
            Quit([&] {
                for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
                fs::copy(otherFolder, own, fs::copy_options::recursive);
            });
            EXPECT_EQ(HeldOnceStarted(), 10) << "granted in both folders";
            EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
        }
        EXPECT_TRUE(Json::Parse(*Files::Read(storeFile)).At("Unconfirmed").Items().IsEmpty());
        // The next case begins afresh, its store too.
        Quit([&] {
            for (const auto& entry : fs::directory_iterator(own)) fs::remove_all(entry.path());
            fs::remove(storeFile);
            fs::remove(storeFile + ".copy");
        });
        Logged.TakeErrors("");
    }
}

// Two games at once on the machine's one store, each on a data folder of its own: the second
// cannot reach the store while the first holds it, so that a sale waiting there is given to one
// of them only, and neither writes the store's record over the other's. The next start that finds
// the store free is given the sale.
TEST_F(StoreTest, AStoreThatAnotherGameHoldsIsNotReachedAndDeliversItsSaleOnceFree) {
    StartAndBuyAPouchUnheard();
    Host::Descriptor otherGame;
    Quit([&] {
        otherGame = Host::Descriptor(open(StorePath("").c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_EQ(flock(otherGame.Number(), LOCK_EX | LOCK_NB), 0);
    });
    EXPECT_EQ(HeldOnceStarted(), 10);
    EXPECT_FALSE(Items().IsInitialized());
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
    Quit([&] { otherGame = Host::Descriptor(); });
    EXPECT_EQ(HeldOnceStarted(), 70);
    EXPECT_TRUE(Store().Unconfirmed().IsEmpty());
}

TEST_F(StoreTest, APurchaseThatArrivesBeforeTheProgressIsLoadedWaitsForTheCatalogue) {
    Launch();
    GameState::Hold(CurrencyType::Hard, 0);
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "gems_purse"});
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "gems_pouch"});
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    Step(2);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 390);
}

} // namespace Testing
