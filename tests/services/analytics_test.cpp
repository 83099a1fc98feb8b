/*
 * Checks what the game reports about itself: the form of numbers, user properties, the properties
 * added to each event, sessions, currency changes, videos and quests. AnalyticsEvents sends to two
 * channels, the kit's own tracking calls and the Firebase bridge, and both end up as text lines in
 * the kit's call log. The bridge works through posted work, so Sent pumps the main thread before
 * it takes the log. Taking the log empties it, which makes each comparison cover only what
 * happened since the last one. That is also why the order of calls in a test matters.
 */
#include "cards/model/collectible_events.h"
#include "features/model/piggy_bank_view_origin.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_average_economics.h"
#include "quests/model/quest_data.h"
#include "quests/model/tutorial_events.h"
#include "services/analytics/analytics_formats.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/firebase_service.h"
#include "services/kit/fennow_kit.h"
#include "services/model/ads_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/rewards/reward_entities.h"
#include "support/game_state.h"
#include "world/locations/locations_cache_system.h"

namespace Testing {
namespace {

using Lines = List<std::string>;

class AnalyticsTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        // These two values come back in the expected lines, as 150 and as "0.400".
        GameState::Hold(CurrencyType::Soft, 150);
        Get::ViewVars().CurrentLocationStarsProgress.SetValue(0.4f);
        // Throws away what the start of the game has sent, so that the first comparison in a test
        // begins with an empty log.
        Sent();
    }

    static AnalyticsService& Service() { return *Get::Service<AnalyticsService>(); }
    static AnalyticsEvents& Events() { return *Service().Events; }
    static FirebaseService& Bridge() { return *Get::Service<FirebaseService>(); }

    // The kit's calls since the last time, without the super properties and the crash log.
    static Lines Sent() {
        // The bridge calls the kit only from posted work, so without this its lines would be
        // missing or turn up in a later comparison.
        MainThread::Current().Pump();
        Lines lines = GameState::Kit().TakeCalls();
        lines.RemoveAll([](const std::string& line) { return line.starts_with("LogCrashLine"); });
        for (std::string& line : lines) {
            // LocationID is the first of the super properties, which follow the event's own
            // parameters, so cutting there removes them all. An event with Step 3 becomes {Step:
            // 3, ...}, and one without parameters of its own becomes {...}.
            if (const auto at = line.find("LocationID: "); at != std::string::npos)
                line = line.substr(0, at) + "...})";
        }
        return lines;
    }

    // The same, cut down to the names of the bridge's events.
    static Lines Titles() {
        Lines titles;
        for (const std::string& line : Sent()) {
            // Splitting at the quotation marks puts the event's name second:
            // LogAnalyticsEvent("Build", ... gives Build at index 1. As this uses Sent, it empties
            // the log as well.
            if (line.starts_with("LogAnalyticsEvent")) titles.Add(Split(line, '"')[1]);
        }
        return titles;
    }

    // Overwrites both values in the given event, so a test needs to name only the other fields.
    // The reported change follows from the difference between the two.
    static void Change(EventCurrencyChanged change, float from, float to) {
        change.PreviousValue = from;
        change.Value = to;
        ServiceEventBus::Publish(change);
    }
};

} // namespace

TEST(AnalyticsFormatsTest, NumbersHaveTheFormsThatReceiversParse) {
    // Amounts keep up to seven significant digits. 9999999 is still written out, 12345678 becomes
    // 1.234568E+07, and small values switch to an exponent between 0.0001 and 0.00001. Negative
    // zero loses its sign.
    const Map<float, std::string> amounts{{1234.5f, "1234.5"},  {0.25f, "0.25"},
                                          {0.0001f, "0.0001"},  {0.00001f, "1E-05"},
                                          {9999999, "9999999"}, {12345678, "1.234568E+07"},
                                          {-3, "-3"},           {-0.0f, "0"}};
    for (const auto& [value, text] : amounts) EXPECT_EQ(AnalyticsFormats::Amount(value), text);
    // Progress has exactly three decimals and commas between thousands, whatever its size.
    const Map<float, std::string> progresses{
        {0.4f, "0.400"}, {1234.5f, "1,234.500"}, {-123, "-123.000"}, {1e6f, "1,000,000.000"}};
    for (const auto& [value, text] : progresses) EXPECT_EQ(AnalyticsFormats::Progress(value), text);

    EXPECT_EQ(AnalyticsEvents::BuildParameters({}), "{}");
    // The value consists of a quotation mark, a backslash and a line break, each of which has to
    // be escaped to keep the JSON valid.
    EXPECT_EQ(AnalyticsEvents::BuildParameters({{"a", "\"\\\n"}, {"b", ""}}),
              R"({"a":"\"\\\n","b":""})");
}

TEST_F(AnalyticsTest, WhatComesBeforeTheKitIsReadyIsSentLaterInOrder) {
    // Until the kit is ready, events wait in their order, a property keeps only its latest value
    // and a crash log line is dropped. Afterwards the properties go out before the events, so
    // "Mood" appears once, as "high", ahead of "First".
    GameState::Kit().IsReady = false;
    Bridge().SendEvent({"First"});
    Bridge().SetFirebaseUserProperty("Mood", "low");
    Bridge().SendEvent({"Second"});
    Bridge().SetFirebaseUserProperty("Mood", "high");
    Bridge().SendCrashlyticsLog("dropped");
    // Running the posted work shows that it too leaves the kit alone while it is not ready.
    MainThread::Current().Pump();
    EXPECT_TRUE(GameState::Kit().Calls().IsEmpty());

    GameState::Kit().IsReady = true;
    Bridge().SendEvent({"Third"});
    EXPECT_TRUE(GameState::Kit().Calls().IsEmpty())
        << "the kit is only ever called from posted work";
    EXPECT_EQ(Sent(), (Lines{R"(SetUserProperty("Mood", "high"))", R"(LogAnalyticsEvent("First"))",
                             R"(LogAnalyticsEvent("Second"))", R"(LogAnalyticsEvent("Third"))"}));
}

TEST_F(AnalyticsTest, ParametersAreConvertedAndAMissingValueDropsTheEvent) {
    // A flag is sent as 1 or 0, a 64-bit number as text, an enumeration by its name, and a text is
    // cut to 99 characters. The shift gives 1099511627776.
    Bridge().SendEvent({"Kinds",
                        {{"Flag", true},
                         {"Long", std::int64_t{1} << 40},
                         {"Double", 0.5},
                         {"Name", CurrencyType::Hard},
                         {"Text", std::string(100, 'x')}}});
    // One empty value costs the whole event, including the good parameter before it, and leaves a
    // single error in the log.
    Bridge().SendEvent({"Broken", {{"Fine", 1}, {"Gap", {}}}});

    EXPECT_EQ(
        Sent(),
        Lines{
            R"(LogAnalyticsEvent("Kinds", {Flag: 1, Long: "1099511627776", Double: 0.5, Name: "Hard", Text: ")" +
            std::string(99, 'x') + "\"})"});
    EXPECT_EQ(Logged.TakeErrors("type  in event Broken parameter name is Gap"), 1);
}

TEST_F(AnalyticsTest, UserPropertiesDescribeThePlayer) {
    auto& products = EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy;
    // One purchase at each price. The median is (2 + 3) / 2 = 2.5 and the revenue 1 + 2 + 3 + 10 =
    // 16.
    for (const int price : {1, 2, 3, 10}) {
        products.Add(Make<IapEconomyData>(
            IapEconomyData{.StoreId = ToText(price), .Price = static_cast<float>(price)}));
        GameState::Installation().IapPurchaseData.Set(ToText(price), 1);
    }
    // Bought twice but not among the products. It counts as transactions, 4 + 2 = 6, but having no
    // price it adds nothing to the revenue.
    GameState::Installation().IapPurchaseData.Set("withdrawn", 2);
    GameState::Installation().Managers.Add(ManagerOfferType::AdsOff);
    GameState::Progress().UserID = "user";
    GameState::Progress().ABTestGroups->GroupId = 7;
    // Only whole days count, so 2.9 days are reported as 2.
    Pass(TimeSpan::FromDays(2.9));

    Bridge().UpdateUserProperty();
    // Splitting at the quotation marks leaves the property's name at index 1 and its value at
    // index 3.
    const Lines values = Sent().Select(
        [](const std::string& line) { return Split(line, '"')[1] + "=" + Split(line, '"')[3]; });
    EXPECT_EQ(
        Join(values, " "),
        "ServerABGroup=7 ServerABGroupInfo= RetentionDay=2 IsCheater=False HasNoAds=True "
        "PrestigeRank=0 IApsTransactions=6 StarsAmount=0 DaysSinceLastLogin=2 "
        "DaysSinceLastTransaction=0 CustomUserID=user SubVersion=stand-in MedianComfortPrice=2.5");
    // The first update has noted this login, so the days since the last one drop from 2 to 0.
    Bridge().UpdateUserProperty();
    EXPECT_TRUE(Sent().Contains(R"(SetUserProperty("DaysSinceLastLogin", "0"))"));

    // Nine recent purchases are not enough, and the median still comes from all of them, 2.5. With
    // the tenth the recent ones take over and give 10.
    for (int i = 0; i < 9; ++i) GameState::Installation().LastTenIaps.Add("10");
    Bridge().ClaclulateMedianIapPrice();
    GameState::Installation().LastTenIaps.Add("10");
    Bridge().ClaclulateMedianIapPrice();
    Bridge().IapItemsServiceOnServiceInitialized();
    Outside<GameServicesStandIn>().Account = "player";
    Outside<IGameServices>().SignIn();
    EXPECT_EQ(Sent(), (Lines{R"(SetUserProperty("MedianComfortPrice", "2.5"))",
                             R"(SetUserProperty("MedianComfortPrice", "10"))",
                             R"(SetUserProperty("IApsRevenue", "16"))",
                             R"(SetUserProperty("TeamID", "player"))"}));
}

TEST_F(AnalyticsTest, SuperPropertiesFollowTheGame) {
    // Without average economics the property is left out altogether, not sent as zero.
    Get::ViewVars().AverageEconomics.Edit() = nullptr;
    EXPECT_FALSE(Events().GetSP().Contains("DailyBalance"));
    Get::ViewVars().AverageEconomics.Edit() = Make<ViewAverageEconomics>();
    // The order is checked as well as the names. Sent relies on LocationID coming first.
    EXPECT_EQ(
        Join(Events().GetSP().Keys(), " "),
        "LocationID LocationType LocationProgress HardCurrency SoftCurrency Magic MaxMagicAmount "
        "MaxUnlockedLocationID PiggyBankProgress Version DailyBalance ABTestGroup");
    EXPECT_EQ(Events().GetSP().At("SoftCurrency"), AnalyticsValue("150"));

    const auto bank = Get::ViewVars().PiggyBankOrigin = Make<PiggyBankViewOrigin>();
    bank->CurrentAmount.SetValue(37);
    // Before a maximum is set the progress is 0, whatever the amount. With 100 as the maximum, 37
    // gives 37 percent.
    EXPECT_EQ(Events().GetSP().At("PiggyBankProgress"), AnalyticsValue(0));
    bank->MaxAmount.SetValue(100);
    EXPECT_EQ(Events().GetSP().At("PiggyBankProgress"), AnalyticsValue(37));

    GameState::Progress().PrestigeLevel = 2;
    // The prestige level is put before the location's id, but a fishing event's location goes
    // without it. Lines elsewhere that read "0_Location0" come from a player at level 0.
    EXPECT_EQ(Events().GetUniqueLocID(), "2_Location0");
    Get::Service<LocationsCacheSystem>()->GetData("Location0")->LocationType =
        LocationType::FishingEvent;
    EXPECT_EQ(Events().GetUniqueLocID(), "Location0");
}

TEST_F(AnalyticsTest, EventsReachBothChannelsUnderTheirNames) {
    // This call leaves no trace in the list below. The others reach the kit's tracking at once and
    // the bridge through posted work, so the Track lines stand before the LogAnalyticsEvent lines.
    // The amount is text in the first channel and a number in the second.
    Events().Build("", CurrencyType::Soft, 1);
    Events().Build("Room2", CurrencyType::Soft, 60.5f);
    Events().LocationStarObtain(3, 9);
    Events().CompleteTutorial();
    EXPECT_EQ(
        Sent(),
        (Lines{
            R"(TrackEvent("Build", 150, "0_Location0", "{\"ID\":\"Room2\",\"Type\":\"Soft\",\"Amount\":\"60.5\",\"LocationProgress\":\"0.400\"}"))",
            R"(TrackEvent("StarObtain", 150, 3, "0_Location0"))", "TrackTutorialCompleted()",
            R"(LogAnalyticsEvent("Build", {ID: "Room2", Type: "Soft", Amount: 60.5, ...}))",
            R"(LogAnalyticsEvent("StarObtain", {Step: 3, ...}))",
            R"(LogAnalyticsEvent("Tutorial_Completed", {...}))"}));

    // The bridge gets two events: one with a fixed name and one named after the location.
    Events().LocationPassed();
    EXPECT_EQ(Titles(), (Lines{"LocationPassed", "Location0_Passed"}));

    // Several rewards are joined into bracketed lists whose positions belong together: the second
    // entries read Token, Eagle and 5. The currency has no subtype, so its place in SubType stays
    // blank. A single reward is sent without brackets, as the claims below show.
    RewardArray rewards(Make<SoftCurrencyRewardEntity>(100));
    rewards.AddedRewardEntity(Make<TokenRewardEntity>(5, TokenType::Eagle));
    Events().EventComplete("Fair", 1, 4, 12, 30, rewards, "A");
    EXPECT_EQ(
        Sent().Last(),
        R"(LogAnalyticsEvent("EventComplete", {Step: 1, MaxStep: 4, WeekNumber: 12, ID: "Fair", Points: 30, Type: "[SoftCurrency,Token]", SubType: "[,Eagle]", Amount: "[100,5]", Source: "A", ...}))");
}

TEST_F(AnalyticsTest, AChallengeClaimReachesOnlyTheBridgeInNumbers) {
    EventCollectibleChallengeRewardClaim claim;
    claim.ChallengeId = "Hoard";
    claim.Level = 2;
    claim.Reward = Make<RewardArray>(Make<SoftCurrencyRewardEntity>(250));
    Events().CollectionRewardClaim(claim, {});
    const Lines sent = Sent();
    // A single line means that the kit's own tracking was not called for this claim.
    ASSERT_EQ(sent.Count(), 1);
    EXPECT_THAT(sent[0],
                testing::MatchesRegex(R"(LogAnalyticsEvent\("CollectionRewardClaim", )"
                                      R"(\{ID: "Hoard", Type: "SoftCurrency", SubType: "", )"
                                      R"(Amount: 250.0, Step: 2, WeekNumber: [0-9]+, .*)"));

    // Without a reward nothing is sent to either channel, and the failure ends in the log instead
    // of reaching the caller.
    claim.Reward = nullptr;
    Events().CollectionRewardClaim(claim, {});
    EXPECT_TRUE(Sent().IsEmpty());
    EXPECT_EQ(Logged.TakeErrors("Error during track claim collectibles"), 1);
}

TEST_F(AnalyticsTest, OnlyQuestBooksOfRegularLocationsCountAsLevels) {
    const QuestBookData book{.QuestBookId = "Book",
                             .RewardArray = Make<RewardArray>(Make<HardCurrencyRewardEntity>(5))};
    Events().QuestBookObtain(book);
    EXPECT_EQ(Sent().First(), R"(TrackLevelStarted("0_Book", 1))");
    Events().QuestBookClaim(book);
    const Lines claim = Sent();
    EXPECT_EQ(claim.First(), R"(TrackLevelCompleted("0_Book", 1, 0))");
    EXPECT_EQ(
        claim.Last(),
        R"(LogAnalyticsEvent("QuestBookClaim", {ID: "Book", Type: "HardCurrency", SubType: "", Amount: 5.0, ...}))");

    // On an event location the claim no longer reports a level, and the count of passed books
    // stays at the 1 from the regular claim above.
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::BreweryEvent);
    Events().QuestBookClaim(book);
    EXPECT_EQ(Sent().Count(), 2);
    EXPECT_EQ(GameState::Statistic().QuestBookCountPassed, 1);
}

TEST_F(AnalyticsTest, VideosAreNamedAfterTheirOfferAndCountedAtMilestones) {
    Get::ViewVars().CurrentLocationType.SetValue(LocationType::BreweryEvent);
    const auto placement = Make<AdsPlacementsSetting>("Night", 1);
    // The offer's type names the video in the reports, not the placement's own name "Night".
    placement->AdsOfferType = AdsOfferType::SkipNight;
    Events().RVImpression(*placement);
    Events().OnRVMinimized(AdsOfferType::TaxiEventGuest);
    // Adds the location's type to the name, which turns SkipNight into SkipNightBreweryEvent.
    placement->AnalyticsWithLocationType = true;
    ServiceEventBus::Publish(EventRWWatched{.RWPlace = placement});
    ViewEventBus::Publish(EventRequestVipCampaignRefuse{});
    const Lines sent = Sent();
    EXPECT_EQ(sent[0], R"(TrackRewardedOffer("ad_rewarded_SkipNight", ""))");
    // Each with the next reward of the brewery's ladder of videos for that offer.
    EXPECT_EQ(sent[1],
              R"(LogAnalyticsEvent("RVMinimized", {ID: "TaxiEventGuestBreweryEvent", )"
              R"(Type: "HardCurrency", SubType: "", Amount: 5.0, Step: 0, MaxStep: 3, ...}))");
    EXPECT_EQ(sent[2],
              R"(LogAnalyticsEvent("RVWatched", {ID: "SkipNightBreweryEvent", )"
              R"(Type: "HardCurrency", SubType: "", Amount: 5.0, Step: 0, MaxStep: 3, ...}))");
    EXPECT_TRUE(sent[3].starts_with(R"(LogAnalyticsEvent("RVCanceled", {ID: "VipCampaign)"));

    // Counts 3 and 20 are milestones and 25 is not. On the first day each milestone also sends a
    // standard event before its own, but a day later count 3 sends only "RV3".
    for (const int count : {3, 20, 25}) Events().SendRVCounter(count);
    Pass(TimeSpan::FromDays(1));
    Events().SendRVCounter(3);
    // Titles sees only the bridge's events, and these two calls together add just one.
    Events().TrackAdRevenue2(AdInfo{}, "Night");
    Events().TrackAdRevenue(AdInfo{}, "Night");
    EXPECT_EQ(Titles(), (Lines{"fb_mobile_initiated_checkout", "RV3", "fb_mobile_level_achieved",
                               "RV20", "RV3", "TrackAdRevenueOld"}));
}

TEST_F(AnalyticsTest, ASessionEndsOnAReturnAfterThreeMinutesAndOnEveryLaunch) {
    GeneralStatistic& statistic = GameState::Statistic();
    const int closed = statistic.SessionCount;
    const Lines renewed{"SessionEnd", "SessionStart"};
    statistic.SessionEvent = Make<SessionEvent>(DateTime::UtcNow());
    // Exactly three minutes is still the same session, so neither leaving nor returning reports
    // anything.
    Pass(TimeSpan::FromMinutes(3));
    Service().OnApplicationPause(true);
    Service().OnApplicationPause(false);
    EXPECT_EQ(Titles(), Lines{});

    // Going just past the limit is enough. The time runs from the marker set above, not from the
    // pause.
    Pass({1});
    Service().OnApplicationPause(false);
    EXPECT_EQ(Titles(), renewed);
    // The new session remembers the soft currency held when it began.
    EXPECT_EQ(GameState::Session().StartCurrencySoft, 150);

    Service().SwitchSession(false, true);
    EXPECT_EQ(Titles(), Lines{"SessionStart"}) << "no marker, so no session to end";
    // With a marker in place a launch ends the session at once, without waiting for three minutes.
    statistic.SessionEvent = Make<SessionEvent>(DateTime::UtcNow());
    Service().SwitchSession(false, true);
    EXPECT_EQ(Titles(), renewed);
    // Two sessions were ended. The start that had no marker does not count.
    EXPECT_EQ(statistic.SessionCount, closed + 2);
}

TEST_F(AnalyticsTest, CurrencyChangesAreReportedAtOnceOrSummedUp) {
    // Fractions are cut off: the change of 12.7 is reported as 12 and the new value 137.3 as 137.
    // The next call changes nothing and must leave no line.
    Change({.Type = CurrencyType::Soft, .Source = "Bed"}, 150, 137.3f);
    Change({.Type = CurrencyType::Soft, .Source = "Nothing"}, 150, 150);
    EXPECT_EQ(Sent(),
              Lines{R"(TrackTagEvent("CurrencySpend", "Soft", 12, 137, "0_Location0", "Bed"))"});

    // Spending hard currency is reported twice: as a change of currency, and as a purchase whose
    // ID is the ResourceEventType and whose amount is the size of the change, 25.
    Change({.Type = CurrencyType::Hard, .ResourceEventType = "Chest", .Source = "Shop"}, 30, 5);
    const Lines spend = Sent();
    EXPECT_EQ(spend.First(),
              R"(TrackTagEvent("CurrencySpend", "Hard", -25, 5, "0_Location0", "Shop"))");
    EXPECT_EQ(
        spend.Last(),
        R"(LogAnalyticsEvent("PurchaseForHard", {ID: "Chest", Type: "RewardClaimEffectsOverlay", Amount: 25.0, ...}))");
    // The flag suppresses the line for the currency change, so the purchase comes first.
    Change({.Type = CurrencyType::Hard, .ResourceEventType = "Chest", .IgnoreFennowTrack = true},
           30, 5);
    EXPECT_TRUE(Sent().First().starts_with(R"(TrackEvent("PurchaseForHard")"));

    // Other sources may report while time passes, so only the lines of this test's own source are
    // kept.
    const auto tipsReported = [] {
        return Sent().Where([](const std::string& line) { return Contains(line, "\"TestTips\""); });
    };
    // Lazy changes are added up, 50 + 30 = 80, and nothing is sent until the timer has run out.
    for (const float gain : {50.0f, 30.0f})
        Change({.Type = CurrencyType::Soft, .Source = "TestTips", .IsLazyTrack = true}, 0, gain);
    EXPECT_EQ(tipsReported(), Lines{});
    // The second round checks that sending clears the sum. The new gain is 80 again, so a sum that
    // was kept would report 160.
    for (int flush = 0; flush < 2; ++flush) {
        RunFor(30.5f);
        const Lines tips = tipsReported();
        ASSERT_EQ(tips.Count(), 1);
        EXPECT_TRUE(tips[0].starts_with(R"(TrackTagEvent("CurrencyObtain", "Soft", 80, )"));
        Change({.Type = CurrencyType::Soft, .Source = "TestTips", .IsLazyTrack = true}, 0, 80);
    }
}

TEST_F(AnalyticsTest, OnlyTheStartTutorialReachesTheKit) {
    // A reference into the location's own data, so a fallback set on the next line is also what
    // the service compares with.
    auto& start = Get::Service<LocationsCacheSystem>()->GetData("Location0")->StartTutorialModuleId;
    if (start.empty()) start = "Start";
    ViewEventBus::Publish(EventCompleteTutorialStep{.Module = "Other", .Step = 1});
    EXPECT_EQ(Sent(), Lines{R"(LogAnalyticsEvent("Tutorial", {Module: "Other", Step: 1, ...}))"});
    ViewEventBus::Publish(EventCompleteTutorialStep{.Module = start, .Step = 2});
    // The start tutorial goes to the kit's tutorial tracking as well, with the step as text. The
    // other module above reached the bridge alone.
    EXPECT_EQ(Sent().First(), Format(R"(TrackTutorialStep("{0}", "2"))", start));
}

TEST_F(AnalyticsTest, RemoteValuesOverlayTheDefaults) {
    // A remote value replaces the default of the same name, a name without a field is ignored, and
    // a field that is not mentioned keeps its default, here 10.
    GameState::Kit().RemoteValues = Json::Parse(R"({"RateBonusReward": 25, "Unknown": 1})");
    EXPECT_EQ(FennowKitGameConfig::Current().RateBonusReward, 25);
    EXPECT_EQ(FennowKitGameConfig::Current().MinRDForInterstitial, 10);
}

} // namespace Testing
