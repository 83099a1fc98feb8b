#include "app/game.h"
#include "shop/daily/triple_rewards_card_service.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/model/triple_rewards_card_view_origin.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/global_records.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/rewards/reward_array_applier_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

using namespace GameState;

constexpr auto Card = "InnkeepersChest";

void SetStars(int total) {
    for (const auto& [id, location] : Progress().Locations) location->Stars = 0;
    Progress().Locations.Values().First()->Stars = total;
    Get::Service<TripleRewardsCardService>()->CheckNewOffers();
}

Shared<TripleRewardsCardViewOrigin> Running() {
    return Get::ViewVars().TripleRewardsCardViewOrigins.Value().FirstOrDefault(
        [](const auto& origin) { return origin->Id == Card; });
}

const WindowSample RunningCard(PopupType::TripleRewardsCardWindow, [] {
    auto& cards = *Get::Service<TripleRewardsCardService>();
    cards.CalculateTime();
    SetStars(4);
    cards.CalculateTime();
    PopupManager::Instance()->HidePopupByType(PopupType::TripleRewardsCardWindow);
    return TripleRewardsCardWindowArgs{.Id = Card, .ViewOrigin = Running()};
});

const WindowSample CardPreview(PopupType::TripleRewardsCardWindow, "Preview",
                               [] { return TripleRewardsCardWindowArgs{.Id = Card}; });

class TripleRewardsCardTest : public GameTest {
protected:
    void SetUp() override {
        // Two parts are sold through the store, which shows their prices.
        Settings.StoreTestMode = true;
        StartGame();
        // The timer's first pass, which measures the time since the save was last active.
        RunFor(1);
        Hold(CurrencyType::Hard, 0);
    }

    static Shared<TripleRewardsModel> Saved() {
        return Progress().TripleRewardsModels.FirstOrDefault(
            [](const auto& model) { return model->Id == Card; });
    }
    // As the store does once a purchase of the part's product is granted.
    static void Buy(const std::string& part) {
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<TripleRewardCardPartRewardEntity>(1, Card, part), "Test");
    }
    static void Press(const std::string& part) {
        ViewEventBus::Publish(EventTripleRewardsCardUseAction{.Id = Card, .Step = part});
    }
};

} // namespace

TEST_F(TripleRewardsCardTest, IsOfferedOnceAtExactlyItsStarsAndOpensItsWindow) {
    SetStars(3);
    SetStars(5);
    EXPECT_FALSE(Saved());

    SetStars(4);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->TimeLeftSecond, 86400);
    Play("until-window TripleRewardsCardWindow 5");
    ASSERT_TRUE(Running());

    SetStars(5);
    SetStars(4);
    EXPECT_EQ(Progress().TripleRewardsModels.Count(), 1);
}

TEST_F(TripleRewardsCardTest, RunsOnWhileTheGameIsClosedAndIsKeptOnceOver) {
    SetStars(4);
    RunFor(2);
    Restart(TimeSpan::FromHours(23));
    RunFor(2);
    ASSERT_TRUE(Running());
    EXPECT_NEAR(Saved()->TimeLeftSecond, 3600, 30);

    RunFor(30); // until the progress is written again
    Restart(TimeSpan::FromHours(2));
    RunFor(2);
    EXPECT_FALSE(Running());
    EXPECT_LT(Saved()->TimeLeftSecond, 0);
    SetStars(4);
    EXPECT_EQ(Progress().TripleRewardsModels.Count(), 1);
}

// The time away before the offer is not the card's: a card first offered as the save loads
// starts with all its time.
TEST_F(TripleRewardsCardTest, ACardOfferedAtTheLoadCountsItsTimeFromTheOffer) {
    SetStars(4);
    Progress().TripleRewardsModels.Clear();
    Restart(TimeSpan::FromHours(30));
    ASSERT_TRUE(Saved());
    RunFor(2);
    ASSERT_TRUE(Running());
    EXPECT_NEAR(Saved()->TimeLeftSecond, 86400, 30);
}

TEST_F(TripleRewardsCardTest, PaidPartsPutTheCardInTheCollectionAndTheLastPartEndsIt) {
    SetStars(4);
    RunFor(1);
    List<std::string> purchases;
    ViewEventBus::Subscribe<EventRequestPurchaseIapItem>(
        {this, [&](const EventRequestPurchaseIapItem& e) { purchases.Add(e.ItemId); }});
    Press("triple_card_gold");
    EXPECT_EQ(purchases, List<std::string>{"triple_card_gold"});

    Buy("triple_card_gold");
    Press("triple_card_gold");
    EXPECT_EQ(purchases.Count(), 1);
    EXPECT_FALSE(Saved()->IsAvailableInCollection);
    Buy("triple_card_silver");
    EXPECT_EQ(Saved()->OpenSteps, (List<std::string>{"triple_card_gold", "triple_card_silver"}));
    EXPECT_EQ(Running()->OpenSteps.Value(), Saved()->OpenSteps);
    EXPECT_TRUE(Saved()->IsAvailableInCollection);
    EXPECT_TRUE(Progress().SpecialCards.Contains(Card));
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 650);
    EXPECT_GT(Saved()->TimeLeftSecond, 0);

    // The free part opens once its video has paid; here the unlock is given directly.
    EXPECT_EQ(Saved()->OpenSteps.Count(), 2);
    Get::Service<TripleRewardsCardService>()->UseOffer(Card, "triple_card_free");
    EXPECT_EQ(Saved()->TimeLeftSecond, 0);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 660);
    RunFor(2);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Progress().SpecialCards.Count(), 1);
}

// The store delivers a purchase left unfinished as it starts, before the cards are read.
TEST_F(TripleRewardsCardTest, APartBoughtAsTheGameStartsIsOpenedAndPaid) {
    SetStars(4);
    Quit();
    Launch();
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "triple_card_gold"});
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    Step(2);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->OpenSteps, List<std::string>{"triple_card_gold"});
}

// A part paid for while the progress holds no offer of its card (a copy from another device took
// the place of the one that offered it, or the install is new) is given all the same, as the store
// is told it was; the card is kept as over, and not offered afresh.
TEST_F(TripleRewardsCardTest, APartPaidForWithoutItsOfferIsGivenAndTheCardIsNotOfferedAgain) {
    ASSERT_FALSE(Saved());
    Buy("triple_card_gold");
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->OpenSteps, List<std::string>{"triple_card_gold"});
    EXPECT_GT(Held(CurrencyType::Hard), 0);
    EXPECT_EQ(Logged.Count("is not on offer"), 1);
    SetStars(4);
    RunFor(2);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Progress().TripleRewardsModels.Count(), 1);
}

TEST_F(TripleRewardsCardTest, TheWindowOffersTheVideoOnlyAfterThePartBeforeIsOpen) {
    SetStars(4);
    Play("until-window TripleRewardsCardWindow 5 \n expect-text Watch");
    const std::string tree = Play("tree");
    EXPECT_NE(tree.find("Silver/Offer/Price/Buy"), std::string::npos);
    EXPECT_EQ(tree.find("Free/Hint"), std::string::npos);
    EXPECT_EQ(tree.find("Accept"), std::string::npos);

    Buy("triple_card_silver");
    Buy("triple_card_gold");
    Get::Service<TripleRewardsCardService>()->UseOffer(Card, "triple_card_free");
    Play("wait 0.1 \n expect-text Wonderful!");
    Play("wait 2.5 \n tap TripleRewardsCardWindow/Accept \n wait 1");
    EXPECT_FALSE(IsShown(PopupType::TripleRewardsCardWindow));
}

} // namespace Testing
