/*
 * Plays the states of a controller by moving a fraction of the state's time forward in each
 * update. Setters only record parameters and triggers and ask for a choice where one may be due;
 * the next `Update` makes it, advances the fraction, raises the events passed and poses the nodes.
 * Changes of state go through `Enter`, which returns the former state's nodes to rest before it
 * reads resting poses for the new one.
 */
#include "engine/stage/animator.h"

#include "engine/assets/bound_calls.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"

namespace Engine {

namespace {

// Scale and alpha multiply, so a track without such a curve has to give 1 to leave the node as it
// is.
float ValueOr(const Curve& curve, float fraction, float resting) {
    return curve.Keys.IsEmpty() ? resting : curve.Evaluate(fraction);
}

// Flags become 1 or 0, as `SetBool` stores them, so that conditions compare as plain numbers.
float AsParameter(const Json& value) {
    return value.IsBool() ? (value.AsBool() ? 1.0f : 0.0f) : static_cast<float>(value.AsNumber());
}

} // namespace

void AnimationTrack::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, X, Y, Z, Roll, ScaleX, ScaleY, Alpha);
}

PoseOffset AnimationTrack::At(float fraction) const {
    return {.Position = {X.Evaluate(fraction), Y.Evaluate(fraction), Z.Evaluate(fraction)},
            .Scale = {ValueOr(ScaleX, fraction, 1), ValueOr(ScaleY, fraction, 1)},
            .Roll = Roll.Evaluate(fraction),
            .Alpha = ValueOr(Alpha, fraction, 1)};
}

void AnimationEvent::Describe(Fields& fields) {
    fields("Time", Time);
    fields.Required("Call", Call);
    fields("Argument", Argument);
}

void AnimatorState::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Name, Trigger, When, Duration, Hold, Tracks, Events, Behaviours);
}

void AnimatorController::Describe(Fields& fields) { fields("States", States); }

void Animator::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Controller, Speed); }

void Animator::SetFloat(const std::string& name, float value) {
    // Setting the value already held asks for no new choice, so callers may repeat it in every
    // frame.
    _needsChoice |= std::exchange(_parameters.GetOrAdd(name), value) != value;
}

void Animator::SetTrigger(const std::string& name) {
    _triggers.Add(name);
    _needsChoice = true;
}

bool Animator::HasParameter(const std::string& name) const {
    return Controller && Controller->States.Any([&](const AnimatorState& state) {
        return state.Trigger == name || state.When.Contains(name);
    });
}

void Animator::Rebind() {
    Enter(nullptr);
    _parameters.Clear();
    _triggers.Clear();
    _needsChoice = true;
}

std::optional<PoseOffset> Animator::OffsetOf(const std::string& nodeName) const {
    const AnimationTrack* track = TrackOf(nodeName);
    return track ? std::optional(track->At(_fraction)) : std::nullopt;
}

const AnimationTrack* Animator::TrackOf(const std::string& nodeName) const {
    return _state ? _state->Tracks.Find(nodeName) : nullptr;
}

void Animator::Update() {
    if (!Controller) return;
    if (std::exchange(_needsChoice, false)) ChooseState();
    if (_state) Advance(Clock::DeltaTime() * Speed);
    PoseNodes();
}

// Unlike `Rebind`, this keeps the parameters, so the first update after enabling chooses by them
// again.
void Animator::OnDisable() {
    Enter(nullptr);
    _triggers.Clear();
    _needsChoice = true;
}

void Animator::ChooseState() {
    // Every pending trigger is used up here, even one that no state answers, so none takes effect
    // late.
    const Set<std::string> triggers = std::exchange(_triggers, {});
    const AnimatorState* triggered = Controller->States.Find([&](const AnimatorState& state) {
        return triggers.Contains(state.Trigger) && Holds(state);
    });
    // There is no comparison with the state playing: a trigger set again restarts its own state.
    if (triggered) return Enter(triggered);

    const bool isPlayingTrigger =
        _state && !_state->Trigger.empty() && (_state->Hold || _fraction < 1);
    if (isPlayingTrigger) return;
    // The same state chosen again is left running, or its loop would jump back to 0.
    if (const AnimatorState* chosen = FirstStateThatHolds(); chosen != _state) Enter(chosen);
}

const AnimatorState* Animator::FirstStateThatHolds() const {
    return Controller->States.Find(
        [&](const AnimatorState& state) { return state.Trigger.empty() && Holds(state); });
}

// Values must be equal exactly. A state without conditions holds at all times, so it hides the
// triggerless states listed after it. A parameter never set counts as 0, so {"IsMoving": false}
// holds from the start.
bool Animator::Holds(const AnimatorState& state) const {
    return state.When.Entries().All([&](const auto& condition) {
        return GetFloat(condition.Key) == AsParameter(condition.Value);
    });
}

void Animator::Enter(const AnimatorState* state) {
    if (const AnimatorState* former = std::exchange(_state, nullptr)) {
        for (const auto& behaviour : former->Behaviours)
            Guarded([&] { behaviour->OnStateExit(*this); });
    }
    // `_state` is null here, so this takes the former nodes back to rest. Otherwise their offsets
    // would be read below as part of the next resting pose.
    PoseNodes();
    _posed.Clear();
    static std::uint64_t entries = 0;
    // One count serves all animators, and it starts at 1, so 0 means that nothing was entered yet.
    _entered = ++entries;
    _state = state;
    _fraction = 0;
    if (!state) return;
    for (const auto& behaviour : state->Behaviours)
        Guarded([&] { behaviour->OnStateEnter(*this); });
    if (_posesFigure) return;
    for (const auto& [name, track] : state->Tracks) {
        const Handle<Node> target = name == GetNode().Name() ? &GetNode() : GetNode().Find(name);
        if (!target) continue;
        _posed.Add({target, &track, target->LocalPosition(), target->LocalScale(),
                    target->LocalRotation()});
    }
}

void Animator::Advance(float deltaTime) {
    const float from = _fraction;
    const bool loops = _state->Trigger.empty() && !_state->Hold;
    if (from >= 1 && !loops) return;
    // A duration of 0 ends at once. With `Duration` 0.6, a looping state at 0.9 that advances by
    // 0.12 seconds reaches 1.1 and goes on at 0.1.
    const float to = _state->Duration > 0 ? from + deltaTime / _state->Duration : 1;
    _fraction = loops && to >= 1 ? Repeat(to, 1) : std::min(to, 1.0f);
    if (to >= 1 && !loops) _needsChoice = true;

    // A stretch includes its start but not its end, so an event where two frames meet is raised
    // once. The limit of 2 lets an event at `Time` 1 through as well.
    RaiseEvents(from, to >= 1 ? 2 : to);
    if (loops && to >= 1) RaiseEvents(0, _fraction);
}

void Animator::RaiseEvents(float from, float to) {
    // A handler told by the first call may have left the state before a loop makes the second.
    if (!_state) return;
    for (const AnimationEvent& event : _state->Events) {
        if (event.Time < from || event.Time >= to) continue;
        for (const Handle<Component>& component : GetNode().GetComponents<Component>()) {
            Guarded([&] { CallHandler(*component, event.Call, event.Argument); });
        }
    }
}

// Without a state, the nodes go back to rest.
void Animator::PoseNodes() const {
    for (const PosedNode& posed : _posed) {
        if (!posed.Target) continue;
        // Offsets apply to the stored resting pose, not the present one, so they do not pile up
        // over the frames.
        const PoseOffset offset = _state ? posed.Track->At(_fraction) : PoseOffset{};
        posed.Target->SetLocalPosition(posed.Position + offset.Position);
        posed.Target->SetLocalScale(posed.Scale * Vec3{offset.Scale.x, offset.Scale.y, 1});
        posed.Target->SetLocalRotation(posed.Rotation *
                                       Quat::AngleAxis(offset.Roll, Vec3::Forward()));
    }
}

} // namespace Engine
