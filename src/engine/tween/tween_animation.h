// One tween of its own node, set up in a template.
#pragma once

#include "engine/tween/node_tweens.h"

namespace Engine {

ENGINE_ENUM(TweenKind, LocalMove, Scale, LocalRotate, PunchScale, PunchRotation, ShakePosition);

class TweenAnimation : public Component {
public:
    void Describe(Fields& fields) override;

    // Kills the tween made before, and starts a new one from the node's present pose.
    Tween CreateTween();
    // Starts over from the pose that the node had when the tween was first made.
    Tween Restart();
    // Stops, and puts the node back into that pose.
    void Rewind();

private:
    void OnEnable() override;
    void OnDisable() override;
    void RememberPose();
    void RestorePose();
    Tween MakeTween() const;

    TweenKind _kind = TweenKind::LocalMove;
    Vec3 _to;
    float _duration = 1;
    float _delay = 0;
    Ease _ease = Ease::OutQuad;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _isRelative = false;
    // Such a tween also puts the node back when it is disabled.
    bool _playOnEnable = true;

    Tween _tween;
    bool _hasRestPose = false;
    Vec3 _restPosition, _restScale;
    Quat _restRotation;
};

} // namespace Engine
