// Turns taps on the map into actions, and holds the lock on the map's input: a set of blockers,
// each of which counts once.
#pragma once

#include "core/services/service.h"

namespace Engine {
class Node;
struct RaycastHit;
} // namespace Engine

namespace Source {

class InputService : public Service {
public:
    void Update(float deltaTime, float totalTime) override;

    bool IsInputLocked() const { return !_inputBlockers.IsEmpty(); }
    void LockInput(const void* blocker) { _inputBlockers.Add(blocker); }
    void UnlockInput(const void* blocker) { _inputBlockers.Remove(blocker); }

private:
    void OnTap(Vec2 screenPoint);
    void ProcessHit(const RaycastHit& hit);
    // Each answers whether it took the tap. None tests the lock, which the tutorial relies on.
    static bool TryUnbuiltSign(Node& node);
    static bool TryEmployeeSign(Node& node);
    static bool TryExtraCoinsChest(Node& node);
    static bool TryRoomChest(Node& node);
    static bool TryEgg(Node& node);
    static bool TryBuilding(Node& node, Vec3 point);

    Set<const void*> _inputBlockers;
    Vec2 _mouseDownPos;
    // Keeps the tap that closes a window from sounding like a miss.
    float _inputAudioBlockTimeLeft = 0;
};

} // namespace Source
