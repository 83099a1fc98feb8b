/*
 * Decides whether a scheduled event location starts now, writes its saved record, and keeps its
 * flags, countdown and calendar entry up to date. TryCreateLocationEvent tests the window, raises
 * the flags and hands over to CreateLocationModel; UpdateLocationTimers later reads the start
 * saved there for as long as the run lasts. Starts are stored as the schedule gives them and moved
 * to the local clock only for comparison with now.
 */
#include "events/locations/location_event_availability_service.h"

#include "core/time/network_time_helper.h"
#include "core/utilities/location_info_util.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/locations/locations_system.h"
#include "world/model/global_location_item.h"

namespace Source {
namespace {

constexpr int SecondsPerDay = 86400;

// What a new run of each kind starts with: a stock of its resource and a purse of coins, both
// named constants of the location's balance.
struct StartValues {
    std::optional<ResourceType> Resource;
    std::string_view ResourceKey;
    std::string_view SoftCurrencyKey;
};

// Kinds without an entry get no resource and empty keys, which ConstantOf turns into 0, so their
// new record keeps the stock and coins it has.
StartValues StartValuesOf(LocationType type) {
    switch (type) {
    case LocationType::BreweryEvent:
        return {ResourceType::Beer, "LE1_BeerStartValue", "LE1_SoftCurrencyStartValue"};
    case LocationType::FishingEvent:
        return {ResourceType::Bread, "LE2_BreadStartValue", "LE2_SoftCurrencyStartValue"};
    case LocationType::ChocolateEvent:
        return {ResourceType::Chocolate, "LE3_ChocolateStartValue", "LE3_SoftCurrencyStartValue"};
    default: return {};
    }
}

// 0 without the balance or the constant, or when it is no number.
float ConstantOf(const Shared<LocationEconomy>& economy, std::string_view key) {
    if (!economy || key.empty()) return 0;
    const std::optional<std::string> text = economy->GetLocationConstantValue(key);
    return text ? ParseFloat(*text).value_or(0) : 0;
}

int NowSeconds() { return DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime()); }

} // namespace

void LocationEventAvailabilityService::Init() {
    Service::Init();
    _locationsSystem = Get::Service<LocationsSystem>();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _locationsCacheSystem = Get::Service<LocationsCacheSystem>();
    _locationSpecialLogicService = Get::Service<LocationSpecialLogicService>();
}

bool LocationEventAvailabilityService::TryCreateLocationEvent(
    DateTime globalStartIntervalDate, const TimeLimitedLocationSettingData& location,
    Shared<LocationModel>& locationModel) {
    const DateTime reference =
        location.IsLocalTime ? NetworkTimeHelper::GetLocalTime() : NetworkTimeHelper::GetTime();
    const int period = TimeLimitedEventExtensions::GetEventPeriodStartTime(
        location, globalStartIntervalDate, reference);
    const int start =
        DateTimeUtils::UnixTimeToLocalUnixTime(period + location.StartAt, location.IsLocalTime);
    const int now = NowSeconds();
    // Both ends are excluded: with a start of 1000 and a duration of 500, a run can begin from
    // 1001 to 1499.
    if (!(start < now && now < start + location.Duration)) return false;

    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(location.EventId);
    if (!info || !_locationSpecialLogicService->CheckStartPreCondition(info->LocationType))
        return false;

    // The goal and the flags are set only if the table knows the location; the run is listed as
    // active and recorded either way.
    if (const Shared<GlobalLocationItem> item = UpdateLocationStatus(location.EventId, true)) {
        item->GoalData = location.GoalData;
        item->IsPurchased.SetValue(true);
    }
    Get::ViewVars().ActiveEventLocations.Edit().Add(location.EventId);
    // Stores the start before its move to the local clock. UpdateLocationTimers converts the saved
    // value itself, so saving the converted one would shift it twice.
    locationModel = CreateLocationModel(location.EventId, period + location.StartAt);
    return true;
}

Shared<GlobalLocationItem>
LocationEventAvailabilityService::UpdateLocationStatus(const std::string& eventId, bool active) {
    const Shared<GlobalLocationItem> item = _locationsSystem->GetLocation(eventId);
    if (!item) return nullptr;
    // Both flags are written if either differs, so they leave here equal to each other.
    if (item->IsEventLocationRunning.Value() != active ||
        item->IsEventLocationVisible.Value() != active) {
        item->IsEventLocationRunning.SetValue(active);
        item->IsEventLocationVisible.SetValue(active);
    }
    return item;
}

Shared<LocationModel>
LocationEventAvailabilityService::CreateLocationModel(const std::string& eventId,
                                                      int startEventTime) {
    const Shared<LocationModel> model = _progressSurfingService->GetOrCreateLocation(eventId);
    TimeLimitedLocationData& data = *model->TimeLimitedData;
    data.StartEventTime = startEventTime;
    model->IsPurchased = true;
    // The week is fixed at the start; the reward system reads it back, so the week's supervisor
    // stays the same if the run crosses into another week.
    data.NumberOfWeek = DateTimeUtils::GetNumberOfWeek();

    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(eventId);
    const Shared<LocationEconomy> economy =
        info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
    const StartValues start = StartValuesOf(model->LocationType);
    if (start.Resource) {
        // Adds to whatever stock the record already holds.
        data.ResourcesCurrent.GetOrAdd(*start.Resource) += ConstantOf(economy, start.ResourceKey);
    }
    // Coins are only raised to the constant, never lowered: with a constant of 100, a purse of 30
    // becomes 100 and one of 250 stays.
    model->SoftCurrency = std::max(model->SoftCurrency, ConstantOf(economy, start.SoftCurrencyKey));
    return model;
}

void LocationEventAvailabilityService::UpdateLocationTimers(
    DateTime globalStartIntervalDate, const TimeLimitedLocationSettingData& location,
    EventCalendarModel& eventCalendarModel) {
    const int period = TimeLimitedEventExtensions::GetEventPeriodStartTime(
        location, globalStartIntervalDate, NetworkTimeHelper::GetLocalTime());
    const Shared<GlobalLocationItem> item = _locationsSystem->GetLocation(location.EventId);
    const bool isRunning = item && item->IsEventLocationRunning.Value();
    const Shared<LocationModel> saved =
        _progressSurfingService->Progress()->Locations.GetOr(location.EventId);
    // A run in progress keeps the start it was saved with, even if the period arithmetic now gives
    // another.
    int start =
        isRunning && saved ? saved->TimeLimitedData->StartEventTime : period + location.StartAt;

    const LocationType type = item ? item->LocationType : LocationType::Regular;
    eventCalendarModel.Id = location.EventId;
    eventCalendarModel.LocationType = type;
    eventCalendarModel.SpecialEventType = SpecialEventType::LocationEvent;
    eventCalendarModel.StartAt = DateTimeUtils::UnixTimeToDateTime(start);
    eventCalendarModel.Duration = location.Duration;
    eventCalendarModel.NextPeriodStart = eventCalendarModel.StartAt.AddSeconds(
        static_cast<double>(location.IntervalDays) * SecondsPerDay);
    eventCalendarModel.IsLocalTime = location.IsLocalTime;
    eventCalendarModel.IsActive = location.IsActive;
    if (!item) return;

    // Now is on the local wall clock, so a start in UTC is moved there first, as for the start and
    // the end of a run.
    const int now = NowSeconds();
    int localStart = DateTimeUtils::UnixTimeToLocalUnixTime(start, location.IsLocalTime);
    // Captures by reference, so the second call below sees the moved localStart. With a start of
    // 10000, NotifyAt 3600 and a duration of 7200, it holds strictly between 6400 and 17200.
    const auto isShown = [&] {
        return localStart - location.NotifyAt < now && now < localStart + location.Duration;
    };
    const bool canStart = _locationSpecialLogicService->CheckStartPreCondition(type);
    // A running event stays shown even if its schedule was switched off or its precondition no
    // longer holds; one that is not running needs both.
    bool isVisible = isShown() && (isRunning || (location.IsActive && canStart));
    // A window that passed without a run: announce the next period's.
    if (canStart && location.IsActive && !isRunning && localStart + location.Duration < now) {
        // The calendar entry was filled in above and keeps this period's start; only the item's
        // visibility and countdown move on.
        start += location.IntervalDays * SecondsPerDay;
        localStart = DateTimeUtils::UnixTimeToLocalUnixTime(start, location.IsLocalTime);
        isVisible = isShown();
    }
    item->IsEventLocationVisible.SetValue(isVisible);

    // Counts down to the start before a run, otherwise to the end. With a start of 1000 and a
    // duration of 600, a waiting event at 900 shows 100, and at 1200 the result is 400.
    const int left =
        !isRunning && localStart >= now ? localStart - now : localStart + location.Duration - now;
    item->EventLocationLeftSeconds.SetValue(static_cast<float>(left));
}

} // namespace Source
