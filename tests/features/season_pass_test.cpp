/*
 * Follows the season pass from the star count to the save: stars open levels, claim events pay
 * their rewards and note the claimed index in the saved pass data, and buying opens the paid
 * track. Results are read from the view origin the service hands out, from the held gems and from
 * the saved record, which have to agree. One test builds a pass of its own with four rows to check
 * the bar's arithmetic, and the last walks through the windows with scripted taps.
 */
#include "engine/data/codec.h"
#include "features/model/feature_save_records.h"
#include "features/model/game_pass_economy.h"
#include "features/model/game_pass_events.h"
#include "features/model/game_pass_view_origin.h"
#include "features/season_pass/game_pass_logic.h"
#include "features/season_pass/game_pass_service.h"
#include "screens/hud/location_stars_widget.h"
#include "services/analytics/analytics_service.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/rewards/reward_array_applier_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"

namespace Testing {
namespace {

using namespace GameState;
constexpr auto ThePass = GamePassType::AllHartholdPass;

// Asks the service at every call instead of keeping the pointer, so that a read after a restart or
// a replaced save gets the origin of that moment.
Shared<GamePassViewOrigin> Origin() {
    return Get::Service<GamePassService>()->GetViewOrigin(ThePass);
}
void SetStars(int stars) { Get::ViewVars().GlobalLocationStars.SetValue(stars); }
// Grants the pass as a reward, past the store, so a test can own it without a purchase being
// answered.
void BuyPass() {
    Get::Service<RewardArrayApplierService>()->ApplyReward(Make<GamePassRewardEntity>(1, ThePass),
                                                           "Test");
}

const WindowSample Nothing(PopupType::AllHartholdPassWindow, [] {
    SetStars(0);
    return Origin();
});
// Purchase and stars come before the claim, so that the level is reached and paid for when the
// event arrives. The window then has a claimed reward beside ones still open.
const WindowSample Reached(PopupType::AllHartholdPassWindow, "Reached", [] {
    BuyPass();
    SetStars(5);
    ViewEventBus::Publish(EventClaimGamePassReward{.Type = ThePass, .Index = 0});
    return Origin();
});
const WindowSample BuyWindow(PopupType::AllHartholdPassBuyWindow, [] { return Origin(); });

class SeasonPassTest : public GameTest {
protected:
    void SetUp() override {
        // The golden track is sold through the store, which shows its price.
        Settings.StoreTestMode = true;
        // The store setting has to stand before the game starts. Gems and stars are cleared
        // afterwards, in the running game, which lets the tests expect whole sums such as 5 or 20.
        StartGame();
        Hold(CurrencyType::Hard, 0);
        SetStars(0);
    }

    // The level is a position in the ladder, whereas Claim takes a reward's own index. The two can
    // differ, because a level may hold a free and a paid reward with an index each.
    static Shared<GamePassRewardOrigin> Reward(int level, bool paid) {
        const auto& origin = *Origin()->GamePassRewardOrigins[level];
        return paid ? origin.PaidRewards : origin.FreeRewards;
    }
    // Find gives a null pointer for a type that has no entry, which counts as no badge.
    static bool Badge() {
        const bool* on =
            Get::ViewVars().UINotifications.Value().Find(UINotificationType::AllHartholdPass);
        return on && *on;
    }
    // The progress must already hold a record of this pass, since the result is dereferenced at
    // once. The reference leads into the live save.
    static GamePassData& Saved() {
        return *Progress().GamePassDatas.FirstOrDefault(
            [](const auto& data) { return data->Type == ThePass; });
    }
    static void Claim(int index) {
        ViewEventBus::Publish(EventClaimGamePassReward{.Type = ThePass, .Index = index});
    }
};

} // namespace

TEST_F(SeasonPassTest, FreeRewardsAreClaimedOnceEachAsTheStarsReachThem) {
    SetStars(1);
    EXPECT_TRUE(Reward(0, false)->CanClaim.Value());
    EXPECT_FALSE(Reward(0, true)->CanClaim.Value());
    EXPECT_FALSE(Reward(1, false)->CanClaim.Value());
    EXPECT_TRUE(Origin()->CanAnyClaim);
    EXPECT_FALSE(Badge()); // too early for a new player
    SetStars(2);
    EXPECT_TRUE(Badge());
    // The pass lies in the shop, so the HUD's way there carries the badge.
    const Handle<Node> shopBadge = PopupManager::Instance()
                                       ->GetPopupByType(PopupType::IngameHud)
                                       ->Root()
                                       .Find("ShopButton/Dot");
    ASSERT_TRUE(shopBadge);
    EXPECT_TRUE(shopBadge->IsActiveSelf());
    // The mark sits on the highest level reached: two stars reach positions 0 and 1, so it has
    // moved on from 0.
    EXPECT_TRUE(Origin()->GamePassRewardOrigins[1]->IsLasClaimObject);
    EXPECT_FALSE(Origin()->GamePassRewardOrigins[0]->IsLasClaimObject);

    Claim(0);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 5);
    // Neither a repeated claim nor an index the ladder lacks may pay or be noted: the gems stay at
    // 5 and the saved list keeps its single entry.
    Claim(0);
    Claim(99);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 5);
    EXPECT_EQ(Saved().CollectedReward, List<int>{0});
    EXPECT_TRUE(Reward(0, false)->IsClaimed);
    EXPECT_FALSE(Reward(0, false)->CanClaim.Value());
    // Two stars also reached the next level, whose free reward is still waiting.
    EXPECT_TRUE(Get::Service<GamePassService>()->CanAnyClaim(ThePass));
    // The badge is not a latch: when the stars fall back, it goes out, and the dot on the shop
    // button with it.
    SetStars(0);
    EXPECT_FALSE(Badge());
    EXPECT_FALSE(shopBadge->IsActiveSelf());
}

TEST_F(SeasonPassTest, BuyingOpensEveryReachedPaidRewardAndARankUpStartsOver) {
    SetStars(3);
    BuyPass();
    EXPECT_TRUE(Saved().IsBought);
    EXPECT_TRUE(Origin()->IsBought.Value());
    // Three stars reach positions 0 to 2, so position 3 is the first that must stay shut even for
    // a buyer.
    for (int level = 0; level < 3; level++) EXPECT_TRUE(Reward(level, true)->CanClaim.Value());
    EXPECT_FALSE(Reward(3, true)->CanClaim.Value());
    Claim(1);
    // The gems started at 0, so 20 is what the reward with index 1 paid by itself.
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), 20);

    // The event resets the record in place: there is still exactly one, with neither purchase nor
    // claims.
    ServiceEventBus::Publish(EventRemoveGamePass{.Type = ThePass});
    EXPECT_EQ(Progress().GamePassDatas.Count(), 1);
    EXPECT_FALSE(Saved().IsBought);
    EXPECT_TRUE(Saved().CollectedReward.IsEmpty());
    EXPECT_FALSE(Origin()->IsBought.Value());
    EXPECT_FALSE(Reward(0, true)->IsClaimed);
    EXPECT_FALSE(Origin()->CanAnyClaim);
    // Shows that the reset went into the save and not just into the running game.
    Restart();
    EXPECT_FALSE(Saved().IsBought);
}

// A cloud copy, say, that replaces the save brings its own claims.
TEST_F(SeasonPassTest, AReplacedSaveBringsItsOwnClaims) {
    SetStars(2);
    Claim(0);
    ASSERT_TRUE(Reward(0, false)->IsClaimed);
    // The copy will name this index as its one claim. The two saves then differ both ways: the
    // first reward is claimed just here, the second just there.
    const int second = Reward(1, false)->Index;
    // A deep copy, so that editing its claims leaves the running progress as it was until the
    // storage takes the copy over.
    const auto copy = Make<PlayerProgressData>(DeepCopy(Progress()));
    copy->GamePassDatas.FirstOrDefault([](const auto& data) { return data->Type == ThePass; })
        ->CollectedReward = {second};
    auto& storage = *Get::Service<ProgressStorageService>();
    storage.SetProgressData(copy);
    bool isLoaded = false;
    // Loading reports its end through the callback, so the game is run until the flag is set, for
    // ten seconds at most.
    storage.PublishProgressLoaded({this, [&] { isLoaded = true; }});
    ASSERT_TRUE(RunUntil([&] { return isLoaded; }, 10));
    SetStars(3);

    EXPECT_FALSE(Reward(0, false)->IsClaimed);
    EXPECT_TRUE(Reward(0, false)->CanClaim.Value()) << "earned here, not claimed there";
    EXPECT_TRUE(Reward(1, false)->IsClaimed);
    EXPECT_FALSE(Reward(1, false)->CanClaim.Value());
    // Read after the replaced save has been loaded, so the comparison covers nothing but the claim
    // that must be refused.
    const float gems = Held(CurrencyType::Hard);
    Claim(second);
    EXPECT_FLOAT_EQ(Held(CurrencyType::Hard), gems);
}

TEST_F(SeasonPassTest, TheBarFillsToTheMiddleOfTheHighestLevelAndOnTowardsTheNext) {
    auto economy = Make<BaseGamePassEconomy>();
    // Four rows make three levels, at 5, 10 and 20 stars, because the free and the paid row at 10
    // share one.
    for (const auto& [index, requirement, isFree] : List<std::tuple<int, int, bool>>{
             {0, 5, true}, {1, 10, true}, {2, 10, false}, {3, 20, true}}) {
        auto row = Make<GamePassLevelData>();
        row->Index = index;
        row->Requirement = requirement;
        row->IsFree = isFree;
        economy->Data.Add(row);
    }
    AllHartholdPass pass;
    pass.Initialize(Get::Service<ProgressStorageService>(),
                    Get::Service<RewardArrayApplierService>(), Get::Service<AnalyticsService>());
    pass.InitEconomy(economy);
    // The reference is kept through the star changes below, so the pass has to update this same
    // object.
    const GamePassViewOrigin& origin = *pass.GetGamePassViewOrigin();
    ASSERT_EQ(origin.GamePassRewardOrigins.Count(), 3);
    EXPECT_TRUE(origin.GamePassRewardOrigins[1]->FreeRewards &&
                origin.GamePassRewardOrigins[1]->PaidRewards);

    Get::ViewVars().CurrentLocationStarsProgress.SetValue(0.5f);
    SetStars(10);
    // Each level takes a third of the bar, with its mark in the middle. Ten stars reach the second
    // mark, at three half steps or 0.5, and the share of the ten stars to the next level is added
    // on top.
    const float step = 1.0f / 3;
    const float inLevel = LocationStarsWidget::CulculateCurrentStarProgress(0.5f) / 10;
    EXPECT_FLOAT_EQ(origin.OneLevelProgress, inLevel);
    EXPECT_FLOAT_EQ(origin.Progress, step * 0.5f * 3 + step * inLevel);
    EXPECT_TRUE(origin.GamePassRewardOrigins[1]->IsLasClaimObject);
    EXPECT_FALSE(origin.GamePassRewardOrigins[0]->IsLasClaimObject);

    // Stars gained inside a level count as their share of the way to the next.
    SetStars(15);
    // Five of the ten stars between 10 and 20 add a half to that share.
    EXPECT_FLOAT_EQ(origin.OneLevelProgress, inLevel + 0.5f);
    EXPECT_FLOAT_EQ(origin.Progress, step * 0.5f * 3 + step * (inLevel + 0.5f));

    SetStars(25);
    // Past the last requirement the bar stops at the last mark, five half steps or about 0.83, and
    // does not run on to its end.
    EXPECT_FLOAT_EQ(origin.Progress, step * 0.5f * 5);
    EXPECT_FLOAT_EQ(origin.OneLevelProgress, 1);
    SetStars(2);
    // Below the first requirement the bar fills the half step before the first mark. Here that is
    // half of 1/6, about 0.083.
    EXPECT_FLOAT_EQ(origin.Progress, step * 0.5f * 0.5f);
}

TEST_F(SeasonPassTest, TheWindowsShowTheLadderAndSellTheWholeGoldenTrack) {
    // Comes to the pass by way of the prestige window first; the two steps back close both before
    // the pass is opened directly by its event.
    PopupManager::Instance()->ShowPopup(PopupType::PrestigeWindow,
                                        WindowSample::ArgumentFor(PopupType::PrestigeWindow));
    Play("until-window PrestigeWindow \n tap PrestigeWindow/SeasonPass/Open \n until-window "
         "AllHartholdPassWindow \n back \n"
         "wait 1 \n back \n wait 1");
    SetStars(2);
    ViewEventBus::Publish(EventShowGamePassByType{.Type = ThePass});
    Play("until-window AllHartholdPassWindow \n expect-text Unlock the golden track \n tap "
         "AllHartholdPassWindow/Buy \n"
         "until-window AllHartholdPassBuyWindow \n expect-text x220 \n expect-text 9.99");

    List<std::string> purchases;
    // The request is merely written down, so the tap is checked up to the item asked for; the pass
    // itself is granted by BuyPass below.
    ViewEventBus::Subscribe<EventRequestPurchaseIapItem>(
        {this, [&](const EventRequestPurchaseIapItem& e) { purchases.Add(e.ItemId); }});
    Play("tap AllHartholdPassBuyWindow/Buy");
    EXPECT_EQ(purchases, List<std::string>{"all_harthold_pass"});

    BuyPass();
    Play("back \n wait 1");
    // The tree comes back as text, so a missing path means that a bought pass no longer offers its
    // button.
    EXPECT_EQ(Play("tree").find("AllHartholdPassWindow/Buy"), std::string::npos);
}

} // namespace Testing
