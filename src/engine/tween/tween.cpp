/*
 * Implements the `Tween` handle and the functions that create tweens. A new tween's state goes
 * into the player's `Playing` list, and the handle's setters write into that shared state and
 * return a handle to it, so calls can be chained. Sequences are built by placing parts at times on
 * the same kind of state. Ending a tween is left to `TweenState`.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tween_state.h"

namespace Engine {

namespace {

// The one gate for setters: an empty or killed tween stays as it is, and the returned handle still
// names it.
template <class Field, class Value>
Tween Assign(const std::shared_ptr<TweenState>& state, Field TweenState::* field, Value value) {
    if (state && state->IsActive()) (*state).*field = std::move(value);
    return Tween(state);
}

// The list holds a share of the state, so a tween plays on when its creator drops the handle.
std::shared_ptr<TweenState> StartTween(Owner owner) {
    const auto state = std::make_shared<TweenState>(std::move(owner));
    TweenPlayer::Current().Playing.Add(state);
    return state;
}

// Returns a list of its own, so that callers can kill tweens while callbacks change `Playing`.
// Nested tweens are left out, as their sequence kills them.
List<std::shared_ptr<TweenState>> TweensOf(const Owner& owner) {
    return TweenPlayer::Current().Playing.Where([&](const std::shared_ptr<TweenState>& tween) {
        return tween->Master == owner && tween->IsActive() && !tween->IsNested;
    });
}

} // namespace

bool Tween::IsActive() const { return _state && _state->IsActive(); }
bool Tween::IsPlaying() const { return IsActive() && !_state->IsPaused; }
float Tween::Duration() const { return _state ? _state->Duration : 0; }

Tween Tween::SetEase(Ease ease) const {
    // A curve takes precedence over a named ease, so an earlier one must be cleared for `ease` to
    // count.
    Assign(_state, &TweenState::EasingCurve, std::nullopt);
    return Assign(_state, &TweenState::Easing, ease);
}

Tween Tween::SetEase(Curve curve) const {
    return Assign(_state, &TweenState::EasingCurve, std::move(curve));
}
Tween Tween::SetDelay(float seconds) const { return Assign(_state, &TweenState::Delay, seconds); }

Tween Tween::SetLoops(int count, LoopType type) const {
    Assign(_state, &TweenState::Looping, type);
    return Assign(_state, &TweenState::Loops, count);
}

Tween Tween::SetRelative(bool isRelative) const {
    return Assign(_state, &TweenState::IsRelative, isRelative);
}
Tween Tween::SetUpdate(UpdateType type) const { return Assign(_state, &TweenState::Timing, type); }
Tween Tween::SetUnscaled(bool isUnscaled) const {
    return Assign(_state, &TweenState::IsUnscaled, isUnscaled);
}
Tween Tween::OnStart(Action<> action) const { return Assign(_state, &TweenState::OnStart, action); }
Tween Tween::OnUpdate(Action<> action) const {
    return Assign(_state, &TweenState::OnUpdate, action);
}
Tween Tween::OnComplete(Action<> action) const {
    return Assign(_state, &TweenState::OnComplete, action);
}
Tween Tween::OnKill(Action<> action) const { return Assign(_state, &TweenState::OnKill, action); }

Tween Tween::Append(const Tween& tween) const {
    if (!tween) return *this;
    // Must come before `Insert`, which lengthens the sequence. After appending 0.3 and then 1
    // second, `LastAppended` is 0.3, and a `Join` starts there.
    Assign(_state, &TweenState::LastAppended, Duration());
    return Insert(Duration(), tween);
}

Tween Tween::Join(const Tween& tween) const {
    return Insert(_state ? _state->LastAppended : 0, tween);
}

Tween Tween::Insert(float atSeconds, const Tween& tween) const {
    if (IsActive() && tween) _state->Place({.Start = atSeconds, .Inner = tween._state});
    return *this;
}

// The pause counts as appended, so a `Join` after it starts with the pause, not at its end.
Tween Tween::AppendInterval(float seconds) const {
    Assign(_state, &TweenState::LastAppended, Duration());
    return Assign(_state, &TweenState::Duration, Duration() + seconds);
}

Tween Tween::AppendCallback(Action<> action) const {
    // The empty interval adds no time but moves `LastAppended`, so a following `Join` starts at
    // the callback.
    return AppendInterval(0).InsertCallback(Duration(), std::move(action));
}

Tween Tween::InsertCallback(float atSeconds, Action<> action) const {
    if (IsActive()) _state->Place({.Start = atSeconds, .Callback = std::move(action)});
    return *this;
}

void Tween::Play() const { Assign(_state, &TweenState::IsPaused, false); }
void Tween::Pause() const { Assign(_state, &TweenState::IsPaused, true); }

void Tween::Advance(float seconds) const {
    if (IsPlaying()) _state->Advance(seconds);
}

void Tween::Complete() const {
    if (IsActive()) _state->Complete();
}

void Tween::Kill(bool complete) const {
    // A callback may overwrite this very handle.
    const std::shared_ptr<TweenState> state = _state;
    // Completing already kills a tween that has an end. The call below then does nothing, but it
    // still stops one that loops for ever.
    if (complete) Complete();
    if (state) state->Kill();
}

// A negative duration counts as 0. `begin` is stored here and runs when the tween starts, so the
// start value is not read at creation.
Tween Tweens::Custom(Owner owner, float duration, std::function<Apply(bool)> begin) {
    const std::shared_ptr<TweenState> state = StartTween(std::move(owner));
    state->Begin = std::move(begin);
    state->Duration = std::max(0.0f, duration);
    state->Easing = Ease::OutQuad;
    return Tween(state);
}

Tween Tweens::Sequence(Owner owner) { return Tween(StartTween(std::move(owner))); }

// An empty sequence whose length is the delay. Completing it runs the action early; killing it
// without completing drops the action.
Tween Tweens::DelayedCall(float seconds, Action<> action) {
    return Sequence(action.GetOwner()).AppendInterval(seconds).OnComplete(action);
}

// The getter returns `from` itself, so with `SetRelative` the end becomes from + to.
Tween Tweens::Value(float from, float to, float duration, Action<float> onValue) {
    return To(onValue.GetOwner(), [from] { return from; }, onValue, to, duration);
}

void Tweens::Kill(const Owner& owner, bool complete) {
    for (const std::shared_ptr<TweenState>& state : TweensOf(owner)) Tween(state).Kill(complete);
}

bool Tweens::IsTweening(const Owner& owner) { return !TweensOf(owner).IsEmpty(); }

} // namespace Engine
