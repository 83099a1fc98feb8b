/*
 * Follows a subscription's status from ServiceEventBus to the places that show it: the guards in
 * the world, the shop's membership bundle and the manager whose ads it removes. The tests publish
 * a status, or open the shop through ViewEventBus, and then read active flags and texts from the
 * nodes. The shop's handle comes from PopupManager, so OpenShop has to publish its event before it
 * asks for the window.
 */
#include "core/events/buses.h"
#include "engine/scene/world.h"
#include "engine/stage/animator.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/model/subscription_view_origin.h"
#include "shop/subscription/subscription_views.h"
#include "shop/widgets/shop_manager_view.h"
#include "shop/window/shop_window.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "support/game_state.h"

namespace Testing {
namespace {

class SubscriptionViewsTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Both states carry the same product and an end date seven days ahead, so isActive alone tells
    // a running subscription from an ended one.
    static void Report(bool isActive) {
        ServiceEventBus::Publish(Shop::View::EventSubscriptionStatusUpdate{
            .SubscriptionIapData = {"guild_membership", DateTime::UtcNow().AddDays(7), isActive}});
    }
    static Handle<ShopWindow> OpenShop() {
        ViewEventBus::Publish(EventOpenShop{.OpensFrom = "Test"});
        return PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    }
    static Handle<SubscriptionShopBundleBar> Bar(const Handle<ShopWindow>& shop) {
        return shop->GetNode().GetComponentBelow<SubscriptionShopBundleBar>(Inactive::Include);
    }
    static std::string TextOf(const Component& view, const std::string& path) {
        return view.GetNode().Find(path)->GetComponent<Text>()->GetText();
    }
    // Returns the child named Root, not the view's own node, as Root is what gets switched on and
    // off.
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
    // The moment of the look is not fixed, so the state is polled after each frame; the loop gives
    // up after 16 * 30 = 480 frames.
    for (int frame = 0; frame < 16 * 30 && !hasLooked; frame++) {
        Step();
        hasLooked = guard->StateName() == "LookAround";
    }
    EXPECT_TRUE(hasLooked);

    // No frame runs between the report and the check, so the view has to hide the guards while it
    // handles the event.
    Report(false);
    EXPECT_FALSE(Guards()->IsActiveSelf());
}

TEST_F(SubscriptionViewsTest, TheShopOffersTheMembershipWithItsBonusesAndMarksItWhileItRuns) {
    // A cashback of a quarter more, as the balance may set it.
    const auto economy = EconomyUtils::GetEconomy<SubscriptionsEconomy>();
    // Changed before the shop opens, so that the bundle's text is made from the new value: the
    // bonus is a factor, and 1.25 - 1 = 0.25 reads as 25% more.
    for (const auto& bonus : economy->SubscriptionData.First()->SubscriptionBonuses)
        if (bonus->SubscriptionBonusType == SubscriptionBonusType::PiggyCashback)
            bonus->Value = 1.25f;
    // The manager who takes the ads away is on offer.
    GameState::Progress().ActiveIapsModel.Add(Make<ActiveIapModel>("manager_ads_off", 0, false));
    Handle<ShopWindow> shop = OpenShop();
    RunFor(1);
    ASSERT_EQ(Bar(shop)->ContainerCount(), 1);
    auto view = Bar(shop)->Containers[0].As<SubscriptionBundleViewContainer>();
    ASSERT_TRUE(view);
    EXPECT_EQ(TextOf(*view, "Piggy"), "25% more coins from the piggy bank");
    EXPECT_EQ(TextOf(*view, "Daily"), "20 gems a day") << "twice the daily bonus of 10";
    EXPECT_TRUE(view->BundleParams[0].PurchaseButton->GetNode().IsActiveSelf());
    EXPECT_FALSE(view->GetNode().Find("Subscribed")->IsActiveSelf());

    // The same bundle again goes into the view that shows it.
    Bar(shop)->AddBundle(view->BundleParams[0].Data);
    EXPECT_EQ(Bar(shop)->ContainerCount(), 1);

    // The AdsOff manager says that the membership grants him.
    const auto adsOff = shop->GetNode()
                            .GetComponentsBelow<ShopManagerView>(Inactive::Include)
                            .FirstOrDefault([](const auto& each) {
                                return each->Type == ManagerOfferType::AdsOff;
                            });
    EXPECT_EQ(TextOf(*adsOff, "Texts/Detail"), "Every video reward, without the video");

    Report(true);
    RunFor(1);
    // Window and container are fetched again, so the checks hold even if the report rebuilt the
    // bar. The adsOff handle is kept from before: that same view has to change its text.
    shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    view = Bar(shop)->Containers[0].As<SubscriptionBundleViewContainer>();
    EXPECT_TRUE(view->IsSubscribed());
    EXPECT_FALSE(view->BundleParams[0].PurchaseButton->GetNode().IsActiveSelf());
    EXPECT_TRUE(view->GetNode().Find("Subscribed")->IsActiveSelf());
    EXPECT_TRUE(view->GetNode().Find("Guards")->IsActiveSelf()) << "the running one's lines";
    EXPECT_EQ(TextOf(*adsOff, "Texts/Detail"), "Yours while your guild membership runs");

    // The confirm window has to be up when the click returns, as no frame runs before the check.
    view->GetNode().Find("Info")->GetComponent<Button>()->Clicked();
    EXPECT_TRUE(GameState::IsShown(PopupType::ConfirmWindow));
}

} // namespace Testing
