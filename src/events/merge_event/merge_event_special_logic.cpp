/*
 * Runs the merge event from its schedule to its end: works out the current run, drives the timer,
 * notifications and windows, and counts points. ActivateEvent takes up the saved record or makes a
 * new one, fills the view origin and starts the merge service; DestroyModel clears all of that so
 * the next run can begin. Points are kept twice, as a total on the board and as event points in
 * the progress record. The record also notes how much of the board's total it has counted, and
 * that note lets the two be reconciled after one of them was written without the other.
 */
#include "events/merge_event/merge_event_special_logic.h"

#include "core/time/network_time_helper.h"
#include "events/model/live_events.h"
#include "events/special/special_event_reward_system.h"
#include "merge/model/merge_economy.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_model.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/tutorial/merge_feature_unlock_service.h"
#include "services/notifications/notification_manager.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Source {
namespace {

using Corvane::Notifications::NotificationEventType;
using Corvane::Notifications::NotificationManager;

constexpr int SecondsPerDay = 86400;

int LocalNow() { return DateTimeUtils::DateTimeToUnixTime(NetworkTimeHelper::GetLocalTime()); }

// Points only grow, and stop at the most an int holds.
int PointsAfter(int points, std::int64_t added) {
    // The sum is made in 64 bits so that it cannot overflow before it is clamped: 2147483640 plus
    // 100 gives 2147483647. A negative addition counts as 0, so 50 plus -5 stays 50.
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{points} + std::max<std::int64_t>(added, 0), 0,
                                 std::numeric_limits<int>::max()));
}

} // namespace

// The view logic.

void MergeEventViewLogic::Init() { _popupQueueService = Get::Service<PopupQueueService>(); }

void MergeEventViewLogic::OnSubscribe() {
    SubscribeOnView(&MergeEventViewLogic::OnEventRequestShowEventTokenWindow);
    SubscribeOnView(&MergeEventViewLogic::OnShowProgressWindowRequested);
}

void MergeEventViewLogic::OnEventRequestShowEventTokenWindow(const EventRequestShowEventWindow& e) {
    // Requests are broadcast for all events, so those with another id are left alone.
    if (e.EventId != _specialLogic.EventId()) return;
    if (e.IsActive)
        ShowMainWindow(e.IsForce);
    else
        ShowProgressWindow(false);
}

void MergeEventViewLogic::ShowMainWindow(bool isForce) {
    if (PopupManager::Instance()->IsPopupShowed(PopupType::MergeWindow)) return;
    // A forced request skips the queue and publishes at once; otherwise the same publication waits
    // as the callback of a queued request.
    if (isForce) {
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
        return;
    }
    _popupQueueService->RequestPopupShow(
        PopupType::MergeWindow, {},
        {this,
         [] { ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow}); }},
        0);
}

void MergeEventViewLogic::ShowProgressWindow(bool isEventExpired) {
    const PopupType type =
        isEventExpired ? PopupType::MergeEventFinishedWindow : PopupType::MergeEventMilestonePopup;
    // With the merge window open the popup is shown directly over it; otherwise it waits its turn
    // in the queue.
    if (PopupManager::Instance()->IsPopupShowed(PopupType::MergeWindow))
        return ShowProgressWindowNow(type);
    _popupQueueService->RequestPopupShow(type, {},
                                         {this, [this, type] { ShowProgressWindowNow(type); }}, 0);
}

void MergeEventViewLogic::ShowProgressWindowNow(PopupType type) {
    PopupManager& popups = *PopupManager::Instance();
    // The check is repeated here because a queued request may run long after it was made, when the
    // same popup is already open.
    if (popups.IsPopupShowed(type)) return;
    // The origin is fetched at the moment of showing, not when the request was queued, so the
    // popup gets the state of that moment.
    const Shared<EventGoalStateViewOrigin> origin = _specialLogic.ViewOrigin();
    popups.ShowPopup(type, origin);
}

void MergeEventViewLogic::OnShowProgressWindowRequested(
    const EventRequestShowMilestoneEventWindow& e) {
    if (e.EventId == _specialLogic.EventId()) ShowProgressWindow(e.IsEventExpired);
}

// The special logic.

void MergeEventSpecialLogic::Init(const Shared<SpecialEventEconomy>& economy,
                                  const Shared<TimeLimitedEventSettingData>& data) {
    _eventId = data->EventId;
    _economy = economy.As<MergeEconomy>();
    // The cast gives null for balance data of another kind. Stopping here keeps the later uses of
    // the economy, which do not check it, from meeting a null.
    if (!_economy) throw StateError(Format("The event {0} has no merge balance data", _eventId));
    _specialEventType = _economy->SpecialEventType;
    EventSpecialLogic::Init(economy, data);
    _mergeStorageService = Get::Service<MergeStorageService>();
    _mergeService = Get::Service<MergeService>();
    _mergeFeatureUnlockService = Get::Service<MergeFeatureUnlockService>();
    _notificationManager = Get::Service<NotificationManager>();
    _specialEventRewardSystem = Get::Service<SpecialEventRewardSystem>();
    _timeLimitedEventsSchedule = EconomyUtils::GetEconomy<TimeLimitedEventsSchedule>();
    // Has to come last: it needs the notification manager, and RunStart needs the schedule.
    // Without the schedule RunStart would return the bare StartAt, which for a repeating event is
    // only an offset into the period.
    ScheduleNotifications();
}

Shared<EventGoalStateViewOrigin> MergeEventSpecialLogic::GetViewOrigin() {
    if (_viewOrigin) return _viewOrigin;
    auto origin = Make<SpecialEventViewOrigin>();
    origin->SpecialEventType = _specialEventType;
    origin->EventId = _eventId;
    return origin;
}

int MergeEventSpecialLogic::IntervalSeconds() const {
    // An interval of 7 days gives 604800 seconds.
    return _tleSetting->IntervalDays * SecondsPerDay;
}

// A schedule entry without a period runs once, at its own start.
int MergeEventSpecialLogic::RunStart() const {
    if (_tleSetting->IntervalDays <= 0 || !_timeLimitedEventsSchedule) return _tleSetting->StartAt;
    const int periodStart = TimeLimitedEventExtensions::GetPeriodStartTime(
        _timeLimitedEventsSchedule->GlobalStartIntervalDate(), NetworkTimeHelper::GetLocalTime(),
        _tleSetting->IntervalDays);
    // A clock near the end of the 32-bit seconds must not wrap the start, nor the ends and next
    // periods that are added to it, so the start keeps a year and more of room on either side.
    constexpr std::int64_t room = 400LL * 24 * 60 * 60;
    // StartAt is an offset here, not a date: a period that begins at 1000000 with StartAt 86400
    // starts its run at 1086400, one day in. The sum is made in 64 bits and clamped before it is
    // narrowed.
    const std::int64_t start = std::int64_t{periodStart} + _tleSetting->StartAt;
    return static_cast<int>(Clamp<std::int64_t>(start, std::numeric_limits<int>::min() + room,
                                                std::numeric_limits<int>::max() - room));
}

EventCalendarModel MergeEventSpecialLogic::GetEventCalendarModel(int /*time*/) {
    EventCalendarModel model;
    model.Id = _eventId;
    model.LocationType = LocationType::Regular;
    model.SpecialEventType = _specialEventType;
    model.StartAt = DateTimeUtils::UnixTimeToDateTime(RunStart());
    // For an entry without a period the interval is 0, so the next start equals this one.
    model.NextPeriodStart = model.StartAt.AddSeconds(IntervalSeconds());
    model.Duration = _tleSetting->Duration;
    model.IsLocalTime = _tleSetting->IsLocalTime;
    model.IsActive = _tleSetting->IsActive;
    return model;
}

bool MergeEventSpecialLogic::IsEventTime(int& start, int& over, int time) const {
    const int runStart = RunStart();
    over = runStart + _tleSetting->Duration;
    // Both ends are excluded. With a run start of 1000, a duration of 500 and a 7-day interval,
    // time 1200 gives true with start 605800 and over 1500, while 1000 and 1500 give false with
    // start 1000. An event already running gives false too, so it is not activated again.
    const bool isTime = runStart < time && time < over && !_viewOrigin->IsEventRunning.Value();
    start = isTime ? runStart + IntervalSeconds() : runStart;
    return isTime;
}

bool MergeEventSpecialLogic::TryActivateEvent(int unixTime) {
    // Only answers whether a run is due; the two times are discarded and nothing is changed. The
    // activation itself happens in ActivateEvent.
    int start = 0, over = 0;
    return IsEventTime(start, over, unixTime);
}

bool MergeEventSpecialLogic::CanRevealEvent(int unixTime) {
    const bool isRunning = _viewOrigin->IsEventRunning.Value();
    // A running event is measured from its recorded start, so a new period or a changed schedule
    // does not move its end.
    const int start = isRunning && _model ? _model->StartEventTime : RunStart();
    return _tleSetting->NotifyAt < unixTime && unixTime < start + _tleSetting->Duration &&
           (isRunning || _tleSetting->IsActive);
}

void MergeEventSpecialLogic::UpdateTimer(int now) {
    const bool isRunning = _viewOrigin->IsEventRunning.Value();
    const Shared<TLEModel> record = Progress().TLEModels.GetOr(_eventId);
    // The recorded start takes precedence over the schedule for the same reason as in
    // CanRevealEvent.
    int start = record ? record->StartEventTime : RunStart();
    const int duration = _tleSetting->Duration;
    const int lead = _tleSetting->NotifyAt;
    bool isVisible =
        start - lead < now && now < start + duration && (_tleSetting->IsActive || isRunning);
    // This run is over and was not being played, so the timer turns to the next one. A running
    // event is left on its old start, as it still has to be ended.
    if (start + duration < now && _tleSetting->IsActive && !isRunning) {
        start += IntervalSeconds();
        isVisible = start - lead < now && now < start + duration;
    }
    _viewOrigin->IsEventVisible.SetValue(isVisible);
    // Counts down to the start before the run, and to the end once it has begun. With start 1000
    // and duration 500, an event not yet running shows 50 at 950 and 300 at 1200; at 2000, with a
    // 7-day interval, it has moved on to 605800 and shows 603800.
    const int left = start - now + (isRunning || start < now ? duration : 0);
    _viewOrigin->EventLeftSeconds.SetValue(static_cast<float>(left));
}

void MergeEventSpecialLogic::ScheduleNotifications() {
    int start = 0, over = 0;
    const bool isTime = IsEventTime(start, over, LocalNow());
    // Cancelled before the early return, so an outdated reminder goes even when no new one is set.
    _notificationManager->CancelNotification(NotificationEventType::Merge_Available);
    const DateTime startDate = DateTimeUtils::UnixTimeToDateTime(start);
    if (startDate <= DateTime::Now()) return;
    // Inside a run that is not yet active, start is already the next run's, so this announces the
    // next one and the code below the end of the present one. Before a run it announces that run,
    // and no end is scheduled.
    _notificationManager->PushMergeEventStarted(startDate);
    if (!isTime) return;
    _notificationManager->CancelNotification(NotificationEventType::Merge_EventOver);
    _notificationManager->PushMergeEventOver(DateTimeUtils::UnixTimeToDateTime(over));
}

void MergeEventSpecialLogic::ActivateEvent() {
    // A second call while the event is active changes nothing; DestroyModel clears the model to
    // allow the next activation.
    if (_model) return;
    auto& records = Progress().TLEModels;
    _model = records.GetOr(_eventId);
    // A record found in the save is continued with its start, points and claimed rewards. Only a
    // new run gets a fresh record, whose start is fixed here for the rest of the run.
    if (!_model) {
        _model = Make<TLEModel>();
        _model->SpecialEventType = _economy->SpecialEventType;
        _model->StartEventTime = RunStart();
        for (const auto& reward : _economy->MilestoneRewards())
            _model->RewardItemStates.Set(reward->Milestone, RewardItemState::NotClaimed);
        records.Set(_eventId, _model);
    }
    InitViewOriginData();
    auto milestones = GetMilestones(*_economy);
    for (const auto& milestone : milestones) {
        // A milestone that the record does not know, such as one added to the balance after the
        // run began, counts as not claimed.
        milestone->RewardItemState.SetValue(
            _model->RewardItemStates.GetOr(milestone->MilestoneId, RewardItemState::NotClaimed));
    }
    _viewOrigin->Milestones.SetValue(std::move(milestones));
    // The milestones are in the origin by now, so the progress is worked out against this run's
    // goals with their claim states.
    _specialEventRewardSystem->UpdateGoalProgress(*_viewOrigin,
                                                  static_cast<float>(_model->EventPoints));
    _viewOrigin->IsEventRunning.SetValue(true);
    _viewOrigin->IsEventVisible.SetValue(true);
    _mergeService->InitMergeService(_economy, _viewOrigin);
    // Comes after the record and the milestones are set up, because settling may add to the event
    // points and refresh the goal progress once more.
    SettleBoardPoints();
    _mergeFeatureUnlockService->SetFeatureUnlocked(true);
}

void MergeEventSpecialLogic::OnSubscribe() {
    Subscribe(&MergeEventSpecialLogic::OnEventCollectMergeEventPoints);
    Subscribe(&MergeEventSpecialLogic::OnEventMergeElementMerged);
}

void MergeEventSpecialLogic::OnEventCollectMergeEventPoints(const EventCollectMergeEventPoints& e) {
    AddPoints(e.Points);
}

void MergeEventSpecialLogic::OnEventMergeElementMerged(const EventMergeElementMerged& e) {
    // Merges below the top level earn nothing.
    if (!e.Element || !e.Element->IsMaxLevel()) return;
    const auto text = _economy->GetConstantValue(MaxLevelPointsKey);
    const auto points = text ? ParseInt(*text) : std::nullopt;
    // A missing constant and one that is not a number end alike. The constant is read at each
    // top-level merge and not in Init, so bad balance data shows itself only at that point.
    if (!points)
        throw FormatError(Format("The constant {0} is no whole number", MaxLevelPointsKey));
    AddPoints(*points);
}

// The board is written at once with what earned the points, and with them; the progress follows
// later. Where the record counts more of the board's points than the board holds, the board on disk
// is older than the progress (its write failed on a full disk and the progress's did not, or the
// file was put back): what it earns again up to that count is paid already.
void MergeEventSpecialLogic::AddPoints(int points) {
    if (!_model) return;
    // Without a board there is nothing to compare with, and the points are paid in full.
    std::int64_t paid = points;
    if (const auto& board = _mergeStorageService->Model()) {
        const int earned = board->EarnedPoints;
        board->EarnedPoints = PointsAfter(earned, points);
        // Take a board at 40 whose record counts 50. Earning 30 brings the board to 70, of which
        // 50 are counted, so 20 are paid and 10 reported. Had the board stood at 10, it would
        // reach 40, still below 50, and nothing would be paid.
        const int counted = std::max(earned, CountedBoardPoints().value_or(0));
        paid = std::max(board->EarnedPoints - counted, 0);
        if (paid < points)
            Log::Warning(Format("{0} of the merge board's points are counted already: the board "
                                "was written before they were earned last",
                                points - paid));
    }
    _model->EventPoints = PointsAfter(_model->EventPoints, paid);
    // Raises the record's count to the board's new total. Without this the next SettleBoardPoints
    // would see the points as uncounted and pay them a second time.
    NoteBoardPoints();
    _specialEventRewardSystem->UpdateGoalProgress(*_viewOrigin,
                                                  static_cast<float>(_model->EventPoints));
}

// Only the board that the record names pays what it holds beyond what the record counted: a board
// made afresh, a cloud copy's record of another board or none (a save of an older version) pays
// nothing. A board with fewer points than counted (its last writes failed, or its file was put
// back) keeps the count, so that earning them again pays nothing.
void MergeEventSpecialLogic::SettleBoardPoints() {
    const auto& board = _mergeStorageService->Model();
    if (!_model || !board) return;
    const std::optional<int> counted = CountedBoardPoints();
    // A board at 70 with 50 counted pays the missing 20. A count of 0 and no count differ: 0 pays
    // the board's whole total, no count pays nothing.
    if (counted && board->EarnedPoints > *counted) {
        Log::Warning(Format("The merge board holds {0} points that the event's record lacks; "
                            "they are counted now",
                            board->EarnedPoints - *counted));
        _model->EventPoints =
            PointsAfter(_model->EventPoints, std::int64_t{board->EarnedPoints} - *counted);
        _specialEventRewardSystem->UpdateGoalProgress(*_viewOrigin,
                                                      static_cast<float>(_model->EventPoints));
    } else if (counted && board->EarnedPoints < *counted) {
        Log::Warning(Format("The merge board holds {0} points fewer than the event's record "
                            "counts; earned again, they are not paid again",
                            *counted - board->EarnedPoints));
    }
    // Done in every case, also when nothing was counted for this board: the record is then tied to
    // the board at its present total, and only what is earned from here on is paid.
    NoteBoardPoints();
}

std::optional<int> MergeEventSpecialLogic::CountedBoardPoints() const {
    const auto& board = _mergeStorageService->Model();
    if (!_model || !board || IsBlank(board->ClaimsMark)) return std::nullopt;
    // The note has the form mark:count, for example "ab:50". The colon belongs to the compared
    // prefix so that a mark "a" does not match a note for the board "ab".
    const std::string mark = board->ClaimsMark + ":";
    const std::string noted = _model->BoardPoints.value_or("");
    if (!noted.starts_with(mark)) return std::nullopt;
    const std::optional<int> counted = ParseInt(noted.substr(mark.size()));
    // A note whose count is unreadable or negative is treated as no note, so it cannot cause a
    // payment.
    if (!counted || *counted < 0) return std::nullopt;
    return counted;
}

void MergeEventSpecialLogic::NoteBoardPoints() {
    const auto& board = _mergeStorageService->Model();
    if (!_model || !board) return;
    // The old count is read before the note is overwritten, and the higher value wins: a board at
    // 40 with 50 counted is noted as 50 again. A note for another board gives no count, so this
    // board's own total is used.
    const int counted = std::max(board->EarnedPoints, CountedBoardPoints().value_or(0));
    _model->BoardPoints = Format("{0}:{1}", board->ClaimsMark, counted);
}

void MergeEventSpecialLogic::UpdateExpiredEvent() {
    EndAfterLastWindow(PopupType::MergeWindow, PopupType::MergeEventFinishedWindow, true);
}

void MergeEventSpecialLogic::DestroyModel() {
    // The new board's flags, read as it loads, leave the feature locked.
    _mergeFeatureUnlockService->ResetMerge();
    _mergeStorageService->ResetMerge();
    // With the record left in place, the next ActivateEvent would take up the finished run with
    // its old start and points.
    Progress().TLEModels.Remove(_eventId);
    // From here AddPoints, SettleBoardPoints and NoteBoardPoints return without effect, so a late
    // merge event cannot add to the finished run.
    _model = nullptr;
    _viewOrigin->Dispose();
    // Listeners hear of the end only after the record is gone and the origin is disposed, so they
    // find no run in progress.
    PublishOnView(EventTokenEventFinished{.EventId = _eventId});
    _mergeStorageService->Save();
}

} // namespace Source
