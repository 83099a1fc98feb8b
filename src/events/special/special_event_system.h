// Runs the special events of the schedule: the token and puzzle events and the merge event. Each
// has a logic of its own; this system decides when each one starts, shows, is timed and ends.
#pragma once

#include "events/model/special_event_type.h"
#include "events/special/gameplay_event_service.h"

namespace Source {

class IEventSpecialLogic;

class AnalyticsService;

class SpecialLogicFactory {
public:
    // None for a kind that has no logic.
    static Shared<IEventSpecialLogic> GetSpecialLogic(SpecialEventType type);
};

class SpecialEventSystem : public GameplayEventService {
public:
    static constexpr float StartDelaySeconds = 300;

    void Init() override;
    List<EventCalendarModel> GetCalendarEvents(int time) override;

    const List<Shared<IEventSpecialLogic>>& SpecialLogics() const { return _specialLogics; }
    // None when the schedule has no such event.
    Shared<IEventSpecialLogic> GetSpecialLogic(const std::string& eventId) const;

protected:
    float _zeroStarsUserStartDelay() const override { return StartDelaySeconds; }
    void OnProgressLoaded(const EventProgressLoaded& e) override;
    void CheckAvailabilityOfEvents(PlayerProgressData& progress, bool isLoadGame) override;
    void CheckIsEventEnded(PlayerProgressData& progress, bool isLoadGame) override;

private:
    Handle<AnalyticsService> _analyticsService;
    List<Shared<IEventSpecialLogic>> _specialLogics;
};

} // namespace Source
