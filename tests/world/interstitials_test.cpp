/*
 * Checks when a break in play shows an interstitial and when it does not. The events under test
 * are a claimed quest book reward, a completed merge order, a bought building and a building's
 * last level. SetUp makes the player just old enough, with a minimum of 3 days and a registration
 * 3 days ago. The very first one is announced by a window, and a stored time marks that it has
 * been shown. Results are read from the calls recorded by the kit, usually as a difference to the
 * number before.
 */
#include "engine/data/codec.h"
#include "host/advertisement_player.h"
#include "host/headless/headless_host.h"
#include "merge/model/merge_order_events.h"
#include "quests/model/quest_events.h"
#include "support/game_state.h"
#include "world/buildings/building_factory.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/utility_buildings.h"
#include "world/interstitials/interstitial_push_service.h"
#include "world/model/events/building_events.h"
#include "world_test.h"

namespace Testing {
namespace {

class InterstitialTest : public WorldTest {
protected:
    void SetUp() override {
        StartGame();
        GameState::Kit().RemoteValues = Json::Parse(R"({"MinRDForInterstitial": 3})");
        RegisteredAgo(TimeSpan::FromDays(3));
    }
    static void RegisteredAgo(TimeSpan span) {
        // The registration is stored as whole seconds since the Unix epoch, worked back from the
        // present time.
        GameState::Progress().ActionEventUnixTime.Set(
            PlayerProgressData::RegistrationDayKey,
            static_cast<std::int64_t>(
                (DateTime::UtcNow() - span - DateTime::UnixEpoch()).TotalSeconds()));
    }
    static int Shown() {
        // The recorded calls add up over a test, so later steps compare with an earlier count.
        return static_cast<int>(GameState::Kit().CallsOf("ShowInterstitial").Count());
    }
    static void BuyBuilding() {
        // Only the event is sent; no building with this id is needed and no coins are spent.
        ServiceEventBus::Publish(EventBuildingPurchased{.BuildingId = "x"});
    }
    // Watches it to its end and closes it.
    void Watch() {
        // A failed assertion here leaves Watch but not the test that called it, which goes on with
        // its next line.
        ASSERT_TRUE(GetHost().Advertisements().IsShowing());
        Play("wait 4 \n tap Close \n wait 0.5");
        EXPECT_FALSE(GetHost().Advertisements().IsShowing());
    }
};

TEST_F(InterstitialTest, TheFirstIsAnnouncedAndTheRestFollowAtOnce) {
    ViewEventBus::Publish(EventRequestClaimQuestBookReward{});
    RunFor(0.5f);
    ASSERT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
    Play("expect-text A short break");
    EXPECT_EQ(Shown(), 0) << "not before the player has read the window";
    // The interstitial waits for the answer; half a second gives the window time to close and the
    // call to be made.
    Play("tap Yes \n wait 0.5");
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(GameState::Kit().CallsOf("ShowInterstitial").Last().ToString(),
              "ShowInterstitial(\"ad_interstitial_Questbook\")");
    // This key is what makes the next one appear without the window.
    EXPECT_TRUE(GameState::Progress().ActionEventUnixTime.Contains(
        InterstitialPushService::InterstitialKey));
    // The first must be closed before the next event, which is expected to show its own at once.
    Watch();

    ViewEventBus::Publish(EventRequestCompleteMergeOrder{.OrderId = 1});
    EXPECT_EQ(Shown(), 2);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));
    Watch();
}

TEST_F(InterstitialTest, NoneForPayersNewcomersOrWhenNoneIsReady) {
    // With a time already stored the first announcement counts as done, so an event shows its
    // interstitial directly and the count can be read right after it.
    GameState::Progress().ActionEventUnixTime.Set(InterstitialPushService::InterstitialKey, 1);
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        bool IsShown;
    };
    // Each case breaks one condition. The last breaks none, which shows that a purchase is enough
    // by itself, that exactly 3 days satisfy the minimum and that the clean-up after the earlier
    // cases worked.
    const List<Case> cases{
        {"registered 2 days and 23 hours ago",
         [] { RegisteredAgo(TimeSpan::FromDays(3) - TimeSpan::FromHours(1)); }, false},
        {"nothing to show", [] { GameState::Kit().HasInterstitial = false; }, false},
        {"one purchase", [] { GameState::Installation().IapPurchaseData.Set("gems_1", 1); }, false},
        {"registered 3 days ago", [] {}, true},
    };
    for (const Case& c : cases) {
        const int before = Shown();
        c.Arrange();
        BuyBuilding();
        EXPECT_EQ(Shown() - before, c.IsShown ? 1 : 0) << c.Name;
        if (GetHost().Advertisements().IsShowing()) GetHost().Advertisements().Close();
        // Whatever a case arranged is undone here, because the next one relies on all other
        // conditions being met.
        GameState::Kit().HasInterstitial = true;
        GameState::Installation().IapPurchaseData.Clear();
        RegisteredAgo(TimeSpan::FromDays(3));
    }
}

TEST_F(InterstitialTest, OnlyTheLastLevelOfABuildingCountsAsComplete) {
    GameState::Progress().ActionEventUnixTime.Set(InterstitialPushService::InterstitialKey, 1);
    Shared<Building> building;
    std::string last;
    for (const auto& each : Get::Service<BuildingsSystem>()->Buildings()) {
        for (const auto& [id, levels] : each->GetViewOrigin()->UpgradeLevels) {
            // The upgrade must have no gem level and at least two levels still to come, so that
            // the last but one is a real step up. For example, level 1 of 3 fits and level 2 of 3
            // does not. The search keeps the last fitting upgrade of the first building that has
            // one.
            const bool isSoft =
                !levels.Any([](const auto& level) { return level->Info.HardCurrency; });
            if (isSoft && each->GetUpgradeMaxLevel(id) > each->GetUpgradeLevel(id) + 1) {
                building = each;
                last = id;
            }
        }
        if (building) break;
    }
    ASSERT_TRUE(building);
    // With the other upgrades at their maximum, the final level of this one alone decides whether
    // the building is complete.
    for (const auto& [id, level] : building->Upgrades())
        if (id != last) building->SetUpgradesFullById(id, building->GetUpgradeMaxLevel(id));
    const int max = building->GetUpgradeMaxLevel(last);
    building->SetUpgradesFullById(last, max - 1);
    // The count is taken at one level below the maximum, so whatever the steps before it caused is
    // left out.
    const int before = Shown();
    building->SetUpgradesFullById(last, max);
    EXPECT_EQ(Shown() - before, 1) << "the last level of " << building->BuildingId() << "/" << last;
    EXPECT_EQ(GameState::Kit().CallsOf("ShowInterstitial").Last().ToString(),
              "ShowInterstitial(\"ad_interstitial_Building_Complete\")");
}

TEST_F(InterstitialTest, ALevelThatLeavesAnotherOpenIsNoBreak) {
    GameState::Progress().ActionEventUnixTime.Set(InterstitialPushService::InterstitialKey, 1);
    const auto economy = FromJsonText<Shared<EnergyBuildingEconomy>>(
        R"({"Upgrades": [{"Id": "A", "StartLevel": 1,
              "Levels": [{}, {"PurchasePrice": 5}, {"PurchasePrice": 9}]}]})");
    // This building does not belong to the inn, so the test sends the upgrade event itself and
    // does so after setting the level, as the answer depends on the building's present levels.
    const auto mill = BuildingFactory::CreateBuilding("Mill", economy, nullptr, {});
    mill->LoadFromModel(Make<BuildingModel>());
    mill->SetUpgradesFullById("A", 2);
    ServiceEventBus::Publish(EventBuildingUpgraded{.Building = mill, .Level = 2});
    // Level 2 of 3 leaves one to buy, so the building is not complete and play goes on. Level 3 is
    // the last and brings exactly one.
    EXPECT_EQ(Shown(), 0);
    mill->SetUpgradesFullById("A", 3);
    ServiceEventBus::Publish(EventBuildingUpgraded{.Building = mill, .Level = 3});
    EXPECT_EQ(Shown(), 1);
}

} // namespace
} // namespace Testing
