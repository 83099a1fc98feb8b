/*
 * Credits an event location for the time between its last stamp and the end of the event, and
 * checks the totals, the stamp and the announcements that come of it. A test fills in the
 * location's save by hand, with its type, its stamp and the rates kept as text, then calls the
 * offline income system, while the fixture's subscriptions gather the published events. The type
 * of the location decides which rates are read and which resource is credited. Expected amounts
 * are worked out from the game's own time factor and offline window, so they follow those
 * settings.
 */
#include "cards/model/collectible_events.h"
#include "content/loading_content_service.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/location_info_util.h"
#include "presentation/model/location_info.h"
#include "state/model/balance/event_economies.h"
#include "state/model/events/resource_events.h"
#include "state/model/save/location_model.h"
#include "state/offline/offline_income_system.h"
#include "state/offline/offline_income_timing_service.h"
#include "support/game_state.h"
#include "world/locations/locations_cache_system.h"

namespace Testing {
namespace {

// An event location that ended while the player was away, credited up to its end.
class EventOfflineCreditTest : public GameTest {
protected:
    // The moment the event closed, in Unix seconds. Stamps are set relative to it, so the real
    // clock plays no part in the amounts.
    static constexpr int End = 1'000'000;

    void SetUp() override {
        StartGame();
        _location.Id = "Brewery";
        _location.LocationType = LocationType::BreweryEvent;
        ServiceEventBus::Subscribe<EventResourceSalesChanged>(
            Action<EventResourceSalesChanged>(this, [this](const auto& e) { _sales.Add(e); }));
        ServiceEventBus::Subscribe<EventResourceChanged>(
            Action<EventResourceChanged>(this, [this](const auto& e) { _changes.Add(e); }));
    }

    void Credit() {
        Get::Service<OfflineIncomeSystem>()->CheckOfflineBonusForCloseEvent(End, _location);
    }
    void Keep(const std::string& key, const std::string& value) {
        _location.TimeLimitedData->CustomEventKey.Set(key, value);
    }
    // Real hours that the offline window of the location's kind allows.
    float WindowHours() const {
        return Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(
                   _location.LocationType) /
               3600;
    }
    // Turns real hours into game hours: at a factor of 90, one hour away counts as 90 game hours.
    static float GameHoursPerHour() { return Get::Settings().Gameplay->GameTimeFactor; }

    LocationModel _location;
    List<EventResourceSalesChanged> _sales;
    List<EventResourceChanged> _changes;
};

TEST_F(EventOfflineCreditTest, SalesRunCappedUntilTheStockMeltsThenAtTheirRateWithinTheWindow) {
    struct Case {
        int HoursAway;
        bool Brewery;
    };
    for (const Case& c : {Case{10, true}, Case{1, false}}) {
        // A blank location for each case, so that neither the rates nor the sold total of the case
        // before is counted again.
        _location = {};
        _location.Id = "Sweets";
        _location.LocationType =
            c.Brewery ? LocationType::BreweryEvent : LocationType::ChocolateEvent;
        // The chocolate event keeps its rates under keys of its own, with this suffix; the
        // brewery's have none.
        const std::string suffix = c.Brewery ? "" : "_Choc";
        Keep("TurnoverMax" + suffix, "10");
        Keep("OverCapMelt" + suffix, "5");
        Keep("Turnover" + suffix, "4.5");
        _location.LastUnixTime = End - c.HoursAway * 3600;
        _sales.Clear();
        Credit();

        const float hours = std::min<float>(c.HoursAway, WindowHours());
        const float gameHours = hours * GameHoursPerHour();
        // Ten an hour for the five game hours of melting, then 4.5 an hour. One real hour at a
        // factor of 90, if the window allows it, gives 10 x 5 + 4.5 x 85 = 432.5. The sum holds
        // only from five game hours up, as the second term would turn negative below that.
        const float expected = 10 * std::min(5.0f, gameHours) + 4.5f * (gameHours - 5);
        const ResourceType type = c.Brewery ? ResourceType::Beer : ResourceType::Chocolate;
        EXPECT_FLOAT_EQ(_location.TimeLimitedData->ResourcesSold.At(type), expected);
        EXPECT_EQ(_location.LastUnixTime, End);
        ASSERT_EQ(_sales.Count(), 1);
        EXPECT_EQ(_sales[0].Type, type);
        EXPECT_FLOAT_EQ(_sales[0].Value, expected);
        EXPECT_EQ(_sales[0].LocationId, "Sweets");
    }
}

TEST_F(EventOfflineCreditTest, NothingIsCreditedBeforeTheFirstVisitOrForTimeBeforeTheStamp) {
    Keep("TurnoverMax", "10");
    Keep("OverCapMelt", "5");
    Keep("Turnover", "4");
    // The stamp is still zero here, which stands for no visit. Taken as a time, it would make the
    // whole span up to End an absence.
    Credit();
    EXPECT_EQ(_location.LastUnixTime, 0);
    EXPECT_TRUE(_sales.IsEmpty());

    // The stamp moves to the end all the same, and a second call credits nothing more.
    _location.LastUnixTime = End + 600;
    Credit();
    EXPECT_EQ(_location.LastUnixTime, End);
    Credit();
    EXPECT_FLOAT_EQ(_location.TimeLimitedData->ResourcesSold.At(ResourceType::Beer), 0);
    // Both stamped calls announce a total, though neither adds to it; the call before the first
    // visit announced nothing.
    ASSERT_EQ(_sales.Count(), 2);
}

TEST_F(EventOfflineCreditTest, UnsavedRatesStillAnnounceAnUnchangedTotal) {
    _location.TimeLimitedData->ResourcesSold.Set(ResourceType::Beer, 40);
    _location.LastUnixTime = End - 3600;
    Credit();
    ASSERT_EQ(_sales.Count(), 1);
    // The event carries the total sold, not the gain, so an hour without rates shows the same 40
    // before and after.
    EXPECT_FLOAT_EQ(_sales[0].Value, 40);
    EXPECT_FLOAT_EQ(_sales[0].PreviousValue, 40);
}

TEST_F(EventOfflineCreditTest, WizardryCountsPointsPerGameHourAndNeedsItsRate) {
    _location.LocationType = LocationType::WizardryEvent;
    _location.LastUnixTime = End - 1800;
    Credit();
    // Unlike the sales above, a missing rate here means no event at all.
    EXPECT_TRUE(_changes.IsEmpty());

    // Set again before each credit, so that half an hour is owed whatever the last credit did to
    // the stamp.
    _location.LastUnixTime = End - 1800;
    Keep("Turnover", "3");
    Credit();
    ASSERT_EQ(_changes.Count(), 1);
    // Half an hour at a factor of 90 and 3 points per game hour makes 135.
    EXPECT_FLOAT_EQ(_changes[0].Value, 0.5f * GameHoursPerHour() * 3);
    EXPECT_EQ(_changes[0].Type, ResourceType::WizardryPoints);

    // A regular location gets nothing.
    _location.LocationType = LocationType::Regular;
    _location.LastUnixTime = End - 1800;
    Credit();
    EXPECT_EQ(_changes.Count(), 1);
}

TEST_F(EventOfflineCreditTest, FishingCountsByTheRowOfTheSavedProgressAndCatchesItsFish) {
    _location.Id = "EventFishing";
    _location.LocationType = LocationType::FishingEvent;
    // The table of rates comes with the location's content, so it has to be downloaded before the
    // economy is looked up.
    Await(Get::Service<CDN::LoadingContentService>()->UpdateContent({_location.Id.value_or("")}));
    const auto info = Get::Service<LocationsCacheSystem>()->GetData(_location.Id.value_or(""));
    ASSERT_TRUE(info);
    const auto economy = LocationInfoUtil::GetLocationEconomy<FishingLocationEventEconomy>(*info);
    ASSERT_TRUE(economy);
    const auto& rows = economy->PostEventCalculationData;
    ASSERT_GE(rows.Count(), 2);
    // The handler holds its own share of the list, which therefore lives as long as the
    // subscription, even past the end of the test body.
    const auto catches = Make<List<EventCollectibleObtain>>();
    ViewEventBus::Subscribe<EventCollectibleObtain>(
        Action<EventCollectibleObtain>(this, [catches](const auto& e) { catches->Add(e); }));

    // Between the second row and the next, and below every row.
    struct Case {
        float Progress;
        int Row;
    };
    // Just above the second row's progress that row counts; -1 lies below the whole table and
    // falls back to the first row.
    for (const Case& c : {Case{rows[1].PlayerLocationProgress + 0.01f, 1}, Case{-1, 0}}) {
        _location.TimeLimitedData = Make<TimeLimitedLocationData>();
        Keep("LastLocationProgress", ToText(c.Progress));
        // Two ids parted by a comma give two catches below, in the saved order. The names are made
        // up, so the ids are taken as they were saved.
        Keep("FishingEventFishIds", "Nobody,Nothing");
        _location.LastUnixTime = End - 3600;
        _changes.Clear();
        catches->Clear();
        Credit();

        const float hours = std::min(1.0f, WindowHours());
        const auto& row = rows[c.Row];
        ASSERT_EQ(_changes.Count(), 1);
        // The row's rate is per real hour: no game time factor here, unlike the wizardry points.
        EXPECT_FLOAT_EQ(_changes[0].Value,
                        hours * static_cast<float>(row.EventProgressIncrementPerHour));
        ASSERT_EQ(catches->Count(), 2);
        EXPECT_EQ(catches->First().CollectibleId, "Nobody");
        // The first id is paid from this column, and a part of a fish is dropped: 2.7 would give
        // 2.
        EXPECT_EQ(catches->First().Count, static_cast<int>(hours * row.FishCaughtBoot));
    }
}

} // namespace
} // namespace Testing
