// The merge event: a repeating special event that opens the merge board for the length of its run.
#pragma once

#include "events/model/special_event_view_origin.h"
#include "events/special/event_special_logic.h"

namespace Source {

class MergeEventSpecialLogic;

class MergeEventViewLogic : public EventSpecialViewLogic {
public:
    explicit MergeEventViewLogic(MergeEventSpecialLogic& specialLogic)
        : _specialLogic(specialLogic) {}

protected:
    // TODO(merge): the board's window and the event's milestone and finished windows.
    void OnSubscribe() override {}
    void OnUnsubscribe() override {}

private:
    [[maybe_unused]] MergeEventSpecialLogic& _specialLogic;
};

// TODO(merge): the runs by period, the board's set-up and reset, the points of orders and merges,
// and the notifications. Until the merge board exists the event never starts, as for a player who
// cannot play the board.
class MergeEventSpecialLogic
    : public EventSpecialLogic<SpecialEventViewOrigin, MergeEventViewLogic> {
public:
    std::string EventId() const override { return _eventId; }
    bool IsActive() const override { return _viewOrigin && _viewOrigin->IsEventRunning.Value(); }

    void Init(const Shared<SpecialEventEconomy>& economy,
              const Shared<TimeLimitedEventSettingData>& data) override;
    Shared<EventGoalStateViewOrigin> GetViewOrigin() override;
    EventCalendarModel GetEventCalendarModel(int time) override;
    bool TryActivateEvent(int /*unixTime*/) override { return false; }
    bool CanRevealEvent(int /*unixTime*/) override { return false; }

protected:
    Shared<MergeEventViewLogic> GetViewLogic() override { return Make<MergeEventViewLogic>(*this); }
    void OnSubscribe() override {}
    void OnUnsubscribe() override {}

private:
    std::string _eventId;
    Source::SpecialEventType _specialEventType{};
};

} // namespace Source
