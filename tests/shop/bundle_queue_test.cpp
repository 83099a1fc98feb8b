/*
 * Runs shop bundles through a started game, from opening to being skipped, bought or marked as
 * shown, and checks the waiting bundles, the popup window and the shop along the way. A test puts
 * an entry in the catalogue and a matching record in the player's progress, then announces the
 * pair by an event. The bundle view service holds the bundle back while it is locked or the start
 * has not come, and later hands it to the window in a map of collections. The tests set the lock
 * before they open anything, because it decides whether a bundle waits or goes straight on screen.
 * A second fixture repeats the path with bundles that the catalogue itself defines.
 */
#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/new_bundles_window.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/window/shop_window.h"
#include "state/balance/economy_utils.h"
#include "state/statistics/game_statistic_service.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/localization_utils.h"
#include "world/buildings/buildings_system.h"

namespace Testing {
namespace {

// Builds an active entry with a price and a reward, so that it can be put on sale without the real
// catalogue. An empty group or a negative priority leaves its condition out altogether, while
// priority 0 is written as a condition.
Shared<IapEconomyData> Entry(const std::string& id, BundleType type, const std::string& group = "",
                             int priority = -1) {
    auto entry = Make<IapEconomyData>();
    entry->StoreId = id;
    entry->IsActive = true;
    entry->BundleType = type;
    entry->Price = 1.99f;
    entry->Reward->HardCurrency->SetAmount(100);
    if (!group.empty()) entry->OpenConditions.Add({OpenConditionType::BundleGroupViewId, group});
    if (priority >= 0)
        entry->OpenConditions.Add({OpenConditionType::BundleGroupPriority, ToText(priority)});
    return entry;
}

// A bundle of the catalogue, an hour into its day.
BundleCollection Sample(const std::string& id = "starter_bundle") {
    const auto entry = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.FirstOrDefault(
        [&](const Shared<IapEconomyData>& each) { return each->StoreId == id; });
    // A collection is a list of pairs, and this one holds a single pair. The start lies 3600
    // seconds back, so the bundle is already due.
    return {{entry, Make<ActiveIapModel>(id, DateTimeUtils::GetCurrentTime() - 3600, false)}};
}

// Wraps one catalogue bundle as the window's argument. The store id serves as the key of the
// collection too, as it does for a bundle without a group.
NewBundleArgs Showing(const std::string& id) {
    const auto map = Make<BundleCollectionMap>();
    map->Set(id, Sample(id));
    return NewBundleArgs{.Data = map};
}

// The samples pass their arguments as lambdas, so the catalogue is searched when a sample is
// opened and not during static initialisation, before a game has started.
const WindowSample NewBundles(PopupType::NewBundlesWindow,
                              [] { return Showing("starter_bundle"); });
// The views with a skip button of their own.
const WindowSample OneTimeBundle(PopupType::NewBundlesWindow, "OneTime",
                                 [] { return Showing("helping_hand_bundle"); });
const WindowSample PushedBundle(PopupType::NewBundlesWindow, "Popup",
                                [] { return Showing("anglers_bundle"); });

// Starts a game for each test and gives short ways to the service, the window and the ids on
// screen. The helpers look things up anew on each call, so they can also be used after a restart
// or after the window was closed and opened again.
class BundleQueueTest : public GameTest {
protected:
    void SetUp() override {
        // Bundles are sold through the store, which shows their prices.
        Settings.StoreTestMode = true;
        // Comes after the setting, so that the game already starts in the store's test mode.
        StartGame();
    }

    static BundleViewService& Service() { return *Get::Service<BundleViewService>(); }
    static Handle<NewBundlesWindow> Window() {
        return PopupManager::Instance()->GetPopupByType<NewBundlesWindow>(
            PopupType::NewBundlesWindow);
    }

    // Opens a bundle that started `age` seconds ago, as the bundle availability would.
    static Shared<ActiveIapModel> Open(const Shared<IapEconomyData>& entry, int age = 10) {
        // The catalogue entry and the progress record are in place before the event goes out, so a
        // subscriber that looks either of them up finds it. A negative age puts the start in the
        // future: -30 gives a bundle that starts in 30 seconds.
        EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.Add(entry);
        const auto record =
            Make<ActiveIapModel>(entry->StoreId, DateTimeUtils::GetCurrentTime() - age, false);
        GameState::Progress().ActiveIapsModel.Add(record);
        ServiceEventBus::Publish(EventAddedNewBundles{.BundleModels = {{entry, record}}});
        return record;
    }

    // Lists the keys in the map's own order, so a comparison checks the order as well as the
    // content.
    static List<std::string> Keys(const BundleCollectionMap& map) {
        return map.Entries().Select([](const auto& entry) { return entry.Key; });
    }
    // Gives the store ids of the collection on show, or an empty list if the window has none. The
    // window has to be open, because its handle is used at once.
    static List<std::string> OnScreen() {
        const auto& shown = Window()->Shown();
        return shown ? shown->Select(
                           [](const BundlePair& pair) { return pair.Model->StoreId.value_or(""); })
                     : List<std::string>();
    }
};

} // namespace

// The map reuses vacated places, the latest first, and grows only when none is left. Here a, b, c
// fill places 0, 1, 2, and the removals free 0 and then 2. So d takes 2, e takes 0, and f is
// appended as 3, which reads e, b, d, f.
TEST(BundleCollectionMapTest, ANewKeyTakesThePlaceVacatedLast) {
    BundleCollectionMap map;
    for (const char* key : {"a", "b", "c"}) map.Set(key, {});
    map.Remove("a");
    map.Remove("c");
    map.Set("d", {});
    map.Set("e", {});
    map.Set("f", {});
    EXPECT_EQ(map.Entries().Select([](const auto& e) { return e.Key; }),
              (List<std::string>{"e", "b", "d", "f"}));
    // Clearing drops the keys together with their places, so the next key is the first entry
    // again.
    map.Clear();
    map.Set("g", {});
    EXPECT_EQ(map.First()->Key, "g");
}

TEST_F(BundleQueueTest, ADueBundleWaitsForTheReleaseAndForItsStart) {
    // With the lock on, a bundle that started ten seconds ago is due and still has to stay among
    // the delayed ones.
    Service().IsShowLocked = true;
    Open(Entry("dawn_pack", BundleType::TimeLimited));
    RunFor(1);
    EXPECT_TRUE(GameState::Session().BundleDelayArray.Contains("dawn_pack"));
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));

    // The event lifts the lock in place of setting the field, and the delayed bundle then reaches
    // the window without being opened again.
    ViewEventBus::Publish(EventUnlockBundleViewService{});
    RunFor(1);
    EXPECT_FALSE(GameState::Session().BundleDelayArray.Contains("dawn_pack"));
    ASSERT_TRUE(GameState::IsShown(PopupType::NewBundlesWindow));
    EXPECT_EQ(OnScreen(), List<std::string>{"dawn_pack"});

    // One that starts exactly now waits for the next second.
    const auto later = Entry("noon_pack", BundleType::OneTime);
    // The entry and its record are set up by hand, because Open would also announce them. The
    // bundle gets into the delayed ones through the call below alone.
    EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.Add(later);
    const auto record = Make<ActiveIapModel>("noon_pack", DateTimeUtils::GetCurrentTime(), false);
    // No time is run between the two calls, since a second's progress would make the bundle due.
    // With start and present equal, the update must leave it waiting.
    Service().AddDelayPopupOpeningTime(*record);
    Service().UpdateDelayArray();
    EXPECT_TRUE(GameState::Session().BundleDelayArray.Contains("noon_pack"));
}

TEST_F(BundleQueueTest, ADelayedBundleJoinsTheShopAndTheHudWhenItsStartComes) {
    // Looks through the bundles published to the view variables, which hold entries as keys, and
    // compares by store id.
    const auto listed = [](const char* id) {
        return Get::ViewVars().Bundles.Value()->Keys().Any(
            [&](const Shared<IapEconomyData>& entry) { return entry->StoreId == id; });
    };
    // The lock is off, so that the start time alone can hold these two bundles back.
    Service().IsShowLocked = false;
    Open(Entry("late_pack", BundleType::TimeLimited), -30);
    Open(Entry("quiet_pack", BundleType::TimeLimitedNoForced), -30);
    RunFor(1);
    EXPECT_FALSE(listed("late_pack"));
    EXPECT_FALSE(listed("quiet_pack"));

    // The starts are 30 seconds ahead and about one second has run, so 31 more put them clearly in
    // the past. The short run after it gives the service time to notice.
    Pass(TimeSpan::FromSeconds(31));
    RunFor(1);
    EXPECT_TRUE(listed("late_pack"));
    EXPECT_TRUE(listed("quiet_pack")) << "a bundle without a popup of its own too";
}

TEST_F(BundleQueueTest, GroupedBundlesFormOneCollectionInTheOrderOfTheirPriority) {
    // The lock keeps the window from taking the first bundle before the second has joined its
    // group.
    Service().IsShowLocked = true;
    // The bundle with the larger number is opened first, so the expected order can come from the
    // priorities and not from the order of opening. Lower numbers come first: 1, then 2.
    Open(Entry("duo_second", BundleType::TimeLimited, "duo", 2));
    Open(Entry("duo_first", BundleType::TimeLimited, "duo", 1));
    const auto combined = Service().GetCombinedArray();
    ASSERT_TRUE(combined);
    // Both bundles share one key, the group's id, and so they would be shown together as one
    // collection.
    EXPECT_EQ(Keys(*combined), List<std::string>{"duo"});
    EXPECT_EQ(combined->Find("duo")->Select(
                  [](const BundlePair& p) { return p.Model->StoreId.value_or(""); }),
              (List<std::string>{"duo_first", "duo_second"}));

    // Without a view of its own the group takes the double default.
    const Handle<Node> view = Service().CreateBundleContainer("duo", 2);
    // The container made for two bundles has two children.
    EXPECT_EQ(view->Children().Count(), 2);
    EXPECT_FALSE(Service().CreateBundleContainer("", 1));
}

TEST_F(BundleQueueTest, APopupBundleIsShownAtOnceAndLeavesTheQueue) {
    Service().IsShowLocked = false;
    Open(Entry("flash_pack", BundleType::PopupBundle));
    // Two steps are enough here, where the tests of timed bundles run a whole second: this kind
    // does not wait for the service's next round.
    Step(2);
    EXPECT_TRUE(GameState::IsShown(PopupType::NewBundlesWindow));
    EXPECT_FALSE(Service().Queue()->Contains("flash_pack"));
    EXPECT_EQ(OnScreen(), List<std::string>{"flash_pack"});
}

// The window first opened by a forced bundle holds a map of its own; what it takes from the
// service's queue leaves that queue, so that it does not come back.
TEST_F(BundleQueueTest, BundlesMergedIntoTheWindowLeaveTheQueueAndComeNoMore) {
    Service().IsShowLocked = false;
    List<std::string> shown;
    // Records the bundles in the order in which they are announced as shown, so that one shown
    // twice would appear twice in the list.
    ViewEventBus::Subscribe<EventBundleShowed>({this, [&](const EventBundleShowed& e) {
                                                    shown.Add(e.BundleModel->StoreId.value_or(""));
                                                }});
    Open(Entry("flash_pack", BundleType::PopupBundle));
    Step(2);
    ASSERT_EQ(OnScreen(), List<std::string>{"flash_pack"});
    // Opened while flash_pack is still on screen. The newcomer takes over the open window, and the
    // queue must be empty afterwards, or the same bundle would be shown again later.
    Open(Entry("dusk_pack", BundleType::TimeLimited));
    RunFor(1);
    ASSERT_EQ(OnScreen(), List<std::string>{"dusk_pack"});
    EXPECT_TRUE(Service().Queue()->IsEmpty());

    // Closes the window without a skip, so neither of the earlier bundles is dealt with by the
    // player. The next bundle must still come up alone.
    PopupManager::Instance()->HidePopupByType(PopupType::NewBundlesWindow);
    RunFor(1);
    Open(Entry("dawn_pack", BundleType::TimeLimited));
    RunFor(1);
    ASSERT_EQ(OnScreen(), List<std::string>{"dawn_pack"});
    // Skipping the last collection closes the window. If dusk_pack had stayed behind in a queue,
    // the window would move on to it here.
    Window()->OnSkipButtonPressed();
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
    EXPECT_EQ(shown, (List<std::string>{"flash_pack", "dusk_pack", "dawn_pack"}));
}

TEST_F(BundleQueueTest, SkippingOneTimeBundlesAsksFirstAndBuyingMovesOn) {
    Service().IsShowLocked = false;
    // Collects the store ids of skipped bundles through the view bus. It subscribes in its
    // constructor and therefore has to exist before the first skip.
    struct Skips : EventSubscriber {
        Skips() {
            SubscribeOnView<EventBundleSkiped>([this](const EventBundleSkiped& e) {
                Skipped.Add(e.BundleModel->StoreId.value_or(""));
            });
        }
        List<std::string> Skipped;
    } skips;

    Open(Entry("once_pack", BundleType::OneTime));
    RunFor(1);
    ASSERT_EQ(OnScreen(), List<std::string>{"once_pack"});

    // For a one-time bundle the button opens a question and skips nothing yet. Cancelling returns
    // to the same bundle, and no skip is announced.
    Window()->OnSkipButtonPressed();
    RunFor(1);
    ASSERT_TRUE(GameState::IsShown(PopupType::OneTimeBundleConfirmWindow));
    Play("tap Cancel \n wait 1");
    EXPECT_EQ(OnScreen(), List<std::string>{"once_pack"});
    EXPECT_TRUE(skips.Skipped.IsEmpty());

    // The button has to be pressed again, because the cancelled question is gone. This time the
    // confirmation announces the skip.
    Window()->OnSkipButtonPressed();
    RunFor(1);
    Play("tap Confirm \n wait 1");
    EXPECT_EQ(skips.Skipped, List<std::string>{"once_pack"});

    // Another kind is skipped without a question. (A bundle that comes due while another is on
    // screen takes its place at once, so this one opens only now.)
    Open(Entry("timed_pack", BundleType::TimeLimited));
    RunFor(1);
    ASSERT_EQ(OnScreen(), List<std::string>{"timed_pack"});
    // A time-limited bundle is skipped by this press itself, so its id is in the list without a
    // tap in between, and the window closes because nothing follows.
    Window()->OnSkipButtonPressed();
    RunFor(1);
    EXPECT_EQ(skips.Skipped, (List<std::string>{"once_pack", "timed_pack"}));
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
}

TEST_F(BundleQueueTest, ABundleBoughtFromTheWindowMovesItOnAndTheLastClosesIt) {
    Service().IsShowLocked = false;
    const auto record = Open(Entry("gift_pack", BundleType::TimeLimited));
    RunFor(1);
    ASSERT_EQ(OnScreen(), List<std::string>{"gift_pack"});
    // The purchase is reported directly on the bus, as finished, so no store is involved. The
    // window matches the product id with the bundle on screen and, having no other collection,
    // closes.
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "gift_pack"});
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
}

// A language switch writes the bundle on screen again and leaves it there; bought then, it moves
// the window on by one collection.
TEST_F(BundleQueueTest, ALanguageSwitchKeepsTheBundleOnScreenAndABuyMovesOnOnce) {
    // Three collections under keys of their own, in the order in which the window is to walk them.
    const auto map = Make<BundleCollectionMap>();
    for (const char* id : {"starter_bundle", "helping_hand_bundle", "anglers_bundle"})
        map->Set(id, Sample(id));
    // The window gets the map directly and not through the service, so the walk depends on this
    // map alone.
    PopupManager::Instance()->ShowPopup(PopupType::NewBundlesWindow,
                                        PopupArgument(NewBundleArgs{.Data = map}));
    RunFor(1);
    ASSERT_EQ(OnScreen(), List<std::string>{"starter_bundle"});

    // Two switches in a row, each with time for the texts to be written again. If a rewrite
    // counted as a new showing, leftovers of it would add up here.
    for (const LanguageCode language : {LanguageCode::RU, LanguageCode::DE}) {
        Get::LocalizationUtils().SetLanguage(language);
        RunFor(0.5f);
    }
    EXPECT_EQ(OnScreen(), List<std::string>{"starter_bundle"});
    // One purchase is one step: from the first collection to the second. Reacting once per rewrite
    // would run past helping_hand_bundle.
    ServiceEventBus::Publish(EventIapItemPurchased{.ProductId = "starter_bundle"});
    RunFor(1);
    ASSERT_TRUE(GameState::IsShown(PopupType::NewBundlesWindow));
    EXPECT_EQ(OnScreen(), List<std::string>{"helping_hand_bundle"});
}

// The offer pops up by itself, often just as the player taps at what was there before; the
// windows that the player opens take taps as soon as a double tap's interval has passed.
TEST_F(BundleQueueTest, AnOfferThatPopsUpByItselfIgnoresTapsForAMoment) {
    Service().IsShowLocked = false;
    List<std::string> requested;
    // A request to buy shows that a tap reached the button, so an ignored tap leaves this list
    // empty.
    ViewEventBus::Subscribe<EventRequestPurchaseIapItem>(
        {this, [&](const EventRequestPurchaseIapItem& e) { requested.Add(e.ItemId); }});
    Open(Entry("gift_pack", BundleType::TimeLimited));
    // Waits for the window itself and not for a fixed time, since the delays below count from its
    // appearance.
    ASSERT_TRUE(RunUntil([] { return GameState::IsShown(PopupType::NewBundlesWindow); }));
    // The tap after 0.3 seconds falls into the guarded moment: it neither buys nor closes
    // anything. The same tap another 0.3 seconds later gets through.
    Play("wait 0.3 \n tap NewBundlesWindow/First/Buy");
    EXPECT_TRUE(requested.IsEmpty());
    EXPECT_TRUE(GameState::IsShown(PopupType::NewBundlesWindow));
    Play("wait 0.3 \n tap NewBundlesWindow/First/Buy");
    EXPECT_EQ(requested, List<std::string>{"gift_pack"});

    PopupManager::Instance()->HidePopupByType(PopupType::NewBundlesWindow);
    // The second's wait lets the offer go away before the button behind it is tapped. The window
    // opened by that tap has the shorter guard.
    Play("wait 1 \n tap ManagementButton");
    ASSERT_TRUE(GameState::IsShown(PopupType::ManagementWindow));
    RunFor(TapGuard::DoubleTapSeconds);
    EXPECT_TRUE(GameState::TakesTaps(PopupType::ManagementWindow));
}

TEST_F(BundleQueueTest, ACollectionForAnotherEventClosesTheWindowAndMarksTheRestShown) {
    // Both bundles are opened under the lock, so they are waiting together when the showing
    // starts. The first one belongs to another event's location.
    Service().IsShowLocked = true;
    auto elsewhere = Entry("brew_pack", BundleType::TimeLimited);
    elsewhere->LocationType = LocationType::BreweryEvent;
    const auto first = Open(elsewhere);
    const auto second = Open(Entry("home_pack", BundleType::TimeLimited));
    Service().IsShowLocked = false;
    Service().ShowBundles();
    RunFor(1);
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
    // Both records count as shown although the window did not stay open, including that of
    // home_pack, which has no foreign location.
    EXPECT_TRUE(first->IsShowed);
    EXPECT_TRUE(second->IsShowed);
}

} // namespace Testing

namespace Testing {
namespace {

// The catalogue's own one-time and pushed bundles, in the views that their store ids are given.
class CatalogueBundlesTest : public BundleQueueTest {
protected:
    // Takes a screenshot only if the environment variable names a folder; otherwise it does
    // nothing, and the test runs the same checks. With the folder out, the name Shop gives
    // out/Shop.png.
    void Shoot(const char* name) {
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/{1}.png", shots, name));
    }
    // Finds the bundle's view below the window's node. The view is replaced as the window moves
    // on, so it is fetched again for each use.
    static Handle<BundleViewContainer> OnScreenView() {
        return Window()->GetNode().GetComponentBelow<BundleViewContainer>();
    }
};

// A player who keeps coming back to the second chapter is offered a helping hand, once.
TEST_F(CatalogueBundlesTest, AStuckPlayerIsOfferedTheOneTimeBundleOnceAndItsOwnSkipAsksFirst) {
    const auto book = [] {
        return GameState::Progress().Locations.GetOr("Location0")->QuestBookModel;
    };
    book()->LastCompletedQuestBook = "L0_b1";
    book()->ActiveQuestBook = "L0_b2";
    book()->IsStartStoryWatched = true;
    const auto sessions = [] {
        return Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->SessionCount;
    };
    // Three times back, nothing yet; the fourth time, the offer.
    book()->QuestBookStartSessionNumber = sessions() - 2;
    // Each restart adds a session. If the count is 10, the chapter's start is set to 8: this
    // restart makes it 11, three sessions on and too early, and the next makes it 12, four on,
    // which brings the offer.
    Restart();
    RunFor(3);
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
    Restart();
    Play("until-window NewBundlesWindow");
    ASSERT_EQ(OnScreen(), List<std::string>{"helping_hand_bundle"});
    // The store id selects a view of its own type, not the default one for a single bundle.
    EXPECT_TRUE(OnScreenView().As<OneTimeBundleViewContainer>());
    // The view's own skip stands in for the window's, after the same moment's delay.
    const Handle<Node> ownSkip = OnScreenView()->GetNode().Find("Skip");
    EXPECT_FALSE(ownSkip->IsActiveSelf());
    Play("wait 1.2");
    EXPECT_TRUE(ownSkip->IsActiveSelf());
    // The window's own button stays hidden, so that the player has one skip in view and not two.
    EXPECT_FALSE(Window()->GetNode().Find("Content")->Find("Skip")->IsActiveInHierarchy());
    Shoot("NewBundlesWindow_OneTime");
    EXPECT_EQ(OnScreenView()->GetNode().Find("Skip")->GetComponentBelow<Text>()->PlainText(),
              "No, thanks");

    // Both skips use the view's own button, so this also shows that it leads to the same question
    // as the window's.
    Play("tap Holder/Skip \n until-window OneTimeBundleConfirmWindow \n tap Cancel \n wait 1");
    EXPECT_EQ(OnScreen(), List<std::string>{"helping_hand_bundle"});
    Play("tap Holder/Skip \n until-window OneTimeBundleConfirmWindow \n tap Confirm \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
    // The refusal is noted in the installation's data. The chapter is still unfinished after the
    // next restart, so this note is what keeps the offer from coming back.
    EXPECT_TRUE(GameState::Installation().BundleExpiredData.Contains("helping_hand_bundle"));

    Restart();
    RunFor(3);
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
}

TEST_F(CatalogueBundlesTest,
       OpeningThePierPushesTheAnglersBundleAtOnceAndTheShopKeepsItWithoutASkip) {
    Service().IsShowLocked = false;
    // Buying the building is the trigger; the test opens no bundle itself. The catalogue's
    // conditions must do that.
    Get::Service<BuildingsSystem>()->BuyBuilding("Fishing");
    RunFor(1.5f);
    ASSERT_TRUE(GameState::IsShown(PopupType::NewBundlesWindow));
    ASSERT_EQ(OnScreen(), List<std::string>{"anglers_bundle"});
    EXPECT_TRUE(OnScreenView().As<PopupBundleViewContainer>());
    Play("wait 1.2");
    Shoot("NewBundlesWindow_Popup");
    // Passing a pushed bundle by asks nothing.
    Play("tap Holder/Skip \n wait 1");
    EXPECT_FALSE(GameState::IsShown(PopupType::NewBundlesWindow));
    EXPECT_FALSE(GameState::IsShown(PopupType::OneTimeBundleConfirmWindow));

    // It stays on sale in the shop for its day, where there is nothing to skip.
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "Test"});
    RunFor(1);
    const auto shop = PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    const auto views = shop->GetNode().GetComponentsBelow<PopupBundleViewContainer>();
    // The count is asserted before the first view is used, since an empty list has no element to
    // read.
    ASSERT_EQ(views.Count(), 1);
    // The tap brings the bundles into the picture and is needed for the screenshot alone.
    if (std::getenv("HARTHOLD_SHOTS")) Play("tap MenuBundles \n wait 1");
    Shoot("ShopWindow_AnglersBundle");
    EXPECT_EQ(views[0]->Data()[0].Entry->StoreId, "anglers_bundle");
    // The same kind of view showed its skip in the popup window; in the shop it has to hide it.
    EXPECT_FALSE(views[0]->GetNode().Find("Skip")->IsActiveSelf());
    // It closes after a day, and says so as the other bundles on a clock do.
    const Handle<Node> timer = views[0]->GetNode().Find("First/Timer");
    ASSERT_TRUE(timer && timer->IsActiveInHierarchy());
    // A few seconds of the day have gone by, so 24 hours have become 23h 59m. The two parts are
    // joined by a no-break space.
    EXPECT_EQ(timer->GetComponent<Text>()->GetText(), "<sprite=4> 23h\u00a059m");
}

} // namespace
} // namespace Testing
