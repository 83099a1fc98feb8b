// Changes over time. A tween plays from its creation, first advances in the frame's tween step, and
// reads its start value then. It is killed when it completes and when its owner is gone. `Tween` is
// a handle: copies name the same tween, and calls on an empty or killed one do nothing.
//
//     _slide = Tweens::Sequence(this)
//                  .Append(Tweens::LocalMove(door, open, 0.3f).SetEase(Ease::OutBack))
//                  .AppendInterval(1)
//                  .OnComplete({this, &Door::Close});
#pragma once

#include "engine/base/action.h"
#include "engine/tween/curve.h"

namespace Engine {

ENGINE_ENUM(LoopType, Restart, Yoyo, Incremental);
ENGINE_ENUM(UpdateType, Normal, Late, Fixed, Manual);

class TweenState;

class Tween {
public:
    Tween() = default;
    Tween(std::nullptr_t) {}
    explicit Tween(std::shared_ptr<TweenState> state) : _state(std::move(state)) {}

    // True until the tween is killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    // Of one loop, without the delay.
    float Duration() const;
    bool operator==(const Tween&) const = default;

    // A single tween eases by `OutQuad` unless told otherwise, a sequence linearly.
    Tween SetEase(Ease ease) const;
    Tween SetEase(Curve curve) const;
    Tween SetDelay(float seconds) const;
    // A negative count loops for ever.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // The end value is an offset from the start.
    Tween SetRelative(bool isRelative = true) const;
    // `Manual` advances only through `Advance`.
    Tween SetUpdate(UpdateType type) const;
    Tween SetUnscaled(bool isUnscaled = true) const;

    // Each replaces the callback set before.
    Tween OnStart(Action<> action) const;
    Tween OnUpdate(Action<> action) const;
    Tween OnComplete(Action<> action) const;
    Tween OnKill(Action<> action) const;

    // For sequences. A tween that is put into one is from then on driven only by it.
    Tween Append(const Tween& tween) const;
    // Starts together with the tween appended last.
    Tween Join(const Tween& tween) const;
    Tween Insert(float atSeconds, const Tween& tween) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(Action<> action) const;
    Tween InsertCallback(float atSeconds, Action<> action) const;

    void Play() const;
    void Pause() const;
    void Advance(float seconds) const;
    // Jumps to the end and runs the completion, but not a sequence's inner callbacks. A tween that
    // loops for ever has no end, and goes on.
    void Complete() const;
    void Kill(bool complete = false) const;

private:
    std::shared_ptr<TweenState> _state;
};

namespace Tweens {

// Applies the eased fraction of a change. It passes 1 in incremental loops.
using Apply = std::function<void(float fraction)>;

// `begin` runs when the tween starts, and returns what moves the value.
Tween Custom(Owner owner, float duration, std::function<Apply(bool isRelative)> begin);

Tween Sequence(Owner owner);
Tween DelayedCall(float seconds, Action<> action);

// Tweens what `get` reads and `set` writes: a float, vector or colour.
template <class T, class Getter, class Setter>
Tween To(Owner owner, Getter get, Setter set, T end, float duration) {
    return Custom(std::move(owner), duration, [=](bool isRelative) -> Apply {
        const T start = get();
        const T target = isRelative ? start + end : end;
        return [=](float t) { set(t == 1 ? target : LerpUnclamped(start, target, t)); };
    });
}

// Hands each value on the way to `onValue`, whose owner owns the tween.
Tween Value(float from, float to, float duration, Action<float> onValue);

// Kills the tweens of an owner; those of a node's properties are owned by the node.
void Kill(const Owner& owner, bool complete = false);
bool IsTweening(const Owner& owner);

} // namespace Tweens

} // namespace Engine
