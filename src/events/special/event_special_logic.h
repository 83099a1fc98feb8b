// How the special-event system drives one special event, and the timing, star, reveal, milestone
// and subscription rules that every special event shares. All times are local Unix seconds.
#pragma once

#include "core/events/buses.h"
#include "events/calendar/event_calendar_model.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "ui/windows/popup.h"

namespace Source {

class IMilestoneRewardEconomy;
class ProgressStorageService;
class SpecialEventEconomy;
struct PlayerProgressData;
struct TimeLimitedEventSettingData;

class IEventSpecialLogic {
public:
    virtual ~IEventSpecialLogic() = default;

    virtual std::string EventId() const = 0;
    virtual bool IsActive() const = 0;
    virtual void Init(const Shared<SpecialEventEconomy>& specialEventEconomy,
                      const Shared<TimeLimitedEventSettingData>& data) = 0;
    virtual void ActivateEvent() = 0;
    virtual bool CanRevealEvent(int unixTime) = 0;
    virtual bool TryActivateEvent(int unixTime) = 0;
    virtual bool TryDeactivateEvent(int unixTime) = 0;
    virtual void UpdateTimer(int unixTime) = 0;
    virtual bool IsStarsRequirementsMet() const = 0;
    virtual Shared<EventGoalStateViewOrigin> GetViewOrigin() = 0;
    virtual void Unsubscribe() = 0;
    virtual void Subscribe() = 0;
    virtual int GetNumberOfWeek() const = 0;
    virtual EventCalendarModel GetEventCalendarModel(int time) = 0;
};

// Bus subscriptions kept as tokens in two lists, released together.
class EventBusTokens : public Object {
protected:
    template <class E = void, class Handler> void Subscribe(Handler handler) {
        _subTokens.Add(ServiceEventBus::Subscribe(EventHandlerOf<E>(this, handler)));
    }
    template <class E = void, class Handler> void SubscribeOnView(Handler handler) {
        _viewSubTokens.Add(ViewEventBus::Subscribe(EventHandlerOf<E>(this, handler)));
    }
    void ReleaseTokens();

    template <EventRecord E> static void Publish(const E& eventItem) {
        ServiceEventBus::Publish(eventItem);
    }
    template <EventRecord E> static void PublishOnView(const E& eventItem) {
        ViewEventBus::Publish(eventItem);
    }

    List<SubscriptionToken> _subTokens;
    List<SubscriptionToken> _viewSubTokens;
};

// The companion of a special logic that opens the event's windows.
class EventSpecialViewLogic : public EventBusTokens {
public:
    virtual void Init() {}
    void Subscribe() { OnSubscribe(); }
    void Unsubscribe() {
        ReleaseTokens();
        OnUnsubscribe();
    }

protected:
    using EventBusTokens::Subscribe;

    virtual void OnSubscribe() = 0;
    virtual void OnUnsubscribe() = 0;
};

// The part of a special logic that does not depend on its view types.
class EventSpecialLogicBase : public EventBusTokens, public IEventSpecialLogic {
public:
    void Init(const Shared<SpecialEventEconomy>& specialEventEconomy,
              const Shared<TimeLimitedEventSettingData>& data) override;
    bool TryActivateEvent(int unixTime) override;
    void ActivateEvent() override {}
    bool TryDeactivateEvent(int unixTime) override;
    bool CanRevealEvent(int unixTime) override;
    void UpdateTimer(int unixTime) override;
    bool IsStarsRequirementsMet() const override;
    // Once: a second call keeps the subscriptions that exist.
    void Subscribe() override;
    void Unsubscribe() override;
    int GetNumberOfWeek() const override;

    bool IsExpiredStarted() const { return _isExpiredStarted; }

protected:
    using EventBusTokens::Subscribe;

    virtual void OnSubscribe() = 0;
    virtual void OnUnsubscribe() = 0;
    virtual EventSpecialViewLogic& BaseViewLogic() = 0;
    virtual EventGoalStateViewOrigin& ViewOriginBase() const = 0;
    virtual void CreateViewObjects() = 0;
    virtual void InitViewOriginData();
    virtual void UpdateExpiredEvent() {}

    // The milestones of the economy, each `NotClaimed`, with the origin's highest requirement.
    List<Shared<EventRewardMilestone>> GetMilestones(const IMilestoneRewardEconomy& economy);
    PlayerProgressData& Progress() const;

    // The end of a run that has lasted its time: hides `mainWindow` when it shows, and ends the
    // event when `lastWindow` closes, whether or not the player claimed there, or at once when no
    // reward waits. `isEventExpired` goes with the request that shows the last window.
    void EndAfterLastWindow(PopupType mainWindow, PopupType lastWindow, bool isEventExpired);
    // Drops the event's record and its view origin as the event ends.
    virtual void DestroyModel() = 0;

    Handle<ProgressStorageService> _storageService;
    Shared<SpecialEventEconomy> _specialEventEconomy;
    Shared<TimeLimitedEventSettingData> _tleSetting;
    Shared<TLEModel> _model;
    bool _isExpiredStarted = false;

private:
    void OnLastWindowClosed();

    bool _isSubscribed = false;
    Handle<IPopup> _closingWindow;
    Action<PopupType> _closeHandler;
};

template <class TViewOrigin, class TViewLogic>
class EventSpecialLogic : public EventSpecialLogicBase {
    static_assert(std::derived_from<TViewOrigin, EventGoalStateViewOrigin>);
    static_assert(std::derived_from<TViewLogic, EventSpecialViewLogic>);

public:
    const Shared<TViewOrigin>& ViewOrigin() const { return _viewOrigin; }
    const Shared<TViewLogic>& ViewLogic() const { return _viewLogic; }

protected:
    virtual Shared<TViewLogic> GetViewLogic() = 0;

    EventSpecialViewLogic& BaseViewLogic() override { return *_viewLogic; }
    EventGoalStateViewOrigin& ViewOriginBase() const override { return *_viewOrigin; }
    void CreateViewObjects() override {
        _viewOrigin = GetViewOrigin().template As<TViewOrigin>();
        if (!_viewOrigin)
            throw StateError(Format("The event {0} made a view origin of another kind", EventId()));
        _viewLogic = GetViewLogic();
        _viewLogic->Init();
    }

    Shared<TViewOrigin> _viewOrigin;
    Shared<TViewLogic> _viewLogic;
};

} // namespace Source
