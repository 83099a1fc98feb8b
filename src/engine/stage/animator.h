// Plays one state of a controller at a time, chosen by named parameters. No rule waits on it.
//
//     { "Class": "AnimatorController", "States": [
//         { "Name": "Wave", "Trigger": "Wave", "Duration": 1, "Events": [{"Time": 0.5, "Call":
//         "Hi"}] }, { "Name": "Walk", "When": {"IsMoving": true}, "Duration": 0.6,
//           "Tracks": { "LegLeft": {"Roll": [[0, -20], [0.5, 20], [1, -20]]} } },
//         { "Name": "Idle" } ] }
//
// A trigger's state plays once, or stays when it has `Hold`. At any other time the first state
// without a trigger whose conditions all hold plays, in a loop unless it has `Hold`.
#pragma once

#include "engine/scene/node.h"
#include "engine/tween/curve.h"

namespace Engine {

class Animator;

// Told when an animator enters and leaves the state that carries it. Animators share it.
class StateBehaviour : public Described {
public:
    virtual void OnStateEnter(Animator&) {}
    virtual void OnStateExit(Animator&) {}
};

// How far a node is from its resting pose.
struct PoseOffset {
    Vec3 Position;
    Vec2 Scale{1, 1};
    float Roll = 0;
    float Alpha = 1;
};

// Curves over the fraction of the state's time; a plain number is a constant. `Alpha` works only
// within a `Figure`.
struct AnimationTrack {
    void Describe(Fields& fields);
    PoseOffset At(float fraction) const;

    Curve X, Y, Z, Roll, ScaleX, ScaleY, Alpha;
};

// Calls the handler of that name on the components of the animator's node.
struct AnimationEvent {
    void Describe(Fields& fields);

    // A fraction of the state's time.
    float Time = 0;
    std::string Call;
    Json Argument;
};

struct AnimatorState {
    void Describe(Fields& fields);

    std::string Name;
    std::string Trigger;
    // Parameter values, as flags or numbers.
    Map<std::string, Json> When;
    float Duration = 1;
    bool Hold = false;
    // By the name of the nodes they move.
    Map<std::string, AnimationTrack> Tracks;
    List<AnimationEvent> Events;
    List<Shared<StateBehaviour>> Behaviours;
};

class AnimatorController : public Asset {
public:
    void Describe(Fields& fields) override;

    List<AnimatorState> States;
};

class Animator : public Component {
public:
    void Describe(Fields& fields) override;

    // Any name may be set; one that was never set reads as 0.
    void SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.0f : 0.0f); }
    void SetInteger(const std::string& name, int value) {
        SetFloat(name, static_cast<float>(value));
    }
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { _triggers.Remove(name); }
    bool GetBool(const std::string& name) const { return GetFloat(name) != 0; }
    int GetInteger(const std::string& name) const { return ToInt(GetFloat(name)); }
    float GetFloat(const std::string& name) const { return _parameters.GetOr(name); }
    // True when a state of the controller reads it.
    bool HasParameter(const std::string& name) const;
    // Leaves the state and forgets every parameter.
    void Rebind();

    // Empty while no state plays.
    std::string StateName() const { return _state ? _state->Name : std::string(); }
    // The offset of the nodes of that name; none when the state does not move them.
    std::optional<PoseOffset> OffsetOf(const std::string& nodeName) const;
    // False while no state plays or the state moves no node, so no name needs looking up.
    bool MovesAnyNode() const { return _state && !_state->Tracks.IsEmpty(); }
    // The track of the state playing that moves the nodes of that name, or null. It holds, and
    // may be kept, while `Entered` gives the same, which no two entries of any animators share.
    const AnimationTrack* TrackOf(const std::string& nodeName) const;
    std::uint64_t Entered() const { return _entered; }
    PoseOffset OffsetAlong(const AnimationTrack& track) const { return track.At(_fraction); }

    Shared<AnimatorController> Controller;
    float Speed = 1;

private:
    friend class Figure;

    struct PosedNode {
        Handle<Node> Target;
        const AnimationTrack* Track;
        Vec3 Position, Scale;
        Quat Rotation;
    };

    void Update() override;
    void OnDisable() override;
    void ChooseState();
    const AnimatorState* FirstStateThatHolds() const;
    bool Holds(const AnimatorState& state) const;
    void Enter(const AnimatorState* state);
    void Advance(float deltaTime);
    void RaiseEvents(float from, float to);
    void PoseNodes() const;

    Map<std::string, float> _parameters;
    Set<std::string> _triggers;
    const AnimatorState* _state = nullptr;
    float _fraction = 0;
    bool _needsChoice = true;
    // A figure asks for offsets when it is drawn; otherwise the nodes themselves are moved.
    bool _posesFigure = false;
    List<PosedNode> _posed;
    std::uint64_t _entered = 0;
};

} // namespace Engine
