// Gives each loaded location its manager.
#pragma once

#include "core/services/service.h"

namespace Source {

class ManagerCharacter;
class ManagerCharacterView;
struct EventLocationLoaded;

class ManagerCharacterSystem : public Service {
public:
    void Init() override;

    const Shared<ManagerCharacter>& SpawnedCharacter() const { return _spawnedCharacter; }
    // A hidden manager strolls on.
    void SetManagerViewActive(bool active);

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void DestroyManager();

    Shared<ManagerCharacter> _spawnedCharacter;
    Handle<ManagerCharacterView> _managerView;
};

} // namespace Source
