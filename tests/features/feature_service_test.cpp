/*
 * Pins down how the gate combines the status set by progress with the one set through the Cdn
 * call, and how it notifies subscribers. The tests set a status by either way and then ask whether
 * the feature is enabled.
 */
#include "features/gating/feature_service.h"

#include "support/game_state.h"

namespace Testing {
namespace {

class FeatureGateTest : public GameTest {
protected:
    using enum FeatureStatusType;

    void SetUp() override { StartGame(); }
    static FeatureService& Gate() { return *Get::Service<FeatureService>(); }
};

} // namespace

TEST_F(FeatureGateTest, ProgressOpensOnlyFeaturesThatAreLockedByIt) {
    // Progress has no say over Pets, so this unlock leaves it closed.
    Gate().SetFeatureStatusByProgress(FeatureType::Pets, Unlocked);
    EXPECT_FALSE(Gate().IsFeatureEnable(FeatureType::Pets));

    Gate().SetFeatureStatusByProgress(FeatureType::IncomeBoost, Unlocked);
    // Locked and OnMaintenance override the unlock made by progress, while LockedByProgress defers
    // to it and so gives true here.
    const Map<FeatureStatusType, bool> cases{
        {Locked, false}, {OnMaintenance, false}, {Unlocked, true}, {LockedByProgress, true}};
    for (const auto& [status, isEnabled] : cases) {
        Gate().SetFeatureStatusByCdn({{{FeatureType::IncomeBoost, status}}});
        EXPECT_EQ(Gate().IsFeatureEnable(FeatureType::IncomeBoost), isEnabled) << NameOf(status);
    }

    // Loading an empty progress takes back the unlock made above.
    Get::Service<ProgressStorageService>()->PublishProgressLoaded({});
    Step(2);
    EXPECT_FALSE(Gate().IsFeatureEnable(FeatureType::IncomeBoost));
}

TEST_F(FeatureGateTest, ListenersHearEveryChangeOnceForEachSubscriber) {
    constexpr auto feature = FeatureType::IncomeBoost;
    List<bool> heard;
    // The listener asks the gate instead of using the status it is handed, so the list holds what
    // the gate answers during the call.
    const Action<FeatureStatusType> listener{this,
                                             [&] { heard.Add(Gate().IsFeatureEnable(feature)); }};
    const Action<FeatureStatusType> other{this, [] {}};

    Gate().SubscribeOnFeature(feature, listener);
    Gate().SetFeatureStatusByProgress(feature, Unlocked);
    Gate().SetFeatureStatusByProgress(feature, Unlocked);
    // Unlocked is set twice but true is heard once: a repeated status is no change. The exchange
    // empties the list for the next check.
    EXPECT_EQ(std::exchange(heard, {}), (List{false, false, true}));

    Gate().SubscribeOnFeature(feature, other);
    Gate().SetFeatureStatusByProgress(feature, Locked);
    // Two subscribers make the one change to Locked sound twice, hence two times false at the end.
    EXPECT_EQ(std::exchange(heard, {}), (List{true, false, false}));

    Gate().UnSubscribeOnFeature(feature, other);
    Gate().SetFeatureStatusByProgress(feature, Unlocked);
    Gate().UnSubscribeOnFeature(feature, listener);
    Gate().SetFeatureStatusByProgress(feature, Locked);
    EXPECT_EQ(heard, List{true});
}

} // namespace Testing
