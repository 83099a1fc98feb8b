/*
 * Checks when the shop's bundles open, close and expire, and how purchases are counted. Two tests
 * put made-up entries straight to IapConditionUtils. Most others place entries in the catalogue
 * with Offer and then set the service going through CheckAllBundles, a bus event or the passing of
 * time. The outcome is read from the log Said, from the active records in the progress and from
 * the installation data, in memory or on disk. Offer has to come before the triggers, because it
 * makes the service read the catalogue again and then empties the log.
 */
#include "cards/model/card_events.h"
#include "core/events/buses.h"
#include "core/storage/utils.h"
#include "shop/bundles/iap_available_service.h"
#include "shop/bundles/iap_condition_utils.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/serialization/save_file.h"
#include "support/game_state.h"
#include "ui/calendar/date_time_utils.h"
#include "world/model/events/location_events.h"

namespace Testing {
namespace {

using Open = OpenConditionType;
using Close = CloseConditionType;

// Builds an active entry with no closing conditions unless some are given. The ID doubles as the
// key by which Record and the log find the bundle.
Shared<IapEconomyData> Entry(const std::string& id, List<OpenCondition> open,
                             List<CloseCondition> close = {},
                             BundleType type = BundleType::Regular) {
    auto entry = Make<IapEconomyData>();
    entry->StoreId = id;
    entry->IsActive = true;
    entry->BundleType = type;
    entry->OpenConditions = std::move(open);
    entry->CloseConditions = std::move(close);
    return entry;
}

class BundleAvailabilityTest : public GameTest {
protected:
    void SetUp() override {
        Settings.StoreTestMode = true;
        StartGame();
        // Subscribed after StartGame, so bundles that open while the game starts do not appear in
        // the log.
        ServiceEventBus::Subscribe<EventAddedNewBundles>(
            {this, [this](const EventAddedNewBundles& e) {
                 for (const BundlePair& pair : e.BundleModels)
                     Said.Add("opened " + pair.Model->StoreId.value_or(""));
             }});
        // Bundles that expire in one event are joined into one line, while opened ones get a line
        // each. A line such as "expired first,second" thus also proves that both went together.
        ServiceEventBus::Subscribe<EventExpiredBundles>(
            {this, [this](const EventExpiredBundles& e) {
                 Said.Add("expired " +
                          Join(e.BundleModels.Select([](const Shared<ActiveIapModel>& m) {
                              return m->StoreId.value_or("");
                          }),
                               ","));
             }});
    }

    static IapAvailableService& Service() { return *Get::Service<IapAvailableService>(); }

    // Puts the entries into the catalogue, and has the service read it again.
    void Offer(const List<Shared<IapEconomyData>>& entries) {
        auto& catalogue = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy;
        for (const auto& entry : entries) catalogue.Add(entry);
        // Loading the progress is itself a pass over the catalogue and may open entries at once.
        // The log is emptied afterwards, so it holds only what the test sets off itself.
        ServiceEventBus::Publish(EventProgressLoaded{
            .Progress = Get::Service<ProgressStorageService>()->ProgressData()});
        Said.Clear();
    }

    // The installation data as the file holds them, once the writes asked for are done.
    static InstallationDataModel OnDisk() {
        Utils::FinishPendingWrites();
        const auto model = SaveFile<InstallationDataModel>("installation_data").Load();
        // With no file yet, an empty model is returned, so counts read as 0 instead of the test
        // failing on a null.
        return model ? *model : InstallationDataModel();
    }

    // Gives null when no active record has this ID, which lets the tests use the result as a yes
    // or no.
    static Shared<ActiveIapModel> Record(const std::string& id) {
        return GameState::Progress().ActiveIapsModel.FirstOrDefault(
            [&](const Shared<ActiveIapModel>& record) { return record->StoreId == id; });
    }

    // The steps after the request let the purchase go through before the caller looks at the
    // result.
    void Buy(const std::string& id) {
        ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = id});
        Step(3);
    }

    // Moves the saved registration time back: 90 minutes become a time 5400 seconds before now.
    static void RegisteredMinutesAgo(double minutes) {
        GameState::Progress().ActionEventUnixTime.Set(
            "RegistrationDay", DateTimeUtils::GetCurrentTime() - static_cast<int>(minutes * 60));
    }

    // What the service announced, in order. Tests clear it to look at one phase alone.
    List<std::string> Said;
};

} // namespace

TEST_F(BundleAvailabilityTest, OpenConditionsPassAsTheirKindSays) {
    // Trigger is the kind of event that asks for the check, and Args is what that event carries,
    // such as the ID just bought.
    struct Case {
        const char* Name;
        List<OpenCondition> Conditions;
        Open Trigger;
        List<std::string> Args;
        bool Expected;
    };
    // Sets up one past fact for each kind of condition: an expired bundle, a purchase that makes
    // the player a payer, a chest and a finished tutorial module.
    GameState::Installation().BundleExpiredData = {"old_bundle"};
    GameState::Installation().IapPurchaseData = {{"gems_pouch", 1}};
    GameState::Installation().ChestPurchaseData = {{"ChestRare", 1}};
    GameState::Progress().CompletedTutorModules = {"Intro"};
    // Ninety minutes lie between the limits of 60 and 120 used below, so the time conditions can
    // be seen both passing and failing. It is also less than a day, for the two cases that count
    // days.
    RegisteredMinutesAgo(90);
    const std::string location = GameState::Progress().ActiveLocation.value_or("");
    // The star count is read and not assumed, so the cases for this many stars and one more hold
    // for any starting progress.
    const int stars = Get::Service<ProgressSurfingService>()->GetOrCreateLocation(location)->Stars;
    // An entry with conditions opens only when the trigger's kind is among them: MoreTime 10 holds
    // after 90 minutes, yet a Progress trigger does not open it. The remaining conditions must
    // agree as well, though PurchasedService and MoreThanXSessionsOnQuestbook do not hold an entry
    // back when Payer asks. A purchase counts from the arguments when it has just been made, and
    // from the saved data when it was made before.
    const List<Case> cases = {
        {"no trigger of its own", {{Open::MoreTime, "10"}}, Open::Progress, {}, false},
        {"more time", {{Open::MoreTime, "60"}}, Open::MoreTime, {}, true},
        {"not yet more time", {{Open::MoreTime, "120"}}, Open::MoreTime, {}, false},
        {"less time", {{Open::LessTime, "120"}, {Open::MoreTime, "1"}}, Open::MoreTime, {}, true},
        {"stars of the active inn",
         {{Open::Progress, location + "_" + ToText(stars)}},
         Open::Progress,
         {},
         true},
        {"one star more",
         {{Open::Progress, location + "_" + ToText(stars + 1)}},
         Open::Progress,
         {},
         false},
        {"payer", {{Open::Payer, "1"}}, Open::Payer, {}, true},
        {"not a payer", {{Open::Payer, "0"}}, Open::Payer, {}, false},
        {"expired the named one",
         {{Open::ExpiredBundleID, "old_bundle"}},
         Open::ExpiredBundleID,
         {"old_bundle"},
         true},
        {"another one expired",
         {{Open::ExpiredBundleID, "old_bundle"}},
         Open::ExpiredBundleID,
         {"other"},
         false},
        {"just bought",
         {{Open::PurchasedIap, "gems_purse"}},
         Open::PurchasedIap,
         {"gems_purse"},
         true},
        {"bought before",
         {{Open::PurchasedIap, "gems_pouch"}, {Open::Payer, "1"}},
         Open::Payer,
         {},
         true},
        {"chest", {{Open::TriggerChest, "Rare"}}, Open::TriggerChest, {}, true},
        {"other chest", {{Open::TriggerChest, "Epic"}}, Open::TriggerChest, {}, false},
        {"gem count", {{Open::GemBoughtCount, "1"}}, Open::GemBoughtCount, {}, true},
        {"tutorial",
         {{Open::TutorialModuleCompleted, "Intro"}},
         Open::TutorialModuleCompleted,
         {},
         true},
        {"new location elsewhere",
         {{Open::OpenNewLocation, "Location1"}},
         Open::OpenNewLocation,
         {"Location2"},
         false},
        {"service asked by another trigger",
         {{Open::PurchasedService, "Bar"}, {Open::Payer, "1"}},
         Open::Payer,
         {},
         true},
        {"quest book sessions asked by another trigger",
         {{Open::MoreThanXSessionsOnQuestbook, "1,Book"}, {Open::Payer, "1"}},
         Open::Payer,
         {},
         true},
        {"days", {{Open::MoreDayThan, "0"}}, Open::MoreDayThan, {}, true},
        {"not this many days", {{Open::MoreDayThan, "1"}}, Open::MoreDayThan, {}, false},
    };
    for (const Case& c : cases) {
        const auto entry = Entry("probe", c.Conditions);
        EXPECT_EQ(IapConditionUtils::TryActivateBundle(*entry, c.Trigger, c.Args), c.Expected)
            << c.Name;
    }
    // An entry without conditions has no kind to match and opens at whichever trigger comes.
    EXPECT_TRUE(IapConditionUtils::TryActivateBundle(*Entry("free", {}), Open::Payer, {}));
}

TEST_F(BundleAvailabilityTest, CloseConditionsHoldAsTheirKindSays) {
    // Two purchases of the probe meet a limit of 2 and miss a limit of 3, which shows that
    // reaching the limit is enough.
    GameState::Installation().IapPurchaseData = {{"probe", 2}};
    GameState::Installation().EventsPurchases.Clear();
    // Time counts from the start kept in an active record. The probe has none, so even a limit of
    // zero minutes does not close it.
    const List<std::tuple<const char*, List<CloseCondition>, bool>> cases = {
        {"none", {}, false},
        {"bought enough", {{Close::BundlePurchaseCount, "2"}}, true},
        {"not bought enough", {{Close::BundlePurchaseCount, "3"}}, false},
        {"bought another", {{Close::PurchasedIap, "probe"}}, true},
        // An empty event purchase ends the test, whatever follows.
        {"no event purchase stops",
         {{Close::EventPurchasedIap, ""}, {Close::PurchasedIap, "probe"}},
         false},
        {"time without a record", {{Close::Time, "0"}}, false},
    };
    for (const auto& [name, conditions, expected] : cases)
        EXPECT_EQ(IapConditionUtils::TryCloseBundle(*Entry("probe", {}, conditions)), expected)
            << name;
    auto inactive = Entry("probe", {});
    // An inactive entry counts as closed even with no closing condition at all.
    inactive->IsActive = false;
    EXPECT_TRUE(IapConditionUtils::TryCloseBundle(*inactive));
}

TEST_F(BundleAvailabilityTest, AnEntryOpensOnceWithItsDelayAndOnlyOnItsOwnTriggers) {
    // Covers three ways to open: at any trigger, at its own trigger with a postponed start, and
    // not at all, since Nope is never met.
    Offer({Entry("free_pack", {}),
           Entry("delayed_pack", {{Open::Delay, "1.5"}, {Open::Payer, "0"}}),
           Entry("never_pack", {{Open::Nope, ""}, {Open::Delay, "5"}})});
    // Taken just before the pass, because the start time below is compared with it exactly.
    const int now = DateTimeUtils::GetCurrentTime();
    Service().CheckAllBundles(Open::Payer);
    Service().CheckAllBundles(Open::TriggerChest);
    // One without conditions opens at the first trigger of any kind: here, the load.
    EXPECT_TRUE(Record("free_pack"));
    // The pass for TriggerChest adds nothing to the log. The line for free_pack is missing because
    // it opened during the load in Offer, whose log was cleared.
    EXPECT_EQ(Said, (List<std::string>{"opened delayed_pack"}));
    // Delay is given in minutes and does not hold the opening back: the record exists at once, and
    // its start is set 1.5 x 60 = 90 seconds ahead.
    EXPECT_EQ(Record("delayed_pack")->StartUnixTime, now + 90);
    EXPECT_FALSE(Record("delayed_pack")->IsShowed);
    EXPECT_FALSE(Record("never_pack"));
}

TEST_F(BundleAvailabilityTest, ATimedBundleExpiresForGoodAndItsFollowerOpens) {
    Offer({Entry("first", {{Open::Payer, "0"}}, {{Close::Time, "30"}}),
           Entry("second", {{Open::Payer, "0"}}, {{Close::Time, "30"}}),
           Entry("follower", {{Open::ExpiredBundleID, "first"}})});
    Service().CheckAllBundles(Open::Payer);
    Said.Clear();
    // 29 minutes and two seconds are still inside the limit of 30, so nothing may expire yet.
    Pass(TimeSpan::FromMinutes(29));
    RunFor(2);
    EXPECT_TRUE(Said.IsEmpty());

    // Now about 31 minutes have passed. Both timed bundles go in one event, and that expiry is
    // what opens the follower.
    Pass(TimeSpan::FromMinutes(2));
    RunFor(2);
    EXPECT_EQ(Said, (List<std::string>{"expired first,second", "opened follower"}));
    EXPECT_TRUE(GameState::Installation().BundleExpiredData.Contains("first"));
    // The file is read as well as the memory, since an expiry lost with the process would let the
    // bundle open again.
    EXPECT_TRUE(OnDisk().BundleExpiredData.Contains("first")) << "a kill now keeps the expiry";
    Said.Clear();
    // The condition Payer 0 still holds at this point, so it is the recorded expiry that keeps the
    // two from opening again.
    Service().CheckAllBundles(Open::Payer);
    EXPECT_TRUE(Said.IsEmpty());
}

// Counted before, a chest that a kill took back with its price would stay counted as bought.
TEST_F(BundleAvailabilityTest, ABoughtCardChestIsCountedOnceTheProgressHoldingItIsWritten) {
    Offer({Entry("chest_fan", {{Open::TriggerChest, "Epic"}})});
    // Buying the chest alone must neither raise the count on disk nor open the bundle, because the
    // progress that holds the chest is not written yet.
    ServiceEventBus::Publish(EventPetChestBought{.ChestRarity = RarityType::Epic});
    EXPECT_EQ(OnDisk().ChestPurchaseData.GetOr("ChestEpic"), 0);
    EXPECT_FALSE(Record("chest_fan"));
    // The order matters: the save is asked for, the writes are finished, and the steps then let
    // the game act on the finished write. Only after that is the chest counted and the bundle
    // opened.
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_EQ(OnDisk().ChestPurchaseData.GetOr("ChestEpic"), 1);
    EXPECT_TRUE(Record("chest_fan"));
}

TEST_F(BundleAvailabilityTest, PurchasesAreCountedAndABoughtBundleIsNotExpired) {
    Offer({Entry("gem_fan", {{Open::GemBoughtCount, "2"}}, {}, BundleType::Regular)});
    const auto starter = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy.FirstOrDefault(
        [](const Shared<IapEconomyData>& e) { return e->StoreId == "starter_bundle"; });
    ASSERT_TRUE(starter);
    // The record is added by hand, so the bundle is active without its own opening condition
    // having to be met.
    GameState::Progress().ActiveIapsModel.Add(
        Make<ActiveIapModel>("starter_bundle", DateTimeUtils::GetCurrentTime(), true));

    Buy("starter_bundle");
    EXPECT_FALSE(Record("starter_bundle"));
    EXPECT_FALSE(GameState::Installation().BundleExpiredData.Contains("starter_bundle"));
    // The last-chance bundle follows an expiry. A bought bundle does not expire, so nothing may
    // follow it.
    EXPECT_FALSE(Record("starter_bundle_last_chance"));

    Buy("gems_pouch");
    EXPECT_FALSE(Record("gem_fan"));
    Buy("gems_purse");
    EXPECT_TRUE(Record("gem_fan"));
    // The record is removed to see whether the bundle opens again. The third gem purchase makes
    // the count 3, which does not match 2: the condition asks for the exact number and not for at
    // least that many.
    GameState::Progress().ActiveIapsModel.Clear();
    Buy("gems_pouch");
    EXPECT_FALSE(Record("gem_fan"));

    // With these there are 12 purchases: the starter, pouch, purse, pouch and eight chests. The
    // list of ten drops the first two, so it begins with gems_purse. EventsPurchases grows by two
    // for each purchase, hence 24.
    for (int i = 0; i < 8; ++i) Buy("gems_chest");
    const InstallationDataModel& installation = GameState::Installation();
    EXPECT_EQ(installation.LastTenIaps.Count(), 10);
    EXPECT_EQ(installation.LastTenIaps.First(), "gems_purse");
    EXPECT_EQ(installation.IapPurchaseData.GetOr("gems_pouch"), 2);
    EXPECT_EQ(installation.EventsPurchases.Count(), 24);
}

// Neither opens again in the passes that follow their expiry, though nothing else holds them back.
TEST_F(BundleAvailabilityTest, SkippingOneOneTimeBundleExpiresThemAll) {
    Offer({Entry("once_a", {}, {}, BundleType::OneTime),
           Entry("once_b", {}, {}, BundleType::OneTime), Entry("lasting", {})});
    Service().CheckAllBundles(Open::Payer);
    Said.Clear();
    // Skipping once_b takes once_a with it, as both are of the OneTime type. The entry lasting is
    // Regular and stays.
    ViewEventBus::Publish(EventBundleSkiped{.BundleModel = Record("once_b")});
    EXPECT_EQ(Said, (List<std::string>{"expired once_a,once_b"}));
    EXPECT_TRUE(Record("lasting"));
    EXPECT_EQ(GameState::Installation().BundleExpiredData, (List<std::string>{"once_a", "once_b"}));
}

TEST_F(BundleAvailabilityTest, TheStarterBundleOpensAtTheFirstStarAndIsPushed) {
    const std::string location = GameState::Progress().ActiveLocation.value_or("");
    // The starter bundle is tied to the stars of a certain inn, so another starting inn must stop
    // the test here.
    ASSERT_EQ(location, "Location0");
    // The stars are written into the inn's own data before the event is sent, so that the two
    // agree when the conditions are checked.
    Get::Service<ProgressSurfingService>()->GetOrCreateLocation(location)->Stars = 1;
    ServiceEventBus::Publish(EventLocationStarsChanged{.LocationId = location, .StarsAmount = 1});
    EXPECT_TRUE(Record("starter_bundle"));
    // The opened bundle must also reach the view variable from which the interface takes its
    // bundles, not just the saved record.
    EXPECT_TRUE(Get::ViewVars().Bundles.Value()->Keys().Any(
        [](const Shared<IapEconomyData>& e) { return e->StoreId == "starter_bundle"; }));

    // A day later it has run out, and the last chance follows.
    Pass(TimeSpan::FromHours(24.1));
    // A little more than 24 hours have gone by, and two seconds of play let the service notice it.
    // Unlike the purchase above, this is an expiry, so the last-chance bundle does open.
    RunFor(2);
    EXPECT_FALSE(Record("starter_bundle"));
    EXPECT_TRUE(Record("starter_bundle_last_chance"));
}

} // namespace Testing
