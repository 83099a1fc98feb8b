// Shows off a building that was just bought: the camera goes there, with an arrow and a cloud of
// dust.
#pragma once

#include "core/services/service.h"

namespace Source {

class BuildingView;
class SimpleScenePoolObject;
struct EventBuildingPurchased;

class BuildingCreationService : public Service {
public:
    void Init() override;

private:
    void OnBuildingPurchased(const EventBuildingPurchased& e);
    void ShowSign(Vec3 position);
    void ReleaseSign();

    Handle<SimpleScenePoolObject> _selectionSign;
    RoutineHandle _delayedRelease;
};

} // namespace Source
