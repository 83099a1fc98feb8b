/*
 * Runs the wallet services for soft and hard currency, energy, resources and tokens inside a
 * started game, and checks balances, published events and the windows that open. The fixture
 * starts the game before each test. A test then usually sets a balance, records events, acts
 * through a service or an event bus and reads the result back. Recording has to begin before the
 * action, because a list holds just what is published after it was made. Scripted taps need game
 * time to pass between them, hence the waits.
 */
#include <cstdlib>

#include "presentation/model/view_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/wallet/energy_system.h"
#include "state/wallet/not_enough_currency_service.h"
#include "state/wallet/resource_system.h"
#include "state/wallet/token_system.h"
#include "support/game_state.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

using namespace GameState;

// Large enough to exceed the energy of a freshly started game, so that even a demand of 0 is
// refused once this object is announced.
struct Glutton : IEnergyConsumptingObject {
    int CalculateConsumption() const override { return 100'000; }
};

// Two of these make up a Beer capacity of 100, the limit that the resource test counts with.
struct Cellar : IResourceStorageObject {
    ResourceType ResourceStorageType() const override { return ResourceType::Beer; }
    float GetMaxCapacity() const override { return 50; }
};

class WalletTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Listens on both buses, so a test need not know which one carries E. An event sent on both
    // would be listed twice.
    template <class E> Shared<List<E>> Record() {
        const auto events = Make<List<E>>();
        // The list is captured by value as a shared pointer, which keeps it alive for the handler
        // after this method has returned.
        const Action<E> keep(this, [events](const E& e) { events->Add(e); });
        ServiceEventBus::Subscribe(keep);
        ViewEventBus::Subscribe(keep);
        return events;
    }
    static CurrencySystem& Wallet() { return *Get::Service<CurrencySystem>(); }
    // The id must name a building of the running game, since the result is dereferenced unchecked.
    static Building& Named(const std::string& id) {
        return *Get::Service<BuildingsSystem>()->GetBuildingById(id);
    }
    // Takes an economy id such as "Room", which several buildings share. The game picks which of
    // them is bought, here Room2 before Room3.
    static void Buy(const std::string& economyId) {
        ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = economyId});
    }
};

// With 30 held, a loss of 50 takes 30 and stops at zero, while CurrencyValueChanged still passes
// on the -50 that was asked for.
TEST_F(WalletTest, ALossEmptiesTheWalletButARefusedChargeChangesNothing) {
    Hold(CurrencyType::Soft, 30);
    const auto changes = Record<EventCurrencyChanged>();
    float requested = 0;
    Wallet().CurrencyValueChanged.Add(this,
                                      [&](CurrencyType, float change) { requested = change; });

    // The refusal must publish nothing: the two events counted below belong to the two
    // ModifyCurrency calls.
    EXPECT_FALSE(Wallet().TryWasteCurrency(CurrencyType::Soft, 50, "Shop", {}));
    // The blank part is dropped when the source is joined, which gives "Shop;a;b;".
    Wallet().ModifyCurrency(CurrencyType::Soft, -50, "Shop", {"a", " ", "b"});
    EXPECT_EQ(requested, -50);
    // A change of 0 is published as well, and its blank source is replaced by "ItemIDUnknown".
    Wallet().ModifyCurrency(CurrencyType::Soft, 0, " ", {});
    ASSERT_EQ(changes->Count(), 2);
    EXPECT_EQ(changes->First().Delta(), -30);
    EXPECT_EQ(changes->First().Source, "Shop;a;b;");
    EXPECT_EQ(changes->Last().Source, "ItemIDUnknown");
    // A negative price counts as affordable even with an empty wallet.
    EXPECT_TRUE(Wallet().IsEnoughCurrency(CurrencyType::Soft, -5));
}

TEST_F(WalletTest, GemsWithoutAnOperationAreReportedButStillChange) {
    Hold(CurrencyType::Hard, 0);
    Wallet().ModifyCurrency(CurrencyType::Hard, 5, "Gift", {});
    EXPECT_EQ(Held(CurrencyType::Hard), 5);
    EXPECT_EQ(Logged.TakeErrors("CoinsOperationType wasn't set!"), 1);
}

// The first Yes takes 8 of the 10 gems. The second round still asks, but 2 gems cannot pay 8, so
// its callback does not run and the 2 remain.
TEST_F(WalletTest, ConfirmingAfterTheGemsAreGoneBuysNothing) {
    Hold(CurrencyType::Hard, 10);
    int bought = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        Wallet().AskToSpendHardCurrency(8, "Test", {this, [&] { ++bought; }}, {});
        Play("wait 1 \n expect-text 8 on this? \n tap ConfirmWindow/Yes \n wait 1");
    }
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Held(CurrencyType::Hard), 2);
}

TEST_F(WalletTest, TheGemsQuestionNamesWhatThePurchaseBuys) {
    // The key chooses the wording. Some keys match with an ending, as "RoomChest_Small" does, but
    // "UpgradeAll" is not taken for "Upgrade" and gets the general question, as unknown and empty
    // keys do.
    const struct {
        const char* Key;
        const char* Shown;
    } cases[] = {
        {"Upgrade", "7 on this upgrade?"},
        {"PetChest", "7 on this chest?"},
        {"RoomChest_Small", "7 on this chest?"},
        {"MergeShopChest", "7 on this chest?"},
        {"PurchaseIncomeBoost", "7 on this boost?"},
        {"DailyResourceBoostPurchase", "7 on this boost?"},
        {"NotEnoughCoinsPopup", "7 on these coins?"},
        {"MergeShopItem", "7 on this item?"},
        {"MergeSpawnerUnlock", "7 to unlock this?"},
        {"MergeChestSpeedUp", "7 to hurry this along?"},
        {"MergeBubblePop", "7 to pop this bubble?"},
        {"MergeEnergyPurchase_3", "7 on energy?"},
        {"SomethingNew", "7 on this?"},
        {"", "7 on this?"},
        {"UpgradeAll", "7 on this?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        Wallet().AskToSpendHardCurrency(7, c.Key, {this, [] {}}, {});
        Play(std::string("wait 1 \n expect-text ") + c.Shown);
        // A picture is taken just for the "Upgrade" row, and only when the variable is set. The
        // key is compared with a std::string, since two char pointers would compare by address.
        if (const char* shots = std::getenv("HARTHOLD_SHOTS");
            shots && c.Key == std::string("Upgrade"))
            Play(Format("screenshot {0}/ConfirmWindow_GemsForAnUpgrade.png", shots));
        // Closes this question, so that the next row reads its own window and not this one.
        Play("tap ConfirmWindow/No \n wait 1");
    }
}

TEST_F(WalletTest, OneRequestBuysTheFirstClosedBuildingOrNamesTheLack) {
    const float price = Named("Room2").PurchasePrice();
    const auto lacks = Record<EventRequestNotEnoughCurrency>();
    // A lack of 0.4 is reported as 1, not as 0.
    Hold(CurrencyType::Soft, price - 0.4f);
    Buy("Room");
    EXPECT_EQ(lacks->Last().CurrencyLacking, 1);
    EXPECT_TRUE(IsShown(PopupType::NotEnoughCoinsPopup));

    // One request opens one building and takes exactly its price, so 7 is left and Room3 stays
    // closed.
    Hold(CurrencyType::Soft, price + 7);
    Buy("Room");
    EXPECT_TRUE(Named("Room2").IsOpen());
    EXPECT_FALSE(Named("Room3").IsOpen());
    EXPECT_EQ(Held(CurrencyType::Soft), 7);
}

TEST_F(WalletTest, ABalanceBetweenTheShownAndTheChargedPriceBuysNothing) {
    // Lowers the shown price alone. If the charged price were 100, 99 would be shown and 99.5
    // held: enough for the first, too little for the second.
    Named("Room2").GetViewOrigin()->BuildingPurchasePrice.SetValue(Named("Room2").PurchasePrice() -
                                                                   1);
    Hold(CurrencyType::Soft, Named("Room2").PurchasePrice() - 0.5f);
    const auto lacks = Record<EventRequestNotEnoughCurrency>();
    Buy("Room");
    EXPECT_FALSE(Named("Room2").IsOpen());
    EXPECT_EQ(lacks->Last().CurrencyLacking, 1);
}

TEST_F(WalletTest, OverTheEnergyBudgetOnlyUpgradesThatNeedNoMoreGoAhead) {
    ServiceEventBus::Publish(EventConsumptingObjectUpdate{.ConsumptingObject = Make<Glutton>()});
    // Over the budget even a demand of 0 fails, but going from 3 to 3 passes because it adds
    // nothing.
    EXPECT_FALSE(Get::Service<EnergySystem>()->IsEnoughEnergy(0));
    EXPECT_TRUE(Get::Service<EnergySystem>()->IsEnoughEnergy(3, 3));

    // With no coins either, both requests must still give the energy hint and no report of missing
    // coins: energy is checked first.
    Hold(CurrencyType::Soft, 0);
    const auto hints = Record<EventRequestShowHintOnMagicPanel>();
    const auto lacks = Record<EventRequestNotEnoughCurrency>();
    Buy("Room");
    ViewEventBus::Publish(
        EventRequestTryingBuildingUpgrade{.BuildingId = "Room1", .UpgradeId = "Picture"});
    EXPECT_EQ(hints->Count(), 2);
    EXPECT_TRUE(lacks->IsEmpty());
}

// A tap on a building that energy blocks is not silent: it says what is missing and offers the
// way to the building that makes energy, whose menu then opens with its upgrade pointed at.
TEST_F(WalletTest, ABuildingThatEnergyBlocksSaysSoAndLeadsToTheWindmill) {
    ServiceEventBus::Publish(EventConsumptingObjectUpdate{.ConsumptingObject = Make<Glutton>()});
    // Plenty of coins, so that energy is the one thing in the way.
    Hold(CurrencyType::Soft, 1'000'000);
    PopupManager::Instance()->ShowPopup(PopupType::ManagementWindow);
    ASSERT_TRUE(RunUntil([] { return GameState::TakesTaps(PopupType::ManagementWindow); }, 5));
    Buy("Room");
    RunFor(1);
    ASSERT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
    Play("expect-text " + Lang::Get("NotEnoughEnergy.Title", ESheet::Interface));
    EXPECT_FALSE(Named("Room2").IsOpen());

    Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes");
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::EnergyBuildingMenu); }, 5));
}

TEST_F(WalletTest, AnUpgradeIsConfirmedOnlyWhenItIsOrdered) {
    int confirmed = 0;
    // The same request is published twice. With coins it orders level 1 and calls back; without
    // them it does neither, and the lack is named "Rug_2" after the level that was wanted.
    const EventRequestTryingBuildingUpgrade request{
        .BuildingId = "Room1", .UpgradeId = "Rug", .ConfirmCallback = {this, [&] { ++confirmed; }}};
    const auto lacks = Record<EventRequestNotEnoughCurrency>();
    Hold(CurrencyType::Soft, 1e6f);
    ViewEventBus::Publish(request);
    Hold(CurrencyType::Soft, 0);
    ViewEventBus::Publish(request);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(Named("Room1").GetUpgradeLevel("Rug"), 1);
    EXPECT_EQ(lacks->Last().Source, "Rug_2");
}

TEST_F(WalletTest, TheExchangeRateFollowsTheLocationsConstants) {
    LocationLoadService& locations = *Get::Service<LocationLoadService>();
    // Inserted at the front, so that a search from the start finds these values before others of
    // the same name. The location is then loaded again to bring them into use.
    locations.CurrentLocationEconomy()->LocationConstants.Insert(0,
                                                                 {"NotEnoughCoinsParamA", "0.5"});
    locations.CurrentLocationEconomy()->LocationConstants.Insert(0, {"NotEnoughCoinsParamB", "2"});
    locations.LoadLocation("Location0", {}, Progress().Locations.At("Location0"));
    RunFor(1);
    // With 0.5 and 2 the results fit 2 * 100^0.5 = 20 and, the other way, (21 / 2)^2 = 110.25,
    // given as 110.
    EXPECT_EQ(Get::Service<NotEnoughCurrencyService>()->GetHCPrice(100), 20);
    EXPECT_EQ(Get::Service<NotEnoughCurrencyService>()->GetSCAmount(21), 110);
}

TEST_F(WalletTest, OnlyCappedGainsStopAtTheSummedCapacity) {
    ResourceSystem& stock = *Get::Service<ResourceSystem>();
    for (int i = 0; i < 2; ++i)
        ServiceEventBus::Publish(
            EventResourceStorageCapacityUpdate{.StorageObject = Make<Cellar>()});
    const auto flows = Record<EventShowResourceFlow>();
    stock.SetResources(ResourceType::Beer, 95);
    // Only 5 of the 10 fit between 95 and the capacity of 100, and the event reports those 5.
    stock.ModifyResource(ResourceType::Beer, 10, true, true);
    EXPECT_EQ(flows->Last().StoredAmount, 5);

    EXPECT_FALSE(stock.TryWasteResource(ResourceType::Beer, 101));
    // The Default type can be spent without holding it.
    EXPECT_TRUE(stock.TryWasteResource(ResourceType::Default, 101));
    // Unlike a refused TryWasteResource, this direct loss goes through and takes 100 down to -6.
    stock.ModifyResource(ResourceType::Beer, -106, true, false);
    EXPECT_EQ(stock.GetResource(ResourceType::Beer), -6);
}

TEST_F(WalletTest, TokensNeverGoBelowZero) {
    TokenSystem& tokens = *Get::Service<TokenSystem>();
    const auto changes = Record<EventTokenChanged>();
    tokens.ModifyTokenItem(TokenType::Eagle, 5, false);
    EXPECT_FALSE(tokens.TryWasteTokens(TokenType::Eagle, 6));
    // Only the 5 held tokens can go, so the event says -5 and not -8.
    tokens.ModifyTokenItem(TokenType::Eagle, -8, false);
    EXPECT_EQ(changes->Last().Delta(), -5);
    // With no tokens left even a cost of 0 is refused.
    EXPECT_FALSE(tokens.IsEnoughCurrency(TokenType::Eagle, 0));
}

TEST_F(WalletTest, ARefundIsGrantedOnceAndItsEffectFollowsTheWindow) {
    Hold(CurrencyType::Hard, 0);
    const auto effects = Record<EventAddedToInventoryEffect>();
    ServiceEventBus::Publish(EventRefundCurrency{.RefundReward = Make<HardCurrencyRewardEntity>(12),
                                                 .RefundTextKey = "Info_Ok"});
    Play("until-window RefundCurrencyWindow \n wait 3");
    // Nothing may be announced while the window is still open, even after three seconds.
    EXPECT_TRUE(effects->IsEmpty());
    // The second hide finds the window already dismissed and must not grant the 12 gems or show
    // the effect again.
    for (int i = 0; i < 2; ++i)
        PopupManager::Instance()->HidePopupByType(PopupType::RefundCurrencyWindow);
    RunFor(3);
    EXPECT_EQ(effects->Count(), 1);
    EXPECT_EQ(Held(CurrencyType::Hard), 12);
}

} // namespace
} // namespace Testing
