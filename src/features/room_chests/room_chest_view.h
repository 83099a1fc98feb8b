// The chest over a bought room, with the time it has left.
#pragma once

#include "core/pools/scene_pool_object.h"

namespace Engine {
class Text;
}

namespace Source {

class RoomChestViewOrigin;

class RoomChestView : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override;

    void Bind(const Shared<RoomChestViewOrigin>& origin);
    // The building's id, or nothing while no chest is bound.
    std::string RoomChestId() const;

private:
    void OnTimeLeftChanged(float seconds);

    Handle<Engine::Text> _timerText;
    Handle<Node> _smallChest, _mediumChest, _largeChest;
    Shared<RoomChestViewOrigin> _origin;
};

} // namespace Source
