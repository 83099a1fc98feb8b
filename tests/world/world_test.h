// The real game in its first inn, with short ways to its buildings and a record of events.
#pragma once

#include "support/game_state.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Testing {

class WorldTest : public GameTest {
protected:
    static BuildingsSystem& Buildings() { return *Get::Service<BuildingsSystem>(); }
    template <class T = Building> static Shared<T> BuildingNamed(const std::string& id) {
        return Buildings().GetBuildingById(id).As<T>();
    }
    static float Coins() { return GameState::Held(CurrencyType::Soft); }
    static void SetCoins(float amount) { GameState::Hold(CurrencyType::Soft, amount); }

    // Fills with the events of that class on the service bus from now on.
    template <class E> Shared<List<E>> Record() {
        const auto events = Make<List<E>>();
        ServiceEventBus::Subscribe<E>({this, [events](const E& e) { events->Add(e); }});
        return events;
    }
};

} // namespace Testing
