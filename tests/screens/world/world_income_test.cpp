/*
 * Publishes requests for income shown in the world and checks the text, the place and the time
 * after which it disappears. Elapsed time adds up over the RunFor calls of a test, so their order
 * and lengths decide what is still visible.
 */
#include "core/pools/common_local_pool.h"
#include "presentation/props/fishing_places.h"
#include "screens/model/screen_events.h"
#include "screens/screen_test.h"
#include "screens/widgets/info_line_widget.h"

namespace Testing {
namespace {

using testing::ElementsAre;

class WorldIncomeTest : public ScreenTest {
protected:
    WorldIncomeTest() { StartGame(); }
};

TEST_F(WorldIncomeTest, AnIncomeStandsAtItsPlaceForItsDuration) {
    const Vec3 place{3, 0, 4};
    ViewEventBus::Publish(
        EventRequestIncomeWorldAnimation{.Position = place, .Amount = 12.34f, .Duration = 3});
    // Without a duration this one is gone by 2 seconds, while the first lasts until 3. An amount
    // below one leaves only the plus sign, as whole numbers are shown.
    ViewEventBus::Publish(EventRequestIncomeWorldAnimation{.Amount = 0.02f});
    RunFor(0.5f);
    EXPECT_THAT(TextsIn(WorldWidgets()), ElementsAre("+12", "+"));
    EXPECT_LT(
        Distance(WorldWidgets()->GetComponentBelow<InfoLineWidget>()->GetNode().Position(), place),
        0.001f);
    RunFor(1.5f);
    EXPECT_THAT(TextsIn(WorldWidgets()), ElementsAre("+12"));
    RunFor(1.5f);
    EXPECT_TRUE(TextsIn(WorldWidgets()).IsEmpty());
}

TEST_F(WorldIncomeTest, ACollectibleCatchStaysHalfASecondLonger) {
    const Handle<Node> pool = &CommonLocalPool::Instance()->GetNode();
    ViewEventBus::Publish(EventRequestFishCatchIncomeWorldAnimation{.Amount = 4});
    ViewEventBus::Publish(EventRequestFishCatchIncomeWorldAnimation{
        .Amount = 9, .CollectibleId = "Pike", .RarityType = RarityType::Epic});
    // At 1.25 seconds the plain catch has ended and the collectible is the only one found. By 1.75
    // it is inactive too.
    RunFor(1.25f);
    const auto catches = pool->GetComponentsBelow<FishCatchEffect>();
    ASSERT_EQ(catches.Count(), 1);
    EXPECT_THAT(TextsIn(&catches[0]->GetNode()), ElementsAre("+9"));
    EXPECT_TRUE(catches[0]->GetNode().Find("Epic")->IsActiveSelf());
    RunFor(0.5f);
    EXPECT_FALSE(catches[0]->IsActiveAndEnabled());
}

} // namespace
} // namespace Testing
