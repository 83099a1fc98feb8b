// A landmark bonus: every so often a share of the location's guest service spots is boosted, and
// each use of a boosted spot pays multiplied income. A sparkle marks the spots. Nothing is saved.
#pragma once

#include "core/services/service.h"
#include "state/model/balance/global_records.h"

namespace Source {
class EpicServiceItemView;
class InteractableObject;
struct EventLocationLoaded;
} // namespace Source

namespace Source::Landmarks::Bonuses::EpicService {

class EpicServiceSystem : public Service {
public:
    void Init() override;
    // Checks again while a location is loaded.
    void UpdateStatus();

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void Check();
    void Reselect();
    void ClearEffects();

    Shared<EventLocationLoaded> _location;
    List<Shared<InteractableObject>> _availableInteractables;
    List<Handle<EpicServiceItemView>> _spawnedVFXs;
    DateTime _lastSpawnTime;
    EpicServiceData _data;
};

} // namespace Source::Landmarks::Bonuses::EpicService

namespace Source {
using Landmarks::Bonuses::EpicService::EpicServiceSystem;
}
