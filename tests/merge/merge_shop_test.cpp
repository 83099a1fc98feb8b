/*
 * Exercises the merge shop from the roll of its offers to the windows that sell them. The fixture
 * starts the game, replaces the shop's random source and then binds the merge service to a small
 * economy, so a set of offers exists before a test begins. Offers live in two places: the view
 * origins that the windows show and the records in the board's MergeShopDataModel, and a sale has
 * to count down both. Purchases are published on ViewEventBus, confirmed in a window, paid in gems
 * and delivered to the board's RewardsQueue. The samples at the end fill the shop windows without
 * a roll.
 */
#include <gmock/gmock.h>

#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/shop/merge_shop_service.h"
#include "merge/shop/merge_shop_windows.h"
#include "merge_test_support.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/progress_events.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

namespace Testing {
namespace {

using namespace Merge;

// The reward is a Vegetables item whatever the type argument says, so pass "Vegetables" to keep
// the record and its reward in agreement.
MergeShopItem Offer(ShopItemTier tier, const char* type, int level, float chance, int buyCount = 2,
                    int price = 5) {
    MergeShopItem record{.MergeElementType = MergeElementType::Item,
                         .ShopItemTier = tier,
                         .ItemType = type,
                         .Level = level,
                         .Chance = chance,
                         .BuyCount = buyCount,
                         .Price = price};
    auto piece = Make<MergeRewardEntity_MergeItem>(1);
    piece->ItemType = MergeItemType::Vegetables;
    piece->Level = level;
    record.RewardArray->MergeItems.Add(piece);
    return record;
}

// Two Tier1 offers and one Tier2 a roll, for an hour; an early refresh costs 10 gems. One small
// chest for 20 gems, listed twice in the balance data.
Shared<MergeEconomy> ShopEconomy() {
    auto economy = SmallEconomy();
    // Constants are stored as text; this one is in seconds, so 3600 is the hour after which offers
    // expire.
    economy->Constants.Add({.id = "MergeShopRefreshTime", .value = "3600"});
    economy->Constants.Add({.id = "MergeShopRefreshCost", .value = "10"});
    economy->ShopItemTierData = {{.shopItemTier = ShopItemTier::Tier1, .ItemAmount = 2},
                                 {.shopItemTier = ShopItemTier::Tier2, .ItemAmount = 1}};
    // The Tier1 weights are 1, 0 and 3, which sum to 4. The levels differ within the tier, so tier
    // and level are enough to identify an offer in the tests.
    economy->MergeShopEconomy = {Offer(ShopItemTier::Tier1, "Vegetables", 1, 1),
                                 Offer(ShopItemTier::Tier1, "Vegetables", 2, 0),
                                 Offer(ShopItemTier::Tier1, "Vegetables", 3, 3),
                                 Offer(ShopItemTier::Tier2, "Vegetables", 2, 1, 1, 9)};
    MergeShopChestEconomy chest{.MergeChestType = MergeChestType::SmallChest, .Price = 20};
    auto entry = Make<MergeRewardEntity_MergeChest>(1);
    entry->ChestType = MergeChestType::SmallChest;
    entry->Level = 1;
    chest.RewardArray->MergeChests.Add(entry);
    economy->MergeShopChestData = {chest, chest};
    return economy;
}

class MergeShopTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // The shop passes in the sum of the weights. Queued draws are used up from the front, and
        // once none are left the sum itself is returned, which keeps unscripted rolls repeatable.
        // This has to be in place before Bind, which may already roll.
        Shop().RandomInRange = [this](float sum) {
            return _draws.IsEmpty() ? sum : _draws.TakeAt(0);
        };
        Bind();
    }

    // Builds a new economy with the same values at each call, so a test can bind a second time and
    // see what the shop keeps.
    static void Bind() { Get::Service<MergeService>()->InitMergeService(ShopEconomy(), nullptr); }
    static MergeShopService& Shop() { return *Get::Service<MergeShopService>(); }
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    // The list is a copy but its elements are shared, so writing through Shown()[0] changes the
    // offer on display.
    static List<Shared<MergeShopItemViewOrigin>> Shown() {
        return Get::ViewVars().MergeShopItemsViewOrigins.Value();
    }
    // Writes tier, level and purchases left: "Tier1:3:2" is the level 3 offer of Tier1 that can
    // still be bought twice.
    static List<std::string> Describe(const List<Shared<MergeShopItemViewOrigin>>& offers) {
        return offers.Select([](const auto& o) {
            return Format("{0}:{1}:{2}", o->ShopItemTier, o->Level, o->BuyCount);
        });
    }
    static bool HasBadge() {
        return Get::ViewVars().UINotifications.Value().GetOr(
            UINotificationType::MergeShopNotification);
    }
    // Waits for the confirmation before tapping, so call it only where one is due. Gems and offers
    // should be checked after it, as the purchase goes through on the tap.
    void Confirm() { Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1"); }

    // Stays empty unless a test fills it; one value is used per draw.
    List<float> _draws;
};

} // namespace

TEST_F(MergeShopTest, ARollTakesDistinctOffersByWeightPerTier) {
    // r = 0 takes the first record of the pool, even the one of chance 0 when it stands first.
    const struct {
        // Two draws for Tier1, then one for Tier2. A draw takes the first record at which the
        // running sum of weights reaches it, and that record leaves the pool. In the last case 1.5
        // passes the sums 1 and 1 and stops at 4, level 3; the pool left has weights 1 and 0,
        // where 0.5 stops at level 1.
        List<float> Draws;
        List<std::string> Offers;
    } cases[] = {
        {{0, 0, 0}, {"Tier1:1:2", "Tier1:2:2", "Tier2:2:1"}},
        {{1, 1, 0}, {"Tier1:1:2", "Tier1:3:2", "Tier2:2:1"}},
        {{1.5f, 0.5f, 1}, {"Tier1:3:2", "Tier1:1:2", "Tier2:2:1"}},
    };
    for (const auto& c : cases) {
        _draws = c.Draws;
        EXPECT_EQ(Describe(Shop().GetShopItems()), c.Offers);
    }
    // A tier that asks for more than it has gets what it has.
    auto economy = ShopEconomy();
    economy->ShopItemTierData = {{.shopItemTier = ShopItemTier::Tier2, .ItemAmount = 3}};
    Shop().InitService(economy, nullptr);
    EXPECT_EQ(Shop().GetShopItems().Count(), 1);
}

TEST_F(MergeShopTest, OffersLastUntilTheyExpireAndAreThenRolledAnewWithTheBadge) {
    // The roll took place in SetUp, so the exact start + 3600 below needs the clock to still read
    // the same second.
    const int start = DateTimeUtils::GetCurrentTime();
    EXPECT_EQ(Shown().Count(), 3);
    EXPECT_TRUE(HasBadge());
    ASSERT_EQ(Board()->MergeShopDataModel.Count(), 3);
    EXPECT_EQ(Board()->MergeShopDataModel[0].ItemExpiredTime, start + 3600);
    EXPECT_EQ(Get::ViewVars().MergeShopItemFinishRefreshTime.Value(), start + 3600);

    // Before the expiry, a bound board shows its saved offers, purchases left included.
    Board()->MergeShopDataModel[0].BuyCount = 0;
    // The roll in SetUp raised the badge. It is cleared here so that a new roll during Bind would
    // show.
    MergeShopService::UpdateUINotification(false);
    Get::Service<MergeStorageService>()->Save();
    Bind();
    // Only the board's record was set to 0, so this value must have come from there; a fresh roll
    // would give 2.
    EXPECT_EQ(Shown()[0]->BuyCount, 0);
    EXPECT_FALSE(HasBadge());

    // The clock's tick renews them once the time has passed.
    Pass(TimeSpan::FromSeconds(3601));
    RunGameMinutes(1);
    EXPECT_EQ(Shown()[0]->BuyCount, 2);
    EXPECT_TRUE(HasBadge());
    // The clock runs on until the tick, so the new expiry is known only to be later than the
    // first.
    EXPECT_GT(Get::ViewVars().MergeShopItemFinishRefreshTime.Value(), start + 3600);
}

// A shop that sells only chests still rolls: the last event's offers leave the list, and at the
// expiry a new, empty set comes with the badge.
TEST_F(MergeShopTest, AShopOfChestsAloneStillRollsAndExpires) {
    ASSERT_EQ(Shown().Count(), 3);
    auto chestsOnly = ShopEconomy();
    // Both the tiers to fill and the offers to fill them from are removed, which leaves the chests
    // as the only goods.
    chestsOnly->ShopItemTierData.Clear();
    chestsOnly->MergeShopEconomy.Clear();
    MergeShopService::UpdateUINotification(false);
    Get::Service<MergeService>()->InitMergeService(chestsOnly, nullptr);
    EXPECT_TRUE(Shown().IsEmpty());
    const int start = DateTimeUtils::GetCurrentTime();
    EXPECT_EQ(Get::ViewVars().MergeShopItemFinishRefreshTime.Value(), start + 3600);
    // Binding to an empty set leaves the badge off, whereas the renewal at the expiry below turns
    // it on although there is still nothing to list.
    EXPECT_FALSE(HasBadge());
    EXPECT_EQ(Get::ViewVars().MergeChestShopOrigins.Value().Count(), 1);

    Pass(TimeSpan::FromSeconds(3601));
    RunGameMinutes(1);
    EXPECT_TRUE(HasBadge());
    EXPECT_GT(Get::ViewVars().MergeShopItemFinishRefreshTime.Value(), start + 3600);
    EXPECT_TRUE(Board()->MergeShopDataModel.IsEmpty());
}

TEST_F(MergeShopTest, AnOfferSellsAsOftenAsItsCountAllowsIntoTheRewardsQueue) {
    GameState::Hold(CurrencyType::Hard, 100);
    const auto offer = Shown()[0];
    ASSERT_EQ(offer->BuyCount, 2);
    // Three attempts on an offer that can be bought twice. The third must change nothing, and it
    // is not confirmed because no window is expected.
    for (int i = 0; i < 3; ++i) {
        ViewEventBus::Publish(EventMergeItemPurchased{.ViewOrigin = offer});
        if (i < 2) Confirm();
    }
    // The count of 2 marks a Tier1 offer, priced at 5, so 100 - 2 * 5 leaves 90 gems.
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 100 - 2 * offer->Price);
    EXPECT_EQ(offer->BuyCount, 0);
    EXPECT_EQ(Board()->MergeShopDataModel[0].BuyCount, 0);
    EXPECT_EQ(Board()->RewardsQueue.Count(), 2);

    // Too few gems: no confirmation is asked.
    GameState::Hold(CurrencyType::Hard, 1);
    // The first offer is sold out and would be refused for that reason, so the second one is used:
    // 1 gem is below both prices in the data, 5 and 9.
    ViewEventBus::Publish(EventMergeItemPurchased{.ViewOrigin = Shown()[1]});
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
}

TEST_F(MergeShopTest, ChestOffersAreListedOncePerKindAndSellWithoutLimit) {
    const auto chests = Get::ViewVars().MergeChestShopOrigins.Value();
    ASSERT_EQ(chests.Count(), 1);
    GameState::Hold(CurrencyType::Hard, 50);
    for (int i = 0; i < 2; ++i) {
        ViewEventBus::Publish(EventMergeChestPurchased{.ViewOrigin = chests[0]});
        Confirm();
    }
    // 50 - 2 * 20 leaves 10: the same chest offer sells twice, with no count that runs down.
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 10);
    EXPECT_EQ(Board()->RewardsQueue.Count(), 2);
}

TEST_F(MergeShopTest, AnEarlyRefreshPaidInGemsRenewsEveryOfferAndTheExpiry) {
    GameState::Hold(CurrencyType::Hard, 30);
    // The count is zeroed in the view and in the board's record, so the 2 expected after the
    // refresh can come only from a new roll.
    Shown()[0]->BuyCount = 0;
    Board()->MergeShopDataModel[0].BuyCount = 0;
    // Ten minutes on, the offers are still valid, and an expiry counted from now is clearly later
    // than the old one.
    Pass(TimeSpan::FromSeconds(600));
    MergeShopService::UpdateUINotification(false);

    ViewEventBus::Publish(EventRequestRefreshMergeShopItems{});
    const auto window = PopupManager::Instance()->GetPopupByType<MergeShopRefreshWindow>(
        PopupType::MergeShopRefreshWindow);
    ASSERT_TRUE(window->IsShowed());
    window->PurchaseClicked();
    // The renewal happens at some moment during Confirm. Reading the clock before and after it
    // gives the two bounds for the new expiry.
    const int paidAt = DateTimeUtils::GetCurrentTime();
    Confirm();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 20);
    EXPECT_FALSE(window->IsShowed());
    EXPECT_EQ(Shown()[0]->BuyCount, 2);
    const int finish = Get::ViewVars().MergeShopItemFinishRefreshTime.Value();
    EXPECT_GE(finish, paidAt + 3600);
    EXPECT_LE(finish, DateTimeUtils::GetCurrentTime() + 3600);
    // The badge was cleared before paying, and a refresh the player asked for does not raise it
    // again, unlike one at the expiry.
    EXPECT_FALSE(HasBadge());
}

// What is left of each offer is written in the language that the player switches to while the
// shop is open.
TEST_F(MergeShopTest, WhatIsLeftOfAnOfferFollowsALanguageSwitch) {
    ViewEventBus::Publish(EventRequestOpenMergeShop{});
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeShopWindow>(PopupType::MergeShopWindow);
    ASSERT_TRUE(window->IsShowed());
    // Looks up the widget and its text at each call, so the check does not depend on the same
    // widget surviving the switch.
    const auto left = [&] {
        return window->ItemWidgets()[0]->GetNode().Find("Left")->GetComponent<Text>()->PlainText();
    };
    // Builds the text in whichever language is current at the call, so the same check serves
    // before and after a switch.
    const auto expected = [&] {
        return Format(Lang::Get("MergeShopWindow.ShopItemLeft", ESheet::Merge),
                      Shown()[0]->BuyCount);
    };
    ASSERT_EQ(left(), expected());
    for (const LanguageCode language : {LanguageCode::DE, LanguageCode::JA}) {
        Get::LocalizationUtils().SetLanguage(language);
        // Gives the open window some frames to rewrite its text before it is compared.
        RunFor(0.5f);
        EXPECT_EQ(left(), expected()) << NameOf(language);
    }
}

TEST_F(MergeShopTest, TheShopWindowListsTheOffersAndFollowsTheirChanges) {
    ViewEventBus::Publish(EventRequestOpenMergeShop{});
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeShopWindow>(PopupType::MergeShopWindow);
    ASSERT_TRUE(window->IsShowed());
    // The roll in SetUp had raised the badge; opening the shop clears it.
    EXPECT_FALSE(HasBadge());
    EXPECT_EQ(window->ItemWidgets().Count(), 3);
    EXPECT_EQ(window->ChestWidgets().Count(), 1);
    // Only the icon tag in front is compared, since the time after it depends on the clock.
    EXPECT_THAT(window->ItemsBar()->TimerText(), testing::HasSubstr("<sprite=4> "));

    // Showing it again adds no second listener: a new roll still gives three widgets.
    ViewEventBus::Publish(EventRequestOpenMergeShop{});
    Shown()[0]->BuyCount = 0;
    // The count changed inside a shared offer, not in the list itself, so the listeners have to be
    // told explicitly.
    Get::ViewVars().MergeShopItemsViewOrigins.ForceEvent();
    ASSERT_EQ(window->ItemWidgets().Count(), 3);
    // A sold out offer keeps its widget and loses only its price.
    EXPECT_FALSE(window->ItemWidgets()[0]->IsPriceShown());
    EXPECT_TRUE(window->ItemWidgets()[1]->IsPriceShown());

    // Without the gems a tap on a price is not lost: it asks for the missing ones and buys nothing.
    GameState::Hold(CurrencyType::Hard, 0);
    List<int> lacking;
    const SubscriptionToken shortfall = ViewEventBus::Subscribe(
        Action<EventRequestNotEnoughCurrency>(this, [&](const EventRequestNotEnoughCurrency& e) {
            // Shortfalls in other currencies are ignored, so the count below is about gems alone.
            if (e.CurrencyType == CurrencyType::Hard) lacking.Add(e.CurrencyLacking);
        }));
    const int left = Shown()[1]->BuyCount;
    // Item and chest widgets have different types; the casts to their common base let one loop tap
    // both.
    for (const Component* widget :
         {static_cast<const Component*>(window->ItemWidgets()[1].Get()),
          static_cast<const Component*>(window->ChestWidgets()[0].Get())}) {
        const auto buy = widget->GetNode().Find("Buy")->GetComponent<Button>();
        // The button must stay active without gems, or the tap could not lead to the request for
        // the missing ones.
        EXPECT_TRUE(buy->IsInteractable());
        buy->Clicked();
    }
    // The handler refers to the local list, so it has to be removed before the test returns.
    ViewEventBus::Unsubscribe(shortfall);
    // One request per tap: one for the offer and one for the chest.
    EXPECT_EQ(lacking.Count(), 2);
    EXPECT_TRUE(lacking.All([](int gems) { return gems > 0; }));
    EXPECT_EQ(Shown()[1]->BuyCount, left);
    EXPECT_FALSE(PopupManager::Instance()->IsPopupShowed(PopupType::ConfirmWindow));
}

namespace {

// Covers the states a row can show: several purchases left, none left, one left, and a spawner
// instead of an item. Prices follow the level, 5, 10 and 15, and the rewards stay empty.
List<Shared<MergeShopItemViewOrigin>> SampleOffers() {
    List<Shared<MergeShopItemViewOrigin>> offers;
    for (const auto& [level, left] : {std::pair{1, 3}, std::pair{2, 0}, std::pair{3, 1}}) {
        offers.Add(Make<MergeShopItemViewOrigin>(
            MergeShopItemViewOrigin{.MergeElementType = MergeElementType::Item,
                                    .BuyCount = left,
                                    .Price = 5 * level,
                                    .Level = level,
                                    .ItemType = "Vegetables",
                                    .RewardArray = Make<MergeRewardArray>()}));
    }
    offers.Add(Make<MergeShopItemViewOrigin>(
        MergeShopItemViewOrigin{.MergeElementType = MergeElementType::Spawner,
                                .BuyCount = 1,
                                .Price = 40,
                                .Level = 1,
                                .ItemType = "GardenSpawner",
                                .RewardArray = Make<MergeRewardArray>()}));
    return offers;
}

// The view variables are written inside the lambda, not when this object is constructed at
// start-up, before the game exists.
const WindowSample MergeShopSample(PopupType::MergeShopWindow, [] {
    auto& vars = Get::ViewVars();
    vars.MergeShopItemsViewOrigins.Edit() = SampleOffers();
    // 2 * 3600 + 900 is 8100 seconds, so the timer starts from 2 hours and 15 minutes.
    vars.MergeShopItemFinishRefreshTime.Edit() = DateTimeUtils::GetCurrentTime() + 2 * 3600 + 900;
    List<Shared<MergeChestViewOrigin>> chests;
    for (const auto& [type, price] :
         {std::pair{MergeChestType::SmallChest, 20}, std::pair{MergeChestType::MediumChest, 45}})
        chests.Add(Make<MergeChestViewOrigin>(MergeChestViewOrigin{
            .Price = price, .ChestType = type, .RewardArray = Make<MergeRewardArray>()}));
    vars.MergeChestShopOrigins.Edit() = chests;
    // The offers and chests reach the window through the view variables set above, so the pointer
    // returned is empty.
    return Shared<EventGoalStateViewOrigin>();
});

// Here the content comes from the returned arguments instead; the cost of 10 matches
// MergeShopRefreshCost in ShopEconomy.
const WindowSample MergeShopRefreshSample(PopupType::MergeShopRefreshWindow, [] {
    return MergeRefreshWindowArgs{.PurchaseCost = 10};
});

} // namespace
} // namespace Testing
