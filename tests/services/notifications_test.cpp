#include "engine/platform/preferences.h"
#include "host/headless/headless_host.h"
#include "host/notification_centre.h"
#include "presentation/model/view_common_vars.h"
#include "services/notifications/notification_center_handler.h"
#include "services/notifications/notification_events.h"
#include "services/notifications/notification_manager.h"
#include "services/notifications/notification_wrappers.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/offline/offline_income_timing_service.h"
#include "support/game_state.h"
#include "world/locations/locations_system.h"
#include "world/model/global_location_item.h"

namespace Testing {
namespace {

using namespace Corvane::Notifications;
using enum NotificationEventType;

NotificationManager& Manager() { return *Get::Service<NotificationManager>(); }

// The tests stay within March 2025, so a day and an hour are enough to name a time.
DateTime Local(int day, int hour, int minute = 0) {
    return DateTime(2025, 3, day, hour, minute, 0, DateTimeKind::Local);
}

class NotificationTimeTest : public HostTest {};

// The rule is a static function of the request and the delay, so the host alone is enough and no
// game is started.
TEST_F(NotificationTimeTest, ATimeIsAtLeastTheDelayAheadAndWithinTheHoursThatMayNotify) {
    // The test clocks stand at Monday 3 March 2025, 12:00, which is also the local zone.
    struct Case {
        DateTime Requested;
        int Delay;
        DateTime Expected;
    };
    const DateTime now = DateTime::Now();
    // The delay is a minimum: a request 10 minutes ahead with a delay of 30 moves to 12:30. Times
    // before 10:00 or from 23:00 on move to the next 10 o'clock hour and keep their minutes, so
    // 09:15 becomes 10:15 the same day and 23:05 becomes 10:05 the day after. 10:00 and 22:59 are
    // both inside and stay.
    const List<Case> cases{
        {now.AddMinutes(10), 30, now.AddMinutes(30)},
        {Local(4, 3), 0, Local(4, 10)},
        {Local(4, 9, 15), 0, Local(4, 10, 15)},
        {Local(4, 23, 5), 0, Local(5, 10, 5)},
        {Local(4, 10), 0, Local(4, 10)},
        {Local(4, 22, 59), 0, Local(4, 22, 59)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationManager::GetAvailableNotificationTime(c.Requested, c.Delay),
                  c.Expected)
            << c.Requested.ToIso8601() << " + " << c.Delay;
    }
}

class NotificationsTest : public GameTest {
protected:
    static std::string SavedList() {
        return Outside<IPreferences>().GetString(
            BaseMobileNotificationWrapper::NotificationSavesKey);
    }
    // This is the wrapper's own list, so a test can plant or change a record in place. The handler
    // exists only with permission, so call Enable first.
    static List<NotificationSave>& Records() {
        return Manager().Handler()->Wrapper().NotificationSaves();
    }
    static List<int> RecordIds() {
        return Records().Select([](const NotificationSave& save) { return save.InternalId; });
    }
    // The type's number is the notification's id. The result is null when nothing is pending and
    // points into the device's list, so copy the notification before a call that may remove it.
    const LocalNotification* Pending(NotificationEventType type) {
        return Notifications().Pending.Find(static_cast<int>(type));
    }
    // The game has to run before permission is given; the call sets EnablePush, creates the
    // handler and schedules the return reminders.
    void Enable() {
        StartGame();
        Manager().InitIOSNotification();
    }
};

TEST_F(NotificationsTest, WithoutPermissionNothingIsScheduledOrChecked) {
    StartGame();
    ASSERT_FALSE(GameState::Progress().EnablePush);
    EXPECT_FALSE(Manager().Handler());
    EXPECT_FALSE(Outside<INotifications>().FindChannel(AndroidNotificationWrapper::ChannelId()));
    // Leaving the game is what schedules the offline reminder once permission is there, so the
    // pause and the direct send below both try to get past the missing permission.
    GetHost().SetPaused(true);
    GetHost().SetPaused(false);
    RunFor(1);
    Manager().SendNotification({.Id = 3, .Text = "x", .Time = DateTime::Now().AddHours(2)}, 30);
    EXPECT_TRUE(Notifications().Pending.IsEmpty());
    EXPECT_EQ(SavedList(), "");
}

TEST_F(NotificationsTest, EnablingSchedulesTheReturnRemindersAtNoonOfTheirDays) {
    Enable();
    EXPECT_TRUE(GameState::Progress().EnablePush);
    const auto channel = Outside<INotifications>().FindChannel("harthold");
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->Name, "HartholdChannel");
    EXPECT_EQ(channel->Description, "Harthold Notification");
    EXPECT_EQ(channel->Importance, NotificationImportance::High);

    EXPECT_EQ(RecordIds(), (List<int>{0, 1, 4, 5})) << "Day1, Day7, Day3, Day14";
    // Days count from Monday the 3rd: one day on is the 4th, 3 + 3 = 6, 3 + 7 = 10 and 3 + 14 =
    // 17.
    const List<std::pair<NotificationEventType, int>> days{
        {Day1, 4}, {Day3, 6}, {Day7, 10}, {Day14, 17}};
    for (const auto& [type, day] : days) {
        const LocalNotification* pending = Pending(type);
        ASSERT_TRUE(pending) << NameOf(type);
        EXPECT_EQ(pending->FireTime, Local(day, 12)) << NameOf(type);
        EXPECT_EQ(pending->SmallIcon, "notify_icon_small");
        // The intent data carries the type's number as text; it comes back with the notification
        // that opens the game.
        EXPECT_EQ(pending->IntentData, std::to_string(static_cast<int>(type)));
    }
    EXPECT_EQ(Pending(Day1)->Title, "Your guests are waiting");
    EXPECT_EQ(Outside<IPreferences>().GetInt("NotificationID"), 5);

    const std::string saved = SavedList();
    // The saved list is text with these key names, so renaming a field of the record changes what
    // is stored.
    for (const char* key : {"\"Id\":0", "\"InternalId\":0", "\"Status\":false",
                            "\"FireTime\":", "\"Clicked\":false", "\"DeliveryTime\":"})
        EXPECT_NE(saved.find(key), std::string::npos) << key << " in " << saved;
    EXPECT_NE(Files::Read(DataPath(".harthold/notifications.txt"))
                  .value_or("")
                  .find("Your guests are waiting"),
              std::string::npos)
        << "the desktop lists what it would show";
}

TEST_F(NotificationsTest, SendingAnIdAgainReplacesItsPendingNotification) {
    Enable();
    // Both sends use id 3. The second time must win, and the record must be replaced along with
    // the pending notification.
    Manager().PushPetChestNotification(Local(5, 15));
    Manager().PushPetChestNotification(Local(6, 16));
    EXPECT_EQ(Pending(DailyChest)->FireTime, Local(6, 16));
    EXPECT_EQ(RecordIds().Where([](int id) { return id == 3; }).Count(), 1);
}

TEST_F(NotificationsTest, ACancelKeepsARecordWhoseTimePassedUnseen) {
    Enable();
    // The fire time lies an hour back and no delivery time is set, which is how a notification
    // looks that came due without the game noticing it.
    NotificationSave stale{.Id = 3, .InternalId = 3, .FireTime = DateTime::Now().AddHours(-1)};
    Records().Add(stale);
    Manager().CancelNotification(DailyChest);
    EXPECT_TRUE(RecordIds().Contains(3));

    // The planted record is still the last in the list. With a delivery time it counts as seen,
    // and the same cancel now removes it.
    Records().Last().DeliveryTime = DateTime::Now();
    Manager().CancelNotification(DailyChest);
    EXPECT_FALSE(RecordIds().Contains(3)) << "one seen delivered goes";
}

TEST_F(NotificationsTest, LosingFocusRemindsOfTheOfflineIncome) {
    Enable();
    EXPECT_FALSE(Pending(Offlinereward));
    GetHost().SetPaused(true);
    // Seconds become hours: 7200 would give 2.
    const float hours = Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(
                            Get::ViewVars().CurrentLocationType.Value()) /
                        3600.0f;
    const LocalNotification* pending = Pending(Offlinereward);
    ASSERT_TRUE(pending);
    // Noon plus those hours may fall into the night, so the expected time passes through the same
    // rule, with the delay of 30 minutes.
    EXPECT_EQ(pending->FireTime, NotificationManager::GetAvailableNotificationTime(
                                     DateTime::Now().AddHours(static_cast<double>(hours)), 30));
    GetHost().SetPaused(false);

    // Enable is not called again, so the handler can come only from the saved permission.
    Restart();
    EXPECT_TRUE(Manager().Handler()) << "the save keeps the permission";
    EXPECT_FALSE(Pending(Offlinereward)) << "a new start drops the reminder";
}

TEST_F(NotificationsTest, ANotificationThatArrivesWhileTheGameIsInFrontIsDropped) {
    Enable();
    Manager().SendNotification({.Id = 3, .Text = "soon", .Time = Local(3, 13)}, 30);
    // It is 12:00, so 61 minutes lead to 13:01, just past the fire time. The run that follows lets
    // the game notice the arrival.
    Pass(TimeSpan::FromMinutes(61));
    RunFor(1);
    EXPECT_FALSE(Pending(DailyChest));
    EXPECT_FALSE(RecordIds().Contains(3));
}

TEST_F(NotificationsTest, OpeningTheGameFromANotificationRemovesItsRecord) {
    Enable();
    // This is a copy, because the check below removes the pending original.
    const LocalNotification day1 = *Pending(Day1);
    Notifications().Opening = day1;
    Manager().Handler()->CheckStatusAll();
    EXPECT_FALSE(RecordIds().Contains(0));
    EXPECT_FALSE(Pending(Day1));
    EXPECT_TRUE(RecordIds().Contains(1));
}

// The device goes on reporting the notification that opened the game for as long as it runs.
TEST_F(NotificationsTest, TheNotificationThatOpenedTheGameIsHandledOnce) {
    Enable();
    // The opening notification fired 20 hours ago and has the id of the offline reminder, so the
    // record planted below belongs to it.
    Notifications().Opening = LocalNotification{.Id = static_cast<int>(Offlinereward),
                                                .FireTime = DateTime::Now().AddHours(-20),
                                                .IntentData = "2"};
    Records().Add(NotificationSave{.Id = 2, .InternalId = 2, .Delivered = true});
    Manager().Handler()->CheckStatusAll();
    EXPECT_FALSE(RecordIds().Contains(2));

    // Leaving schedules the reminder again, and the checks on leaving and coming back keep it.
    GetHost().SetPaused(true);
    // The device still reports the old opening, and the new reminder has the same id 2. Handling
    // that opening a second time would delete the new reminder.
    ASSERT_TRUE(Pending(Offlinereward));
    GetHost().SetPaused(false);
    RunFor(1);
    EXPECT_TRUE(RecordIds().Contains(2));
    ASSERT_TRUE(Pending(Offlinereward));

    // Opened later from another notification, the game handles that one.
    Notifications().Opening = *Pending(Offlinereward);
    Manager().Handler()->CheckStatusAll();
    EXPECT_FALSE(Pending(Offlinereward));
}

// The schedule is changed after the start and before permission is given, so the first reminders
// are already worked out from this one entry. It starts 2 days into a period of 14 and lasts 3,
// which makes 5 to 8 March for the period that began on the 3rd.
class EventNotificationsTest : public NotificationsTest {
protected:
    void SetUp() override {
        StartGame();
        entry = Make<TimeLimitedLocationSettingData>();
        entry->EventId = "Location1";
        entry->IntervalDays = 14;
        entry->StartAt = static_cast<int>(TimeSpan::FromDays(2).TotalSeconds());
        entry->Duration = static_cast<int>(TimeSpan::FromDays(3).TotalSeconds());
        entry->IsLocationEvent = true;
        // This one alone, in place of the event locations of the shipped schedule.
        auto& events = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>()->Events;
        events.RemoveAll([](const auto& event) { return event->IsLocationEvent; });
        events.Add(entry);
        // The inn has to be of an event kind, because a regular one gets no event reminders.
        Item().LocationType = LocationType::BreweryEvent;
    }
    static GlobalLocationItem& Item() {
        return *Get::Service<LocationsSystem>()->GetLocation("Location1");
    }
    // Expected times go through the manager's rule too: midnight on 5 March becomes 10:00 that
    // day.
    static DateTime Moved(DateTime time) {
        return NotificationManager::GetAvailableNotificationTime(time, 30);
    }

    // The schedule shares this object, so a change made here changes the running schedule.
    // Reminders already pending stay as they are until the push behaviour runs again.
    Shared<TimeLimitedLocationSettingData> entry;
};

TEST_F(EventNotificationsTest, AComingEventLocationIsAnnouncedForItsStart) {
    Manager().InitIOSNotification();
    // The schedule's periods of 14 days began on Monday 3 March; the event starts two days in.
    ASSERT_TRUE(Pending(LE1_Available));
    EXPECT_EQ(Pending(LE1_Available)->FireTime, Moved(DateTime(2025, 3, 5)));
    EXPECT_FALSE(Pending(LE1_EventOver));

    SetUtcNow(DateTime(2025, 3, 6, 12, 0, 0, DateTimeKind::Utc));
    Manager().Events()->EventLocationPushBehavior();
    // The start on the 5th is past, so the next one counts: 3 + 14 + 2 = 19 March.
    EXPECT_EQ(Pending(LE1_Available)->FireTime, Moved(DateTime(2025, 3, 19)))
        << "a start that has passed is announced for the next period";
}

TEST_F(EventNotificationsTest, ARunningEventLocationRemindsOfItsEndAndOfAFullTill) {
    // No trip or timer starts the event here, so the inn's flag and the list of active locations
    // are both set by hand.
    Item().IsEventLocationRunning.SetValue(true);
    Get::ViewVars().ActiveEventLocations.SetValue({"Location1"});
    Manager().InitIOSNotification();
    EXPECT_FALSE(Pending(LE1_Available));
    ASSERT_TRUE(Pending(LE1_EventOver));
    // The end is the start plus the duration: 3 + 2 + 3 = 8 March.
    EXPECT_EQ(Pending(LE1_EventOver)->FireTime, Moved(DateTime(2025, 3, 8)));
    EXPECT_TRUE(Pending(LE1_Offline)) << "the till fills before the end";

    // The old reminders are cleared so that they cannot satisfy the checks below.
    Notifications().Pending.Clear();
    // Half an hour from now.
    entry->StartAt = 0;
    // Counted from midnight, 12 hours 30 minutes end at 12:30, and the clock stands at 12:00.
    entry->Duration = static_cast<int>(TimeSpan::FromMinutes(12 * 60 + 30).TotalSeconds());
    Manager().Events()->EventLocationPushBehavior();
    EXPECT_TRUE(Pending(LE1_EventOver));
    EXPECT_FALSE(Pending(LE1_Offline)) << "an event that ends first gets no till reminder";
}

// An hour behind UTC, the device reads 11:00; the period began on Monday 3 March either way.
TEST_F(EventNotificationsTest, EventRemindersFollowTheWallClockOfTheDevice) {
    SetLocalOffset(TimeSpan::FromHours(-1));
    const auto startAt = [this](int hour) {
        // The half hour is added here, so 11 stands for 11:30, or 690 minutes after the period
        // began.
        entry->StartAt = static_cast<int>(TimeSpan::FromMinutes(hour * 60 + 30).TotalSeconds());
    };
    startAt(11);
    Manager().InitIOSNotification();
    ASSERT_TRUE(Pending(LE1_Available));
    // From 11:00 on the device, 11:30 is exactly the minimum delay of 30 minutes ahead, so the
    // time is not moved.
    EXPECT_EQ(Pending(LE1_Available)->FireTime, Moved(DateTime(2025, 3, 3, 11, 30, 0)))
        << "a start half an hour away is announced in this period";

    // 12:30 in UTC is 11:30 on the device.
    entry->IsLocalTime = false;
    startAt(12);
    Manager().Events()->EventLocationPushBehavior();
    EXPECT_EQ(Pending(LE1_Available)->FireTime, Moved(DateTime(2025, 3, 3, 11, 30, 0)));

    Item().IsEventLocationRunning.SetValue(true);
    Get::ViewVars().ActiveEventLocations.SetValue({"Location1"});
    Manager().Events()->EventLocationPushBehavior();
    ASSERT_TRUE(Pending(LE1_EventOver));
    // The end is 12:30 UTC three days later, which the device shows as 11:30 on 6 March.
    EXPECT_EQ(Pending(LE1_EventOver)->FireTime, Moved(DateTime(2025, 3, 6, 11, 30, 0)));
}

TEST_F(EventNotificationsTest, TooFewStarsSendNothingUntilTheStarsChange) {
    entry->RequiredStars = 2;
    Manager().InitIOSNotification();
    EXPECT_FALSE(Pending(LE1_Available));
    // Nothing but the star count changes here: the reminder has to follow from the variable
    // itself, without another call to the push behaviour.
    Get::ViewVars().GlobalLocationStars.SetValue(2);
    EXPECT_TRUE(Pending(LE1_Available));

    Notifications().Pending.Clear();
    Item().LocationType = LocationType::Regular;
    Manager().Events()->EventLocationPushBehavior();
    EXPECT_FALSE(Pending(LE1_Available) || Pending(LE1_EventOver) || Pending(LE1_Offline))
        << "a regular inn has no event reminders";
}

} // namespace
} // namespace Testing
