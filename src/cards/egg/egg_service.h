// The egg of a regular location. Once the feature is open and its cooldown has passed, an egg
// waits at the location's egg spot. The player holds it in the egg window until it starts to
// warm; it then warms for a while on the wall clock, also while the game is closed, and three
// taps crack it for a card chest. The next egg comes a while after the opening.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "core/services/service.h"
#include "state/model/balance/global_records.h"

namespace Source {

class EggView;
class LocationView;
struct EventEggPopupParams;
struct EventEggStateChange;
struct EventLocationLoaded;

class EggService : public Service {
public:
    void Init() override;

    bool IsSpawnAvailable() const;
    // Unix 0 while no opening has set it.
    DateTime GetNextEggSpawnTimeAvailable() const;

private:
    void OnEggViewChanged(Handle<EggView> view);
    void OnEggStateChanged(EggOpeningStates state);
    void CheckSpawn(TimeSpan gameTime);
    void Spawn();
    void WarmingStep(TimeSpan gameTime, float deltaTime);

    void OnShowPopup();
    void OnPopupParams(const EventEggPopupParams& e);
    void OnBeginOpening();
    void OnStateChange(const EventEggStateChange& e);
    Routine Open();

    void OnProgressLoaded();
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void Reinitialise();
    void RemoveEggView();

    EggOpeningStates SavedState() const;

    EggData _eggData;
    Handle<LocationView> _locationView;
    bool _isWatchingMinutes = false;
    bool _isWatchingTicks = false;
};

} // namespace Source
