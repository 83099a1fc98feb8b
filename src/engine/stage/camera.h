// An orthographic camera that looks along its node's forward axis. Screen points are pixels from
// the lower left corner.
#pragma once

#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {

class Camera : public Component {
public:
    // The enabled camera that draws the world; empty when there is none.
    static Handle<Camera> Main();

    void Describe(Fields& fields) override;

    // Width over height.
    float Aspect() const;
    float PixelsPerUnit() const;
    // The result's z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen, float depth = 0) const;
    // From (0, 0) at the lower left to (1, 1).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // Starts far behind the world's origin, as nothing is hidden for being behind the camera.
    Ray ScreenPointToRay(Vec2 screen) const;
    // How far behind the world's origin the rays start, in world units: more than any scene is
    // deep.
    static constexpr float RayReach = 256;

    // Half the height of the view, in world units.
    float OrthographicSize = 5;
    Color BackgroundColor = Color::Black();
    // One bit for each layer that the camera sees.
    int CullingMask = ~0;
    bool IsMain = true;

private:
    void OnEnable() override;
};

namespace Tweens {
Tween OrthographicSize(Handle<Camera> camera, float to, float duration);
}

} // namespace Engine
