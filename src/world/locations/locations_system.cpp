/*
 * Builds an item for each location in the settings and ties a view origin to it with listeners, so
 * that setting a value on the item is enough to update the screens. `InitializeSystem` creates the
 * items first and then lays the saved values over them. From then on, events about loading,
 * purchases, stars and currency change the items. A coroutine started in `Init` turns each item's
 * income end time into the seconds left, once a second.
 */
#include "world/locations/locations_system.h"

#include "engine/async/waits.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Keeps `to`, which lies in `origin`, equal to `from` for as long as the origin lives.
template <class T>
void Mirror(const EventVariable<T>& from, const Owner& origin, EventVariable<T>& to) {
    from.AddListener(origin, [&to](T value) { to.SetValue(value); }, true);
}

// `T` must match on both sides, so this overload serves plain fields, such as an `int` fed by an
// `EventVariable<int>`, and the one above serves observable ones.
template <class T> void Mirror(const EventVariable<T>& from, const Owner& origin, T& to) {
    from.AddListener(origin, [&to](T value) { to = value; }, true);
}

void MirrorCommonState(const GlobalLocationItem& item, BaseLocationItemViewOrigin& origin) {
    // Copied once, not mirrored, so the item's type must be set before its origin is made.
    origin.LocationType = item.LocationType;
    Mirror(item.IsCurrentlyUsed, &origin, origin.IsCurrentlyUsed);
    Mirror(item.IncomeSecondsLeft, &origin, origin.IncomeSecondsLeft);
    Mirror(item.IsPurchased, &origin, origin.IsPurchased);
    Mirror(item.IsAvailableForPurchase, &origin, origin.IsAvailableForPurchase);
    Mirror(item.RequiredStars, &origin, origin.RequiredStars);
    // The item holds a float and the origin a whole number, so `Mirror` does not fit and the
    // amount is converted here.
    item.SoftCurrency.AddListener(
        &origin, [&origin](float amount) { origin.SoftCurrency.SetValue(ToInt(amount)); }, true);
}

void AddRegularOrigin(const GlobalLocationItem& item) {
    const auto origin = Make<RegularLocationItemViewOrigin>(item.LocationId);
    Get::ViewVars().AllLocations.Edit().Add(origin);
    Mirror(item.CurrentStars, origin, origin->CurrentStars);
    MirrorCommonState(item, *origin);
}

void AddEventOrigin(const GlobalLocationItem& item, int durationSeconds) {
    const auto origin = Make<EventLocationItemViewOrigin>(item.LocationId);
    origin->GoalData = item.GoalData;
    origin->EventLocationTotalDuration = static_cast<float>(durationSeconds);
    Get::ViewVars().EventLocations.Edit().Add(origin);
    Mirror(item.EventLocationLeftSeconds, origin, origin->EventLocationLeftSeconds);
    Mirror(item.IsEventLocationRunning, origin, origin->IsEventLocationRunning);
    Mirror(item.IsEventLocationVisible, origin, origin->IsEventLocationVisible);
    MirrorCommonState(item, *origin);
}

// Events are matched by using the location id as the event id. The result is null without a
// schedule or a matching event.
Shared<TimeLimitedLocationSettingData> FindScheduledEvent(const std::string& locationId) {
    const auto schedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();
    if (!schedule) return nullptr;
    return schedule->GetLocationEvents().FirstOrDefault(
        [&](const auto& event) { return event->EventId == locationId; });
}

// Income runs for the full offline time after `leftAt`: leaving at 1000000 with 7200 seconds
// allowed gives an end at 1007200.
void SetIncomeEnd(GlobalLocationItem& item, std::int64_t leftAt) {
    const auto timing = Get::Service<OfflineIncomeTimingService>();
    item.IncomeEndUnixTime.SetValue(leftAt + ToInt(timing->FullOfflineSeconds(item.LocationType)));
}

} // namespace

void LocationsSystem::Init() {
    _cache = Get::Service<LocationsCacheSystem>();
    _locationLoadService = Get::Service<LocationLoadService>();

    Subscribe<EventProgressLoaded>([this](const auto& e) { InitializeSystem(*e.Progress); });
    Subscribe<EventNewProgressCreated>(&LocationsSystem::AnnounceViewLists);
    Subscribe(&LocationsSystem::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>([this](const auto& e) { StampVisit(e.Id); });
    Subscribe<EventLocationPurchased>([this](const auto& e) {
        if (const auto item = GetLocation(e.LocationId)) item->IsPurchased.SetValue(true);
    });
    Subscribe<EventGlobalStarsChanged>([this](const auto& e) { UpdateAvailability(e.Stars); });
    Subscribe<EventLocationStarsChanged>([this](const auto& e) {
        if (const auto item = GetLocation(e.LocationId)) item->CurrentStars.SetValue(e.StarsAmount);
    });
    Subscribe(&LocationsSystem::OnCurrencyChanged);
    // A change of the extra time moves the end for all locations, not just the current one.
    Get::Service<OfflineIncomeTimingService>()->OnExtraTimeChanged.Add(
        this, &LocationsSystem::UpdateIncomeEndTimes);
    // The countdown can run before any progress is loaded, as it then finds no items to update.
    StartCoroutine(CountDownIncome());
}

Shared<GlobalLocationItem> LocationsSystem::GetLocation(const std::string& id) const {
    return _locations.GetOr(id);
}

void LocationsSystem::ForeachLocation(
    const std::function<void(const std::string&, const Shared<GlobalLocationItem>&)>& action)
    const {
    if (!action) return;
    for (const Shared<GlobalLocationItem>& item : Locations()) action(item->LocationId, item);
}

int LocationsSystem::TotalStars() const {
    return Locations().Sum([](const auto& item) { return item->CurrentStars.Value(); });
}

void LocationsSystem::InitializeSystem(const PlayerProgressData& data) {
    // The registry must be emptied first, or `AddItem` would reject each known id as a duplicate
    // and keep the old item.
    _locations.Clear();
    Get::ViewVars().AllLocations.Edit().Clear();
    Get::ViewVars().EventLocations.Edit().Clear();
    for (const Shared<LocationInfo>& info : _cache->CachedLocations()) AddItem(*info);
    // Saved values are filled in only after this, but they still reach the announced origins
    // through the listeners.
    AnnounceViewLists();

    for (const auto& [id, model] : data.Locations) {
        const Shared<GlobalLocationItem> item = GetLocation(id);
        // A saved location that is no longer in the settings is skipped, and one without a save
        // keeps its default values.
        if (!item) continue;
        item->IsPurchased.SetValue(model->IsPurchased);
        item->CurrentStars.SetValue(model->Stars);
        item->LastUnixTime.SetValue(model->LastUnixTime);
        item->SoftCurrency.SetValue(model->SoftCurrency);
    }
    // Must follow the loop above, because the end times of locations left earlier start from the
    // saved `LastUnixTime`.
    UpdateIncomeEndTimes();
    // A total that has not changed will not be announced again.
    if (_announcedStars == TotalStars()) UpdateAvailability(*_announcedStars);
}

void LocationsSystem::AddItem(const LocationInfo& info) {
    const auto item = Make<GlobalLocationItem>(info.Id);
    // For a repeated id the first item stays, and the second entry gets no view origin.
    if (!_locations.TryAdd(info.Id, item)) return Log::Error("Duplicate location id: " + info.Id);

    const Shared<TimeLimitedLocationSettingData> event = FindScheduledEvent(info.Id);
    // Set before `AddEventOrigin`, which copies the goal data once. `RequiredStars` can be set at
    // the end because it is mirrored.
    if (event) item->GoalData = event->GoalData;
    item->LocationType = info.LocationType;
    if (info.LocationType == LocationType::Regular) {
        AddRegularOrigin(*item);
    } else {
        // An event location without a scheduled event gets a total duration of 0.
        AddEventOrigin(*item, event ? event->Duration : 0);
    }
    item->RequiredStars.SetValue(info.RequiredStars);
}

void LocationsSystem::AnnounceViewLists() {
    Guarded([] {
        Get::ViewVars().EventLocations.ForceEvent();
        Get::ViewVars().AllLocations.ForceEvent();
    });
}

void LocationsSystem::ResetLocations() {
    auto& saved = Get::Service<ProgressStorageService>()->ProgressData()->Locations;
    for (const Shared<LocationInfo>& info : _cache->CachedLocations()) {
        const Shared<LocationModel> old = saved.GetOr(info->Id);
        // Locations that were never saved have nothing to reset, and event locations keep their
        // saved state.
        if (!old || info->LocationType != LocationType::Regular) continue;
        // The old model must go first, so that `GetOrCreateLocation` makes a new one instead of
        // returning it. `old` still holds it for the permanent items copied next.
        saved.Remove(info->Id);
        Get::Service<ProgressSurfingService>()->GetOrCreateLocation(info->Id)->PermanentItems =
            old->PermanentItems;
    }
}

void LocationsSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    // Writes the flag on all items, which also clears it on the location just left.
    for (const auto& item : Locations()) item->IsCurrentlyUsed.SetValue(item->LocationId == e.Id);
    UpdateCurrentIncomeEndTime();
    StampVisit(e.Id);
}

void LocationsSystem::OnCurrencyChanged(const EventCurrencyChanged& e) {
    const Shared<GlobalLocationItem> current = CurrentLocation();
    // The soft currency amount is taken to belong to the current location, so the other items keep
    // their last known amounts.
    if (current && e.Type == CurrencyType::Soft) current->SoftCurrency.SetValue(e.Value);
}

void LocationsSystem::StampVisit(const std::string& id) {
    const Shared<GlobalLocationItem> item = GetLocation(id);
    // Stamped on both loading and unloading. Once the location is no longer current, its income
    // end is counted from this time.
    if (item) item->LastUnixTime.SetValue(DateTimeUtils::GetCurrentUnixTime());
}

void LocationsSystem::UpdateAvailability(int globalStars) {
    // Kept for `InitializeSystem`: rebuilt items need their availability set again, even when the
    // star total is the same and `LocationStarsSystem` publishes nothing.
    _announcedStars = globalStars;
    for (const Shared<GlobalLocationItem>& item : Locations()) {
        item->IsAvailableForPurchase.SetValue(globalStars >= item->RequiredStars.Value());
    }
}

void LocationsSystem::UpdateIncomeEndTimes() {
    const Shared<GlobalLocationItem> current = CurrentLocation();
    const std::int64_t now = DateTimeUtils::GetCurrentUnixTime();
    for (const Shared<GlobalLocationItem>& item : Locations()) {
        // The current location is treated as if the player left it now, the others as left at
        // their last stamp.
        SetIncomeEnd(*item, item == current ? now : item->LastUnixTime.Value());
    }
}

void LocationsSystem::UpdateCurrentIncomeEndTime() {
    if (const auto item = CurrentLocation())
        SetIncomeEnd(*item, DateTimeUtils::GetCurrentUnixTime());
}

Shared<GlobalLocationItem> LocationsSystem::CurrentLocation() const {
    return GetLocation(_locationLoadService->CurrentLocationId());
}

Routine LocationsSystem::CountDownIncome() {
    while (true) {
        // Moving the current location's end forward on each pass keeps its remaining time near the
        // full span, while the others run down.
        UpdateCurrentIncomeEndTime();
        const std::int64_t now = DateTimeUtils::GetCurrentUnixTime();
        for (const Shared<GlobalLocationItem>& item : Locations()) {
            // An end at 1007200 seen at 1001200 leaves 6000 seconds. Once the end has passed, the
            // result is 0, not a negative number.
            const std::int64_t left =
                std::max<std::int64_t>(0, item->IncomeEndUnixTime.Value() - now);
            item->IncomeSecondsLeft.SetValue(ToInt(static_cast<double>(left)));
        }
        co_await Seconds(1);
    }
}

} // namespace Source
