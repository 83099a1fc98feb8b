/*
 * Checks how bundles look and behave once they are in a view: prices, rewards, countdowns,
 * purchases and closing. The first tests take a container from the pool, fill it with pairs of
 * entry and record, and read its nodes by path. The later ones open the shop and the merge shop
 * and follow a bar as bundles come and go. Game time is moved by hand, so a countdown has to be
 * stepped afterwards before its result is read.
 */
#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/text/time_span_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "merge/shop/merge_shop_windows.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/widgets/bundle_promotion.h"
#include "shop/window/shop_window.h"
#include "state/balance/economy_utils.h"
#include "state/model/rewards/reward_entities.h"
#include "state/progress/progress_surfing_service.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

// Builds a time-limited entry. The priority is written in each case, but without minutes there is
// no closing condition, and the slot then shows no countdown.
Shared<IapEconomyData> Bundle(const std::string& id, int priority,
                              const std::string& minutes = "") {
    auto entry = Make<IapEconomyData>();
    entry->StoreId = id;
    entry->IsActive = true;
    entry->BundleType = BundleType::TimeLimited;
    entry->Price = 4.99f;
    entry->Reward->HardCurrency->SetAmount(1500);
    // The 90 is a length of time in minutes: the slot test expects its label to read as the income
    // for that span.
    entry->Reward->SoftInHCurrency.Add(Make<SoftCurrencyInHRewardEntity>(1, 90));
    entry->OpenConditions.Add({OpenConditionType::BundleGroupPriority, ToText(priority)});
    if (!minutes.empty()) entry->CloseConditions.Add({CloseConditionType::Time, minutes});
    return entry;
}

class BundleViewsTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    // Asks the service for a container with the given number of slots and spawns a view from it
    // through the pool, so that a test can also give it back.
    static Handle<BundleViewContainer> View(int slots) {
        const Handle<Node> view =
            Get::Service<BundleViewService>()->CreateBundleContainer("probe", slots);
        return ObjectPoolExtensions::SpawnFrom<BundleViewContainer>(view, {});
    }
    // The start is in Unix seconds, the unit of GetCurrentTime, so tests can place it relative to
    // the present.
    static BundlePair Pair(const Shared<IapEconomyData>& entry, int start) {
        return {entry, Make<ActiveIapModel>(entry->StoreId, start, false)};
    }
    // The path starts at the view's root, for example First/Buy/Label, and has to lead to a node
    // with a text.
    static std::string TextOf(const Handle<BundleViewContainer>& view, const std::string& path) {
        return view->GetNode().Find(path)->GetComponent<Text>()->GetText();
    }
};

} // namespace

TEST_F(BundleViewsTest, ASlotShowsItsBundleAndBuysItThroughTheStore) {
    const auto view = View(1);
    view->SetData({Pair(Bundle("probe_pack", 0), DateTimeUtils::GetCurrentTime())});
    EXPECT_EQ(TextOf(view, "First/Buy/Label"), "$4.99");
    EXPECT_EQ(TextOf(view, "First/Gems/Label"), "1,500");
    // The time says what it is worth.
    EXPECT_EQ(TextOf(view, "First/Income/Label"),
              "Income for " +
                  TimeSpanUtils::TimeSpanToShortFormatLocalized(TimeSpan::FromMinutes(90), false));
    // Without a promotion in the catalogue, no ribbon; without a clock, no countdown.
    EXPECT_FALSE(view->GetNode().Find("First/Promotion")->IsActiveSelf());
    // The entry was built without minutes, so there is no end to count down to.
    EXPECT_FALSE(view->GetNode().Find("First/Timer")->IsActiveSelf());

    List<std::string> requested;
    ViewEventBus::Subscribe<EventRequestPurchaseIapItem>(
        {this, [&](const EventRequestPurchaseIapItem& e) { requested.Add(e.ItemId); }});
    // The click only sends a request with the store id over the view bus. The purchase itself is
    // up to whoever listens.
    view->BundleParams[0].PurchaseButton->Clicked();
    EXPECT_EQ(requested, List<std::string>{"probe_pack"});

    // Given back, it buys nothing more and says so once.
    int closed = 0;
    // Counts the notices of closing. The view is returned twice below, and the second return must
    // pass without a notice, or an owner would handle the same closing twice.
    view->OnDestroyed.Add(this, [&] { ++closed; });
    view->OnReturnToPool();
    view->OnReturnToPool();
    EXPECT_EQ(closed, 1);
}

TEST_F(BundleViewsTest, MoreBundlesThanSlotsFillNothing) {
    const auto view = View(2);
    const int now = DateTimeUtils::GetCurrentTime();
    // Three bundles for two slots. The view refuses the whole set and keeps its data empty; it
    // does not show the first two.
    view->SetData(
        {Pair(Bundle("a", 0), now), Pair(Bundle("b", 0), now), Pair(Bundle("c", 0), now)});
    EXPECT_TRUE(view->Data().IsEmpty());
}

TEST_F(BundleViewsTest, ATimedViewShowsTheHigherPriorityFirstAndClosesWhenTimeIsOver) {
    const auto view = View(2);
    const int now = DateTimeUtils::GetCurrentTime();
    // The walk goes by priority: the timed one ranks first, so its countdown starts.
    view->SetData({Pair(Bundle("plain", 5), now), Pair(Bundle("timed", 10, "30"), now)});
    EXPECT_TRUE(view->GetNode().Find("First")->IsActiveSelf());
    EXPECT_TRUE(view->GetNode().Find("Second")->IsActiveSelf());
    // The entry with the clock was given second and is looked for in the second slot, although its
    // priority number is the higher one.
    EXPECT_TRUE(view->GetNode().Find("Second/Timer")->IsActiveSelf());
    // Searching backwards from position 0 can match only there, so the result 0 means that the
    // text starts with the icon.
    EXPECT_EQ(TextOf(view, "Second/Timer").rfind("<sprite=4> ", 0), 0u);

    bool closed = false;
    view->OnDestroyed.Add(this, [&] { closed = true; });
    // After 29 of the 30 minutes the view must still be open. The next minute reaches the end, and
    // the following steps let the view notice it.
    Pass(TimeSpan::FromMinutes(29));
    Step(2);
    EXPECT_FALSE(closed);
    Pass(TimeSpan::FromMinutes(1));
    Step(2);
    EXPECT_TRUE(closed);
}

// The countdown makes its text only when that changes; it still shows every second, a bundle
// started again and every language at once.
TEST_F(BundleViewsTest, ATimedSlotsCountdownFollowsEachSecondAnotherStartAndAnotherLanguageAtOnce) {
    const auto view = View(1);
    int start = DateTimeUtils::GetCurrentTime();
    // Works out the expected text from the start and the clock, without asking the view. It
    // captures start by reference, so it follows the later change.
    const auto left = [&] {
        // Widened to 64 bits before the addition, so the sum is not computed in int.
        const DateTime end = DateTimeUtils::UnixTimeToDateTime(std::int64_t{start} + 30 * 60);
        return "<sprite=4> " + TimeSpanUtils::TimeSpanToHhMmLocalized(end - DateTime::UtcNow());
    };
    view->SetData({Pair(Bundle("timed", 10, "30"), start)});
    // Compares the label just before and just after one second. The check that the two differ
    // rules out a label and an expectation that both stand still.
    for (int second = 0; second < 3; ++second) {
        Step();
        const std::string before = TextOf(view, "First/Timer");
        EXPECT_EQ(before, left());
        Pass(TimeSpan::FromSeconds(1));
        Step();
        EXPECT_EQ(TextOf(view, "First/Timer"), left());
        EXPECT_NE(TextOf(view, "First/Timer"), before);
    }
    // Started again ten minutes later, the slot shows its new end at once.
    start += 10 * 60;
    // The end moves from start + 30 to start + 40 minutes on the old scale. No step is run before
    // the check, so setting the data must write the label itself.
    view->SetData({Pair(Bundle("timed", 10, "30"), start)});
    EXPECT_EQ(TextOf(view, "First/Timer"), left());
    // The remaining time may be the same after a switch, yet the words for it change. One step
    // must be enough to show them.
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Get::LocalizationUtils().SetLanguage(language);
        Step();
        EXPECT_EQ(TextOf(view, "First/Timer"), left()) << NameOf(language);
    }
}

TEST_F(BundleViewsTest, TheShopShowsAnOpenBundleUntilItIsBought) {
    Settings.StoreTestMode = true;
    // SetUp has already started the game, so it is restarted for the store's test mode to count
    // from the start.
    Restart();
    const std::string location = GameState::Progress().ActiveLocation.value_or("");
    // Emptied first, so that the bundle opened by the star is the only one the bar can hold.
    GameState::Progress().ActiveIapsModel.Clear();
    // The star is written to the progress before the event reports it, so that model and event
    // agree when the conditions are checked.
    Get::Service<ProgressSurfingService>()->GetOrCreateLocation(location)->Stars = 1;
    ServiceEventBus::Publish(EventLocationStarsChanged{.LocationId = location, .StarsAmount = 1});
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "Test"});
    RunFor(1);
    const auto shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    // Inactive bars are included, because a bar without bundles switches its node off and would
    // otherwise be missed.
    const auto bars = shop->GetNode().GetComponentsBelow<ShopBundleBar>(Inactive::Include);
    const auto timed = bars.FirstOrDefault(
        [](const Handle<ShopBundleBar>& bar) { return bar->Holds(BundleType::TimeLimited); });
    ASSERT_EQ(timed->ContainerCount(), 1);
    EXPECT_TRUE(timed->GetNode().IsActiveSelf());
    EXPECT_EQ(timed->Containers[0]->Data()[0].Entry->StoreId, "starter_bundle");

    // Clicks through to the store this time. Within the second the purchase is done, the container
    // is gone and the empty bar hides.
    timed->Containers[0]->BundleParams[0].PurchaseButton->Clicked();
    RunFor(1);
    EXPECT_EQ(timed->ContainerCount(), 0);
    EXPECT_FALSE(timed->GetNode().IsActiveSelf());
}

} // namespace Testing

namespace Testing {

TEST_F(BundleViewsTest, TheMergeShopShowsTheMergeEventsBundlesAndFollowsTheirChanges) {
    const auto shop = EconomyUtils::GetEconomy<ShopEconomy>();
    const auto entry = shop->IapsEconomy.FirstOrDefault(
        [](const Shared<IapEconomyData>& each) { return each->StoreId == "starter_bundle"; });
    // Changes the catalogue's shared entry in place, so the starter bundle now counts as one of
    // the merge event.
    entry->BundleType = BundleType::MergeEvent;
    // A reference to the live list, so that the changes here and further down reach the game's own
    // progress.
    auto& open = GameState::Progress().ActiveIapsModel;
    open.Clear();
    open.Add(Make<ActiveIapModel>("starter_bundle", DateTimeUtils::GetCurrentTime() - 1, true));

    PopupManager::Instance()->ShowPopup(PopupType::MergeShopWindow,
                                        Shared<EventGoalStateViewOrigin>());
    RunFor(0.5f);
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeShopWindow>(PopupType::MergeShopWindow);
    const auto bar = window->GetNode().GetComponentBelow<ShopBundleBar>(Inactive::Include);
    ASSERT_EQ(bar->ContainerCount(), 1);
    EXPECT_TRUE(bar->GetNode().IsActiveSelf());

    // Clearing the list tells nobody. The event makes the bar read it again, and as no time is run
    // before the checks, the bar must react during the publishing.
    open.Clear();
    ServiceEventBus::Publish(EventBundlesUpdated{});
    EXPECT_EQ(bar->ContainerCount(), 0);
    EXPECT_FALSE(bar->GetNode().IsActiveSelf());
}

} // namespace Testing
