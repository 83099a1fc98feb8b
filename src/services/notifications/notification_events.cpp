/*
 * Schedules the game's local notifications with texts from the push sheet. Creation withdraws the
 * offline reward's notification, sends the day reminders and checks the event locations; a change
 * in the star total repeats that last check. For an event location, the check announces either the
 * next start or, while the event runs, its end and the moment its offline income is full. Every
 * notification leaves through Send, which uses the type's number as its id.
 */
#include "services/notifications/notification_events.h"

#include "presentation/model/view_common_vars.h"
#include "services/notifications/notification_manager.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/offline/offline_income_timing_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "world/locations/locations_system.h"
#include "world/model/global_location_item.h"

namespace Corvane::Notifications {

namespace {

// These values index both the Ids of a row and the text parts in SendEvent, so all three must keep
// the same order.
enum EventKind { Available, Offline, Over };

// The three notifications of an event location, and their texts' keys.
struct EventNotifications {
    NotificationEventType Ids[3];
    const char* Prefix;
};

// Finds an event's row by its Available id; another id, even the Offline one of the same event,
// gives null. The rows spell out their ids because the numbers follow no common order: LE1 has
// Offline, Available, EventOver as 6, 7, 8, while LE2 has Available, EventOver, Offline as 9, 10,
// 11.
const EventNotifications* EventRowsOf(NotificationEventType available) {
    using enum NotificationEventType;
    static const EventNotifications rows[] = {
        {{LE1_Available, LE1_Offline, LE1_EventOver}, "push_le1_"},
        {{LE2_Available, LE2_Offline, LE2_EventOver}, "push_le2_"},
        {{LE3_Available, LE3_Offline, LE3_EventOver}, "push_le3_"},
        {{LE4_Available, LE4_Offline, LE4_EventOver}, "push_le4_"},
    };
    for (const EventNotifications& row : rows)
        if (row.Ids[Available] == available) return &row;
    return nullptr;
}

// Ties a kind of location to its notifications. A new event location needs a case here and a row
// in EventRowsOf; without the case, the event check skips it.
std::optional<NotificationEventType> AvailableIdOf(LocationType type) {
    switch (type) {
    case LocationType::BreweryEvent: return NotificationEventType::LE1_Available;
    case LocationType::FishingEvent: return NotificationEventType::LE2_Available;
    case LocationType::ChocolateEvent: return NotificationEventType::LE3_Available;
    case LocationType::WizardryEvent: return NotificationEventType::LE4_Available;
    default: return std::nullopt;
    }
}

// The local time at which offline income reaches its limit if the player leaves now: 7200 seconds
// give 2 hours from now.
DateTime OfflineFullTime(LocationType type) {
    const float seconds = Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(type);
    return DateTime::Now().AddHours(static_cast<double>(seconds / 3600.0f));
}

} // namespace

NotificationEvents::NotificationEvents(NotificationManager& manager)
    : _manager(manager), _locations(Get::Service<LocationsSystem>()) {}

Shared<NotificationEvents> NotificationEvents::Create(NotificationManager& manager) {
    const auto events = Make<NotificationEvents>(manager);
    events->CancelNotifications();
    events->PushDaysNotifications();
    events->EventLocationPushBehavior();
    // An event is announced only to players with enough stars, so a new total can make one
    // eligible that the check above passed over.
    Get::ViewVars().GlobalLocationStars.AddListener(
        events, [self = events.Get()](int) { self->EventLocationPushBehavior(); }, true);
    return events;
}

void NotificationEvents::Send(NotificationEventType type, const std::string& titleKey,
                              const std::string& textKey, DateTime time) {
    _manager.SendNotification(
        NotificationData{.Id = static_cast<int>(type),
                         .Title = Lang::Get(titleKey, ESheet::PushNotifications),
                         .Text = Lang::Get(textKey, ESheet::PushNotifications),
                         .Time = time},
        MinimalMinuteDelay);
}

// Withdraws only the offline reward's notification. The day reminders need no cancelling here, as
// Create sends them again under the same ids.
void NotificationEvents::CancelNotifications() {
    _manager.CancelNotification(NotificationEventType::Offlinereward);
}

void NotificationEvents::PushDaysNotifications() {
    // The reminders count calendar days from today's local noon, not 24-hour spans: after a start
    // at 23:00, the first one is due 13 hours later.
    const DateTime noon = DateTime::Now().Date().AddHours(12);
    const std::pair<NotificationEventType, const char*> reminders[] = {
        {NotificationEventType::Day1, "1"},
        {NotificationEventType::Day7, "7"},
        {NotificationEventType::Day3, "3"},
        {NotificationEventType::Day14, "14"},
    };
    for (const auto& [type, days] : reminders) {
        const std::string key = std::string("push_day") + days;
        // The same text gives both the key and the delay: "14" leads to "push_day14_title" and to
        // noon 14 days from today.
        Send(type, key + "_title", key + "_description", noon.AddDays(std::stoi(days)));
    }
}

void NotificationEvents::PushOfflineRewardNotification() {
    Send(NotificationEventType::Offlinereward, "push_offlinereward_title",
         "push_offlinereward_description",
         OfflineFullTime(Get::ViewVars().CurrentLocationType.Value()));
}

void NotificationEvents::PushPetChestNotification(DateTime time) {
    Send(NotificationEventType::DailyChest, "push_dailychest_title", "push_dailychest_description",
         time);
}

void NotificationEvents::PushMergeEnergyFull(DateTime time) {
    Send(NotificationEventType::Merge_EnergyFull, "push_merge_energy_title",
         "push_merge_energy_description", time);
}

void NotificationEvents::PushMergeEventStarted(DateTime time) {
    Send(NotificationEventType::Merge_Available, "push_merge_event_available_title",
         "push_merge_event_available_description", time);
}

void NotificationEvents::PushMergeEventOver(DateTime time) {
    Send(NotificationEventType::Merge_EventOver, "push_merge_event_over_title",
         "push_merge_event_over_description", time);
}

void NotificationEvents::PushMergeChestOpen(DateTime time) {
    Send(NotificationEventType::Merge_ChestOpen, "push_merge_chestopen_title",
         "push_merge_chestopen_description", time);
}

const Shared<TimeLimitedEventsSchedule>& NotificationEvents::Schedule() {
    // Fetched on first use and then kept. A null result is not kept as an answer, so the next call
    // tries again.
    if (!_schedule) _schedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();
    return _schedule;
}

void NotificationEvents::EventLocationPushBehavior() {
    const Shared<TimeLimitedEventsSchedule>& schedule = Schedule();
    // Without a schedule or without entries, nothing is sent or cancelled.
    if (!schedule) return;
    const auto entries = schedule->GetLocationEvents();
    if (entries.IsEmpty()) return;
    const DateTime globalStart = schedule->GlobalStartIntervalDate();
    for (const auto& entry : entries) {
        const Shared<GlobalLocationItem> item = _locations->GetLocation(entry->EventId);
        // An entry whose location is not known, or whose kind has no notifications, is skipped
        // without stopping the others.
        if (!item) continue;
        const std::optional<NotificationEventType> available = AvailableIdOf(item->LocationType);
        if (!available) continue;
        CheckEventPushNotification(globalStart, *entry, *available);
    }
}

void NotificationEvents::CheckEventPushNotification(
    DateTime globalStartIntervalDate, const TimeLimitedLocationSettingData& eventLocation,
    NotificationEventType type) {
    // The period of an event in UTC begins by the UTC date, as the event itself does; its times
    // are then moved to the wall clock that the device shows them by.
    const std::int64_t periodStart = TimeLimitedEventExtensions::GetEventPeriodStartTime(
        eventLocation, globalStartIntervalDate,
        eventLocation.IsLocalTime ? DateTime::Now() : DateTime::UtcNow());
    const std::int64_t start = DateTimeUtils::UnixTimeToLocalUnixTime(
        periodStart + eventLocation.StartAt, eventLocation.IsLocalTime);
    // The required stars and the duration are read from the entry found here by id; the start and
    // the interval come from the argument.
    const auto setting = Schedule()->GetLocationEvents().FirstOrDefault(
        [&](const auto& each) { return each->EventId == eventLocation.EventId; });
    if (!setting) return;
    const ViewCommonVars& vars = Get::ViewVars();
    // With too few stars the event is left alone; the listener set in Create runs this check again
    // when the total changes.
    if (vars.GlobalLocationStars.Value() < setting->RequiredStars) return;

    const Shared<GlobalLocationItem> item = _locations->GetLocation(eventLocation.EventId);
    // The event counts as running only if the location says so and the list of active events holds
    // it too. An unknown location falls through to the announcement of the next start.
    if (item && item->IsEventLocationRunning.Value() &&
        vars.ActiveEventLocations.Value().Contains(eventLocation.EventId)) {
        // The event has begun, so its announcement is out of date.
        _manager.CancelNotification(type);
        const DateTime offlineFull = OfflineFullTime(item->LocationType);
        const DateTime end = DateTimeUtils::UnixTimeToDateTime(start + setting->Duration);
        // A full offline income is worth telling only before the event ends: if it is full at
        // 18:00 and the event ends at 20:00, both notifications are sent; if the event ends at
        // 17:00, only the one about its end.
        if (offlineFull < end) PushEventOfflineCup(type, offlineFull);
        PushEventOver(type, end);
        return;
    }
    DateTime time = DateTimeUtils::UnixTimeToDateTime(start);
    // Both sides are wall-clock values, since the start was moved to local time above; comparing
    // with UTC would be off by the time zone. A start that has passed moves on by one interval:
    // with 14 days, a start on the 1st seen on the 3rd is announced for the 15th.
    if (start < DateTimeUtils::DateTimeToUnixTime(DateTime::Now()))
        time = time.AddDays(eventLocation.IntervalDays);
    PushEventAvailable(type, time);
}

// The type is the event's Available id whichever kind is sent; the id that goes out comes from the
// row. LE2_Available with Offline sends LE2_Offline with the key "push_le2_offline_title". A type
// without a row sends nothing.
void NotificationEvents::SendEvent(NotificationEventType type, int kind, DateTime time) {
    const EventNotifications* row = EventRowsOf(type);
    if (!row) return;
    static const char* const kinds[] = {"event_available", "offline", "event_over"};
    const std::string key = std::string(row->Prefix) + kinds[kind];
    Send(row->Ids[kind], key + "_title", key + "_description", time);
}

void NotificationEvents::PushEventAvailable(NotificationEventType type, DateTime time) {
    SendEvent(type, Available, time);
}

void NotificationEvents::PushEventOfflineCup(NotificationEventType type, DateTime time) {
    SendEvent(type, Offline, time);
}

void NotificationEvents::PushEventOver(NotificationEventType type, DateTime time) {
    SendEvent(type, Over, time);
}

} // namespace Corvane::Notifications
