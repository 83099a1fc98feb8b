// A label over something in the world, such as a chest's time, that moves to the other side of it
// while the screen's buttons and counters would cover it where it is: the time of a chest at the
// top of the map is read under the chest instead of under the cog or the coins. At the screen's
// left or right edge it slides inwards, so that it is read whole.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Camera;
} // namespace Engine

namespace Source {

class WorldLabelClearOfHud : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void LateUpdate() override;
    static Vec3 AlongScreenEdge(const Camera& camera, const Node& parent, Vec3 side,
                                const Rect& shown);

    Handle<Node> _label;
    // The label's place on the other side, in its parent's space.
    Vec3 _otherSide;
    Vec3 _ownSide;
    Vec3 _lastSeenAt;
    int _framesSinceLook = 0;
};

} // namespace Source
