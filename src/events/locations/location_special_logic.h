// The rules of one kind of event location. They listen to the game only while such a location is
// loaded: a kind attaches its handlers through `Subscribe` and `SubscribeOnView`, and `Unsubscribe`
// drops every one of them.
#pragma once

#include "core/events/event_subscriber.h"

#include "world/model/location_type.h"
#include <optional>

namespace Source {

class EventGoalStateViewOrigin;
class LocationEventGoalStateViewOrigin;
struct EventLocationLoaded;

class LocationSpecialLogic : public EventSubscriber {
public:
    // The logic of that kind, or none for a kind without rules of its own.
    static Shared<LocationSpecialLogic> Create(LocationType type);

    void Init() { OnInit(); }
    void Subscribe(const EventLocationLoaded& e) { OnSubscribe(e); }
    void Unsubscribe() { ReleaseSubscriptions(); }

    virtual void OnLocationStart(const std::string& /*locationId*/) {}
    // The goal value that the milestones are measured against.
    virtual float GetProgressValue() = 0;
    // Whether an event of the kind may start.
    virtual bool CheckStartPreCondition() = 0;
    // Tidies up when an event of the kind ends.
    virtual void ProcessFinishLocation() = 0;
    virtual bool IsRewardAvailable(const std::string& /*locationId*/) {
        return GetProgressValue() > 0;
    }
    // A name that the player gave the event's place, or made up for them; empty when the kind has
    // none.
    virtual std::string GetRandomUserEventName() { return {}; }
    virtual int GetMaxStep(const EventGoalStateViewOrigin& origin) = 0;
    virtual int GetStartStep() = 0;
    virtual int GetStep(const LocationEventGoalStateViewOrigin& origin) = 0;
    // The player-facing name of the event, when the kind has one.
    virtual std::optional<std::string> GetEventName() = 0;

protected:
    // Takes the services that the kind needs.
    virtual void OnInit() = 0;
    // Starts the kind's work for the location that has just loaded.
    virtual void OnSubscribe(const EventLocationLoaded& e) = 0;

    // Each handler is kept until `Unsubscribe`; a missing handler attaches nothing.
    template <class E = void, class Handler> SubscriptionToken Subscribe(Handler handler) {
        return EventSubscriber::Subscribe<E>(handler);
    }
    template <class E = void, class Handler> SubscriptionToken SubscribeOnView(Handler handler) {
        return EventSubscriber::SubscribeOnView<E>(handler);
    }
};

} // namespace Source
