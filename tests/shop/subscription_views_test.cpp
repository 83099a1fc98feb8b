#include "engine/scene/world.h"
#include "engine/stage/animator.h"
#include "shop/model/subscription_view_origin.h"
#include "shop/subscription/subscription_views.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class SubscriptionViewsTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    static void Report(bool isActive) {
        ServiceEventBus::Publish(Shop::View::EventSubscriptionStatusUpdate{
            .SubscriptionIapData = {"guild_membership", DateTime::UtcNow().AddDays(7), isActive}});
    }
    static Handle<Node> Guards() {
        return World::Current().FindFirst<SubscriptionWorldObjectView>()->GetNode().Find("Root");
    }
};

} // namespace

TEST_F(SubscriptionViewsTest, TheGuardsStandAtTheGateWhileASubscriptionRunsAndLookAround) {
    EXPECT_FALSE(Guards()->IsActiveSelf());
    Report(true);
    ASSERT_TRUE(Guards()->IsActiveSelf());

    const Handle<Animator> guard = Guards()->Find("Left")->GetComponent<Animator>();
    bool hasLooked = false;
    for (int frame = 0; frame < 16 * 30 && !hasLooked; frame++) {
        Step();
        hasLooked = guard->StateName() == "LookAround";
    }
    EXPECT_TRUE(hasLooked);

    Report(false);
    EXPECT_FALSE(Guards()->IsActiveSelf());
}

} // namespace Testing
