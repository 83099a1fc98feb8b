/*
 * Runs the shop's free items through a headless game: which of them are offered, what a claim sets
 * off, and when the gems are paid. Claims go in as script taps or straight over the view event
 * bus; results are read back from the view vars, the saved progress and the windows shown. The
 * community item passes from NotClaimed through CanClaim to IsClaimed, and the gems come with the
 * claim in the thanks window, not with the request.
 */
#include "app/game.h"
#include "core/events/buses.h"
#include "host/headless/recording_device.h"
#include "services/bridges/facebook_service.h"
#include "shop/free/shop_free_items_service.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_free_item_info.h"
#include "support/game_state.h"

namespace Testing {
namespace {

using namespace GameState;

constexpr const char* Community = ShopFreeItemsService::JoinDiscordRewardKey;
constexpr const char* SocialPage = ShopFreeItemsService::JoinFacebookRewardKey;

class ShopFreeItemsTest : public GameTest {
protected:
    // The community item is offered by default because of this address; a test that wants it gone
    // empties the address before starting the game.
    void SetUp() override {
        Settings.CommunityUrl = "https://chat.test/join";
        Settings.StoreTestMode = true;
    }

    static ShopFreeItemsService& Service() { return *Get::Service<ShopFreeItemsService>(); }
    // Gives null for an item that is not offered, so check the result before reading from it.
    static Shared<ShopFreeItemInfo> Item(const std::string& key) {
        return Get::ViewVars().FreeShopItems.Value().FirstOrDefault(
            [&](const Shared<ShopFreeItemInfo>& item) { return item->StoreId == key; });
    }
    // A key with no entry in the progress counts as NotClaimed, so the two cases look the same
    // here.
    static RewardItemState State(const std::string& key) {
        return Progress().ShopFreeItems.GetOr(key, RewardItemState::NotClaimed);
    }
    // Needs no open shop, and can ask again for an item already claimed.
    static void Claim(const std::string& key) {
        ViewEventBus::Publish(EventRequestClaimShopFreeItem{.StoreId = key});
    }
    // Without the variable nothing is played, not even the wait, so no check may depend on the
    // time it takes.
    void Shoot(const char* name) {
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("wait 1 \n screenshot {0}/{1}.png", shots, name));
    }
};

} // namespace

TEST_F(ShopFreeItemsTest, AnItemIsOfferedOnlyWhereItsActionCanBeDone) {
    struct Case {
        bool hasNetwork, hasInvite;
        List<std::string> offered;
    };
    // The order of the keys counts too: the social page comes before the community.
    const List<Case> cases = {
        {false, false, {}},
        {false, true, {Community}},
        {true, true, {SocialPage, Community}},
    };
    for (const Case& c : cases) {
        Outside<SocialNetworkStandIn>().Available = c.hasNetwork;
        Settings.CommunityUrl = c.hasInvite ? "https://chat.test/join" : "";
        StartGame();
        EXPECT_EQ(Get::ViewVars().FreeShopItems.Value().Select(
                      [](const Shared<ShopFreeItemInfo>& item) { return item->StoreId; }),
                  c.offered);
        Quit();
    }
}

TEST_F(ShopFreeItemsTest, JoiningTheCommunityPaysOnceTheWindowIsClaimed) {
    StartGame();
    // Starting from zero, the 30 gems held later can only be the reward.
    Hold(CurrencyType::Hard, 0);
    const auto item = Item(Community);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GemsCount(), 30);
    EXPECT_EQ(item->Description.Key, "Shop_JoinDiscordReward");
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "Test"});
    RunFor(1);
    Shoot("ShopWindow_FreeItems");

    // The invitation opens; the thanks wait for the player to come back.
    Play("tap FreeItems/Claim");
    EXPECT_THAT(Device().OpenedUrls, testing::ElementsAre(Settings.CommunityUrl));
    EXPECT_EQ(State(Community), RewardItemState::CanClaim);
    EXPECT_FALSE(IsShown(PopupType::ThankYouRewardWindow));
    Play("away 5 \n until-window ThankYouRewardWindow");
    Shoot("ThankYouRewardWindow_Community");
    Play("tap ThankYouRewardWindow/Claim \n wait 1");
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    EXPECT_EQ(State(Community), RewardItemState::IsClaimed);
    // Looked up afresh, so the check holds even if the list was rebuilt since `item` was taken.
    EXPECT_TRUE(Item(Community)->IsClaimed);

    // Once is all.
    Claim(Community);
    EXPECT_EQ(Logged.TakeErrors("Trying to claim JoinDiscordReward reward again"), 1);
    Play("away 5 \n wait 1");
    EXPECT_FALSE(IsShown(PopupType::ThankYouRewardWindow));
    // A new start shows that the claimed mark and the gems were saved, not just held in memory.
    Restart();
    EXPECT_TRUE(Item(Community)->IsClaimed);
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
}

TEST_F(ShopFreeItemsTest, TheThanksWaitForTheOfflineIncome) {
    StartGame();
    RunFor(2);
    Claim(Community);
    // The longer absence brings the offline income first; the wait then gives the thanks time to
    // appear too early.
    Play("away 7200 \n until-window OfflineIncomeWindow \n wait 1");
    EXPECT_FALSE(IsShown(PopupType::ThankYouRewardWindow));
    Play("tap OfflineIncomeWindow/Accept \n until-window ThankYouRewardWindow");
}

TEST_F(ShopFreeItemsTest, LoggingInToTheSocialNetworkIsThanked) {
    auto& network = Outside<SocialNetworkStandIn>();
    network.Available = true;
    StartGame();
    Hold(CurrencyType::Hard, 0);
    // The login's answer must be set before the claim, which starts the login.
    network.NextUserId = "42";
    network.NextResult = {};
    Claim(SocialPage);
    Play("until-window ThankYouRewardWindow \n tap ThankYouRewardWindow/Claim \n wait 1");
    EXPECT_EQ(Held(CurrencyType::Hard), 30);
    EXPECT_EQ(State(SocialPage), RewardItemState::IsClaimed);

    // Logging in again gives nothing more.
    network.LogOut();
    // Logs in through the service, past the shop item, whose state is already IsClaimed.
    Get::Service<FacebookService>()->LoginToFacebook();
    RunFor(1);
    EXPECT_FALSE(IsShown(PopupType::ThankYouRewardWindow));
}

TEST_F(ShopFreeItemsTest, APlayerLoggedInAtTheStartIsThankedOnlyAfterTheNextLogin) {
    auto& network = Outside<SocialNetworkStandIn>();
    network.Available = true;
    network.NextUserId = "42";
    network.NextResult = {};
    // Logged in before the progress loads, but the item was never asked for.
    Launch();
    // Launch has not waited for the load, so this login comes before the progress is there.
    network.LogIn({}, {});
    ASSERT_TRUE(RunUntil(HasGameLoaded));
    RunFor(1);
    // Makes sure the login held, or the missing thanks would prove nothing.
    EXPECT_TRUE(network.IsLoggedIn());
    EXPECT_EQ(State(SocialPage), RewardItemState::NotClaimed);
    EXPECT_FALSE(IsShown(PopupType::ThankYouRewardWindow));
    // No claim is made here: the login through the service alone brings the thanks.
    Get::Service<FacebookService>()->LoginToFacebook();
    Play("until-window ThankYouRewardWindow");
}

} // namespace Testing
