/*
 * Builds tweens that move, turn and scale a node, in three ways. Tweens to a target read the start
 * when they begin and then write absolute values, so two on one property overwrite each other. The
 * `By` tweens add the difference since their last step to the node's present value. Punches and
 * shakes swing around the start on fading sine waves.
 */
#include "engine/tween/node_tweens.h"

namespace Engine::Tweens {

namespace {

// One of a node's vectors.
struct Channel {
    // Pointers to members let one helper serve positions, scales and angles alike.
    Vec3 (Node::*Get)() const;
    void (Node::*Set)(Vec3);
};

constexpr Channel WorldPosition{&Node::Position, &Node::SetPosition};
constexpr Channel OwnPosition{&Node::LocalPosition, &Node::SetLocalPosition};
constexpr Channel OwnScale{&Node::LocalScale, &Node::SetLocalScale};
constexpr Channel OwnAngles{&Node::LocalEulerAngles, &Node::SetLocalEulerAngles};

// The reference points into the caller's vector, so assigning through it changes one component in
// place.
float& Along(Vec3& vector, SpaceAxis axis) {
    return axis == SpaceAxis::X ? vector.x : axis == SpaceAxis::Y ? vector.y : vector.z;
}

Tween Change(Handle<Node> node, Channel channel, Vec3 to, float duration) {
    return To(
        node, [=] { return ((*node).*channel.Get)(); },
        [=](Vec3 value) { ((*node).*channel.Set)(value); }, to, duration);
}

// Reads the whole vector again at each step and replaces one component, so tweens along other axes
// of the same vector can run at the same time.
Tween ChangeAlong(Handle<Node> node, Channel channel, SpaceAxis axis, float to, float duration) {
    const auto get = [=] {
        Vec3 vector = ((*node).*channel.Get)();
        return Along(vector, axis);
    };
    const auto set = [=](float value) {
        Vec3 vector = ((*node).*channel.Get)();
        Along(vector, axis) = value;
        ((*node).*channel.Set)(vector);
    };
    return To(node, get, set, to, duration);
}

// Hands `add` how much further the tween has come since its last step.
Tween Stepwise(Handle<Node> node, float duration, std::function<void(Node&, float)> add) {
    // The relative flag is ignored, since the change is an offset in either case.
    return Custom(node, duration, [=](bool) -> Apply {
        // `last` lives on between steps: fractions 0.2 and then 0.5 hand out 0.2 and 0.3. When the
        // fraction falls, as in a yoyo or restarted loop, the step is negative and takes the
        // change back.
        return [=, last = 0.0f](float t) mutable { add(*node, t - std::exchange(last, t)); };
    });
}

Tween ChangeBy(Handle<Node> node, Channel channel, Vec3 offset, float duration) {
    return Stepwise(node, duration, [=](Node& target, float step) {
        (target.*channel.Set)((target.*channel.Get)() + offset * step);
    });
}

// Brings a turn into the range from -180 up to 180: 270 becomes 90 - 180 = -90.
float ShortestTurn(float degrees) { return Repeat(degrees + 180, 360) - 180; }

// Blends Euler angles instead of quaternions, because a quaternion cannot tell 720 degrees from
// none. A relative turn is taken as written in both modes; otherwise `Shortest` wraps the
// difference, so going from 350 to 10 turns by 20, not by -340.
Tween Turn(Handle<Node> node, Quat (Node::*get)() const, void (Node::*set)(Quat), Vec3 degrees,
           float duration, RotateMode mode) {
    return Custom(node, duration, [=](bool isRelative) -> Apply {
        const Vec3 start = ((*node).*get)().EulerAngles();
        Vec3 turn = isRelative ? degrees : degrees - start;
        if (mode == RotateMode::Shortest && !isRelative) {
            turn = {ShortestTurn(turn.x), ShortestTurn(turn.y), ShortestTurn(turn.z)};
        }
        return [=](float t) { ((*node).*set)(Quat::Euler(start + turn * t)); };
    });
}

// `pace` sets each axis swinging at a rate of its own.
Tween Swing(Handle<Node> node, Channel channel, Vec3 reach, float duration, int vibrato,
            Vec3 pace) {
    // Rounds down to whole half waves, and at least one: a vibrato of 10 over 0.25 seconds gives
    // 2.
    const float swings = std::max(1.0f, std::floor(static_cast<float>(vibrato) * duration));
    const auto begin = [=](bool) -> Apply {
        const Vec3 start = ((*node).*channel.Get)();
        return [=](float t) {
            const Vec3 phase = pace * (t * swings * Pi);
            // The factor 1 - t below brings the node back to `start` at the end, even on an axis
            // whose own wave is not at zero there.
            const Vec3 wave{std::sin(phase.x), std::sin(phase.y), std::sin(phase.z)};
            ((*node).*channel.Set)(start + reach * wave * (1 - t));
        };
    };
    // Replaces the `OutQuad` that `Custom` sets, so that the swings are evenly spaced in time.
    return Custom(node, duration, begin).SetEase(Ease::Linear);
}

} // namespace

Tween Move(Handle<Node> node, Vec3 to, float duration) {
    return Change(node, WorldPosition, to, duration);
}

Tween Move(Handle<Node> node, SpaceAxis axis, float to, float duration) {
    return ChangeAlong(node, WorldPosition, axis, to, duration);
}

Tween LocalMove(Handle<Node> node, Vec3 to, float duration) {
    return Change(node, OwnPosition, to, duration);
}

Tween LocalMove(Handle<Node> node, SpaceAxis axis, float to, float duration) {
    return ChangeAlong(node, OwnPosition, axis, to, duration);
}

Tween Scale(Handle<Node> node, Vec3 to, float duration) {
    return Change(node, OwnScale, to, duration);
}

Tween Scale(Handle<Node> node, float to, float duration) {
    return Scale(node, Vec3::One() * to, duration);
}

Tween Rotate(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode) {
    return Turn(node, &Node::Rotation, &Node::SetRotation, degrees, duration, mode);
}

Tween LocalRotate(Handle<Node> node, Vec3 degrees, float duration, RotateMode mode) {
    return Turn(node, &Node::LocalRotation, &Node::SetLocalRotation, degrees, duration, mode);
}

Tween MoveBy(Handle<Node> node, Vec3 offset, float duration) {
    return ChangeBy(node, WorldPosition, offset, duration);
}

Tween LocalMoveBy(Handle<Node> node, Vec3 offset, float duration) {
    return ChangeBy(node, OwnPosition, offset, duration);
}

// The offset is added, not multiplied: 0.5 takes a scale of 1 to 1.5.
Tween ScaleBy(Handle<Node> node, Vec3 offset, float duration) {
    return ChangeBy(node, OwnScale, offset, duration);
}

// Multiplies small turns onto the present rotation, so it works beside other rotations and can
// pass 360 degrees. With several axes the result can differ from a single `Quat::Euler(degrees)`.
Tween LocalRotateBy(Handle<Node> node, Vec3 degrees, float duration) {
    return Stepwise(node, duration, [=](Node& target, float step) {
        target.SetLocalRotation(target.LocalRotation() * Quat::Euler(degrees * step));
    });
}

Tween PunchScale(Handle<Node> node, Vec3 punch, float duration, int vibrato) {
    return Swing(node, OwnScale, punch, duration, vibrato, Vec3::One());
}

Tween PunchPosition(Handle<Node> node, Vec3 punch, float duration, int vibrato) {
    return Swing(node, OwnPosition, punch, duration, vibrato, Vec3::One());
}

Tween PunchRotation(Handle<Node> node, Vec3 degrees, float duration, int vibrato) {
    return Swing(node, OwnAngles, degrees, duration, vibrato, Vec3::One());
}

// The unequal rates keep the axes out of step, so the node leaves a straight line: when x is back
// at zero after one half wave, y stands at sin(1.37 * Pi), about -0.92. There is no randomness, so
// equal arguments give equal shakes.
Tween ShakePosition(Handle<Node> node, Vec3 strength, float duration, int vibrato) {
    return Swing(node, OwnPosition, strength, duration, vibrato, {1, 1.37f, 0.71f});
}

} // namespace Engine::Tweens
