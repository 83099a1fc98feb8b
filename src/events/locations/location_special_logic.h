// The rules of one kind of event location. They listen to the game only while such a location is
// loaded.
#pragma once

#include "core/events/event_subscriber.h"

#include "world/model/location_type.h"
#include <optional>

namespace Source {

class EventGoalStateViewOrigin;
class LocationEventGoalStateViewOrigin;
struct EventLocationLoaded;

// TODO(events): the brewery, fishing, chocolate and wizardry logics, and the event's names.
class LocationSpecialLogic : public EventSubscriber {
public:
    // The logic of that kind; a kind without its own rules gets this base, which answers 0 and
    // false.
    static Shared<LocationSpecialLogic> Create(LocationType type);

    void Init() { OnInit(); }
    void Subscribe(const EventLocationLoaded& e) { OnSubscribe(e); }
    void Unsubscribe() { ReleaseSubscriptions(); }

    virtual void OnLocationStart(const std::string& /*locationId*/) {}
    virtual float GetProgressValue() { return 0; }
    virtual bool CheckStartPreCondition() { return false; }
    virtual void ProcessFinishLocation() {}
    virtual bool IsRewardAvailable(const std::string& /*locationId*/) {
        return GetProgressValue() > 0;
    }
    virtual int GetMaxStep(const EventGoalStateViewOrigin& /*origin*/) { return 0; }
    virtual int GetStartStep() { return 0; }
    virtual int GetStep(const LocationEventGoalStateViewOrigin& /*origin*/) { return 0; }
    // A name that the player gave the event's place, or made up for them; empty when the kind has
    // none.
    virtual std::string GetRandomUserEventName() { return {}; }
    // The player-facing name of the event, when the kind has one.
    virtual std::optional<std::string> GetEventName() { return {}; }

protected:
    virtual void OnInit() {}
    virtual void OnSubscribe(const EventLocationLoaded& /*e*/) {}
};

} // namespace Source
