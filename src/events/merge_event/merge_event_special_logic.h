// The merge event: a repeating special event that opens the merge board for the length of its run.
// It repeats every so many days from the schedule's start date, starting a fixed time into each
// period. Completed orders and merges that reach the top of a chain earn its points; at the end
// the unclaimed rewards are offered, then its record goes and the board is reset for the next run.
#pragma once

#include "events/model/special_event_view_origin.h"
#include "events/special/event_special_logic.h"
#include "ui/windows/popup.h"

namespace Corvane::Notifications {
class NotificationManager;
}

namespace Source {

class MergeEconomy;
class MergeEventSpecialLogic;
class MergeFeatureUnlockService;
class MergeService;
class MergeStorageService;
class PopupQueueService;
class SpecialEventRewardSystem;
class TimeLimitedEventsSchedule;
struct EventCollectMergeEventPoints;
struct EventMergeElementMerged;
struct EventRequestShowEventWindow;
struct EventRequestShowMilestoneEventWindow;

class MergeEventViewLogic : public EventSpecialViewLogic {
public:
    explicit MergeEventViewLogic(MergeEventSpecialLogic& specialLogic)
        : _specialLogic(specialLogic) {}

    void Init() override;
    void ShowMainWindow(bool isForce);
    void ShowProgressWindow(bool isEventExpired);

protected:
    void OnSubscribe() override;
    void OnUnsubscribe() override {}

private:
    void OnEventRequestShowEventTokenWindow(const EventRequestShowEventWindow& e);
    void OnShowProgressWindowRequested(const EventRequestShowMilestoneEventWindow& e);
    void ShowProgressWindowNow(PopupType type);

    MergeEventSpecialLogic& _specialLogic;
    Handle<PopupQueueService> _popupQueueService;
};

class MergeEventSpecialLogic
    : public EventSpecialLogic<SpecialEventViewOrigin, MergeEventViewLogic> {
public:
    static constexpr std::string_view MaxLevelPointsKey = "MergeMaxLevelElementPoints";

    std::string EventId() const override { return _eventId; }
    bool IsActive() const override { return _viewOrigin && _viewOrigin->IsEventRunning.Value(); }
    Source::SpecialEventType SpecialEventType() const { return _specialEventType; }
    const Shared<MergeEconomy>& Economy() const { return _economy; }

    void Init(const Shared<SpecialEventEconomy>& economy,
              const Shared<TimeLimitedEventSettingData>& data) override;
    Shared<EventGoalStateViewOrigin> GetViewOrigin() override;
    EventCalendarModel GetEventCalendarModel(int time) override;
    // Between this period's start and end, while not running: the next run's start is given back;
    // otherwise this run's start.
    bool IsEventTime(int& start, int& over, int time) const;
    bool TryActivateEvent(int unixTime) override;
    bool CanRevealEvent(int unixTime) override;
    void UpdateTimer(int unixTime) override;
    void ActivateEvent() override;

    // The start of this period's run, in local Unix seconds.
    int RunStart() const;

protected:
    Shared<MergeEventViewLogic> GetViewLogic() override { return Make<MergeEventViewLogic>(*this); }
    void OnSubscribe() override;
    void OnUnsubscribe() override {}
    void UpdateExpiredEvent() override;
    void DestroyModel() override;

private:
    void ScheduleNotifications();
    void OnEventCollectMergeEventPoints(const EventCollectMergeEventPoints& e);
    void OnEventMergeElementMerged(const EventMergeElementMerged& e);
    void AddPoints(int points);
    // Pays the points that the board holds and the record lacks, and notes the board's points as
    // the record's.
    void SettleBoardPoints();
    // The points of the bound board that the record counts; none where it names another board.
    std::optional<int> CountedBoardPoints() const;
    // Notes the board's points, or the record's count of them where that is higher.
    void NoteBoardPoints();
    int IntervalSeconds() const;

    Handle<SpecialEventRewardSystem> _specialEventRewardSystem;
    Handle<MergeStorageService> _mergeStorageService;
    Handle<MergeService> _mergeService;
    Handle<MergeFeatureUnlockService> _mergeFeatureUnlockService;
    Handle<Corvane::Notifications::NotificationManager> _notificationManager;
    Shared<TimeLimitedEventsSchedule> _timeLimitedEventsSchedule;
    Shared<MergeEconomy> _economy;
    std::string _eventId;
    Source::SpecialEventType _specialEventType{};
};

} // namespace Source
