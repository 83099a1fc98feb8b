#include "state/economy/gem_purchases.h"

#include "cards/chests/card_chest_service.h"
#include "cards/model/card_events.h"
#include "core/storage/utils.h"
#include "engine/data/json.h"
#include "engine/widgets/controls/button.h"
#include "features/model/feature_events.h"
#include "features/model/landmark_events.h"
#include "features/room_chests/room_chest_window.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_inventory_events.h"
#include "merge/services/merge_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/events/currency_events.h"
#include "state/progress/progress_storage_service.h"
#include "support/game_state.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"
#include "world/model/landmark_economy_data.h"

namespace Testing {

const char* const GemPurchaseKinds[10] = {
    "CardChest",    "Boost",       "WeeklyPack",   "GemUpgrade",    "RoomChest",
    "LandmarkSkip", "StorageSlot", "LandmarkStep", "CoinsExchange", "TripleIncome"};

namespace {

// The coins that a purchase gives, counted in whole purchases: no start's income comes near them.
constexpr int CoinsBought = 100'000;
int CoinsGiven(int coins) { return static_cast<int>(GameState::Held(CurrencyType::Soft)) / coins; }

} // namespace

void GemsOnTheBackend::HoldOnTheBackend(int gems) {
    // On disk at once, as the backend keeps a change of its own: a stop of the backend keeps it.
    Backend->Change([&](StandIn::Store& store) {
        store.FindUser(1)->HardCoins = gems;
        store.SaveAccounts();
    });
    Await(Get::Service<ApiCoinsTransactionsService>()->OnEventCurrencyChangedAsync(std::nullopt,
                                                                                   true));
    ASSERT_TRUE(Settled());
}

void GemsOnTheBackend::Confirm() {
    if (!IsSaleOptional) {
        Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1");
        return;
    }
    // The shop that a lack of gems opens covers any question beneath it, as the offer of coins
    // for gems covers the question of a sale that the gems do not pay for.
    Play("wait-for-window ConfirmWindow 3 \n if-window ShopWindow back \n wait 1 \n"
         "if-shown ConfirmWindow/Yes tap ConfirmWindow/Yes \n wait 1");
}

std::vector<NotingDisk::Step> GemsOnTheBackend::StartNoted(const std::function<void()>& putBack,
                                                           std::optional<FolderAtStep>& before) {
    const auto noting = std::make_shared<NotingDisk>();
    FileSystem = noting;
    const std::string data = DataPath("");
    Quit([&] {
        putBack();
        before.emplace(data);
    });
    Logged.TakeErrors("Couldn't connect to server");
    StartGame();
    RunFor(3);
    Utils::FinishPendingWrites();
    FileSystem = nullptr;
    return noting->Steps();
}

std::string GemsOnTheBackend::Goods(const List<std::string>& keys) {
    const Json progress = Json::Parse(ToJsonText(GameState::Progress()));
    std::string goods;
    for (const std::string& key : keys) {
        const Json* value = &progress;
        for (const std::string& part : Split(key, '/')) value = value ? value->Find(part) : nullptr;
        goods += key + "=" + (value ? value->ToString() : "") + "\n";
    }
    return goods;
}

void GemsOnTheBackend::TellSavesFail() {
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    Confirm();
}

std::string GemsOnTheBackend::GoodsOf(const Purchase& purchase) {
    return purchase.Given ? Format("given {0} times", purchase.Given()) : Goods(purchase.Goods);
}

void GemsOnTheBackend::ExpectGivenAtMostOnce(const Purchase& purchase) {
    if (purchase.Given) EXPECT_LE(purchase.Given(), 1) << "given more than once";
}

GemsOnTheBackend::Purchase GemsOnTheBackend::PurchaseOf(const std::string& kind) {
    if (kind == "CardChest")
        return {{"Pets"},
                {},
                [this] {
                    int cheapest = INT32_MAX;
                    std::string storeId;
                    for (const auto& chest : Get::Service<CardChestService>()->LoadedChests()) {
                        if (chest->Price > 0 && chest->Price < cheapest) {
                            cheapest = chest->Price;
                            storeId = chest->StoreId;
                        }
                    }
                    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = storeId});
                    Confirm();
                },
                false,
                nullptr,
                [] {
                    int counted = 0;
                    for (const int count : GameState::Installation().ChestPurchaseData.Values())
                        counted += count;
                    return counted;
                }};
    if (kind == "Boost")
        return {{"ActionEventUnixTime/DailyIncomeGroupId", "InventoryItems"}, {}, [this] {
                    ViewEventBus::Publish(EventRequestPurchaseDailyBoost{
                        .Data = Get::GlobalEconomy().DailyIncomeBoostDataList.First()});
                    Confirm();
                }};
    if (kind == "WeeklyPack")
        return {{"WeeklyOfferModel", "InventoryItems"}, {}, [this] {
                    // The pack of the early week is on sale on the test's first Monday.
                    ViewEventBus::Publish(EventWeeklyOfferPurchase{
                        .WeeklyOfferData = EconomyUtils::GetEconomy<WeeklyOffersEconomy>()
                                               ->WeeklyOfferData.FirstOrDefault([](const auto& o) {
                                                   return o->Id == "weekly_early_week";
                                               }),
                        .AnalyticsKey = "WeeklyOffer"});
                    Confirm();
                }};
    if (kind == "GemUpgrade")
        return {{"Locations/Location0/Buildings/Room1"},
                [] {
                    // The bed's levels are sold for gems in this test.
                    const auto room = Get::Service<BuildingsSystem>()->GetBuildingById("Room1");
                    for (auto& level : room->GetUpgradeEconomy("Bed")->Levels)
                        level.HardCurrency = true;
                },
                [this] {
                    ServiceEventBus::Publish(
                        EventRequestBuildingUpgrade{.BuildingId = "Room1", .UpgradeId = "Bed"});
                    Confirm();
                },
                // The bed's gem prices are set in the economy, which each start loads anew.
                true};
    if (kind == "LandmarkSkip")
        return {{"LandmarkModels/Location0"},
                [] {
                    // A step of the inn's landmark under way, longer than a skip takes off.
                    ServiceEventBus::Publish(
                        EventLandmarkStartBuild{.LocationId = "Location0",
                                                .EndBuildTime = DateTime::UtcNow().AddMinutes(50)});
                },
                [] { ViewEventBus::Publish(EventLandmarkHardCurrencyTimeSkip{}); }};
    if (kind == "LandmarkStep")
        return {{"LandmarkModels/Location0"},
                [] {
                    // The inn's landmark sells its first step for gems, and the stars allow it.
                    const auto landmark =
                        EconomyUtils::GetEconomy<LocationEconomy>("Location0")->GetLandmark();
                    landmark->LandmarkUpgrades[0].HardCurrency = true;
                    landmark->LandmarkUpgrades[0].PurchasePrice = 30;
                    Get::ViewVars().GlobalLocationStars.SetValue(landmark->RequiredStar);
                },
                [] { ViewEventBus::Publish(EventUpgradeLandmark{}); },
                // The step's gem price is set in the economy, which each start loads anew.
                true};
    if (kind == "CoinsExchange")
        return {{},
                [] { GameState::Hold(CurrencyType::Soft, 0); },
                [this] {
                    // A lack of 100,000 coins, offered for their gems.
                    ViewEventBus::Publish(EventRequestNotEnoughCurrency{
                        .CurrencyType = CurrencyType::Soft, .CurrencyLacking = CoinsBought});
                    // At once: on a full disk, the notice of the failing saves soon covers it.
                    PopupManager::Instance()
                        ->GetPopupByType(PopupType::NotEnoughCoinsPopup)
                        ->Root()
                        .Find("Exchange")
                        ->GetComponent<Button>()
                        ->Click();
                    Confirm();
                },
                false,
                [] { return CoinsGiven(CoinsBought); }};
    if (kind == "TripleIncome")
        return {{},
                [this] {
                    // Long enough to be paid for, short enough for the login to hold.
                    Play("away 600 \n wait 1");
                    GameState::Hold(CurrencyType::Soft, 0);
                    Get::ViewVars().LastOfflineResult = CoinsBought / 2.0f;
                },
                [] { ViewEventBus::Publish(EventRequestTripleOfflineIncomeOffer{}); },
                // The offer is made again only by a long absence.
                true,
                [] { return CoinsGiven(CoinsBought); }};
    if (kind == "StorageSlot")
        return {{"UnlockMergeInventorySlots"},
                [] {
                    Get::Service<MergeService>()->InitMergeService(
                        EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
                },
                [] { ViewEventBus::Publish(EventPurchaseExtraSlot{}); },
                // The slots are sold while a merge event binds the board.
                true};
    return {{"Locations/Location0/RoomChests", "Pets", "InventoryItems"},
            [this] {
                GameState::Hold(CurrencyType::Soft, 1e6f);
                ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = "Room"});
                RunFor(1);
            },
            [this] {
                const auto& chests =
                    GameState::Progress().Locations.At("Location0")->RoomChestsUnixTime;
                ASSERT_FALSE(chests.IsEmpty()) << "no room chest stands";
                const std::string room = chests.Keys().Last();
                ServiceEventBus::Publish(EventRoomChestClicked{.RoomChestId = room});
                Play("until-window RoomChestWindow");
                PopupManager::Instance()
                    ->GetPopupByType<RoomChestWindow>(PopupType::RoomChestWindow)
                    ->PurchaseClicked(room);
                Confirm();
            }};
}

} // namespace Testing
