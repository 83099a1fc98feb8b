/*
 * Queues what the host feeds and turns it into one steady picture of input per frame. Hosts write
 * through `Feed` into a touch queue and a set of impulses; at the start of a frame `BeginFrame`
 * takes these in, and the query functions read the result until the next frame. The pointer system
 * runs last in that step, since it reads the finished state.
 */
#include "engine/widgets/input/input.h"

#include "engine/base/process.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/dropdown.h"
#include "engine/widgets/input/pointer_system.h"

namespace Engine::Input {

namespace {

struct FedTouch {
    TouchPhase Phase;
    int Id;
    Vec2 Position;
};

// What lasts for one frame.
struct Impulses {
    bool WasPressed = false;
    bool WasReleased = false;
    bool WasBackPressed = false;
    float Wheel = 0;
    std::string Typed;
};

class InputState : public Object {
public:
    InputState() { FrameLoop::Current().Input.Add(this, &InputState::BeginFrame); }

    List<FedTouch> FedTouches;
    // `Fed` gathers what arrives between frames, and `Current` is what the queries answer from.
    Impulses Fed, Current;
    List<Touch> Touches;
    Vec2 Pointer;
    // Empty when no primary finger is down. If the first finger lifts while others stay, none of
    // them takes over: a new primary needs an empty touch list.
    std::optional<int> PrimaryId;

private:
    void BeginFrame() {
        Current = std::exchange(Fed, {});
        // An open list is the first thing that the back key leaves; what is under it stays.
        if (Current.WasBackPressed && Dropdown::CloseTheLastOpenList())
            Current.WasBackPressed = false;
        // Touches that ended last frame go first, which also frees their ids for the presses still
        // queued.
        Touches.RemoveAll([](const Touch& touch) { return touch.Phase == TouchPhase::Ended; });
        // Setting the phase to Stationary is what lets `TryApply` accept further events for a
        // touch that began last frame.
        for (Touch& touch : Touches) touch = {touch.Id, touch.Position, {}, TouchPhase::Stationary};
        while (!FedTouches.IsEmpty() && TryApply(FedTouches.First())) FedTouches.RemoveAt(0);
        PointerSystem::Current().Process();
    }

    // False when the event has to wait: a touch that begins or ends does nothing else that frame.
    bool TryApply(const FedTouch& fed) {
        // A press and release fed together take two frames: the press adds the touch as Began, the
        // release finds it so and stays queued, and next frame it applies. Everything queued
        // behind it waits too, which keeps the order of events.
        Touch* touch = Touches.Find([&](const Touch& other) { return other.Id == fed.Id; });
        if (!touch) {
            if (Touches.IsEmpty()) Pointer = fed.Position;
            // A move or release for an unlisted id is used up without adding a touch.
            if (fed.Phase == TouchPhase::Began) Begin(fed);
            return true;
        }
        if (touch->Phase == TouchPhase::Began || touch->Phase == TouchPhase::Ended) return false;

        // Moves within one frame add up: from x 0 to 3 and then to 5 gives a delta of 5.
        touch->Delta += fed.Position - touch->Position;
        touch->Position = fed.Position;
        if (touch->Delta != Vec2{}) touch->Phase = TouchPhase::Moved;
        if (fed.Phase == TouchPhase::Ended) touch->Phase = TouchPhase::Ended;
        if (PrimaryId != fed.Id) return true;

        Pointer = fed.Position;
        Current.WasReleased = fed.Phase == TouchPhase::Ended;
        if (Current.WasReleased) PrimaryId.reset();
        return true;
    }

    void Begin(const FedTouch& fed) {
        if (Touches.IsEmpty()) {
            PrimaryId = fed.Id;
            Current.WasPressed = true;
        }
        Touches.Add({fed.Id, fed.Position});
    }
};

InputState& State() { return Global<InputState>(); }

} // namespace

Vec2 PointerPosition() { return State().Pointer; }
bool IsPointerHeld() { return State().PrimaryId.has_value(); }
bool WasPointerPressed() { return State().Current.WasPressed; }
bool WasPointerReleased() { return State().Current.WasReleased; }
bool WasBackPressed() { return State().Current.WasBackPressed; }
const List<Touch>& Touches() { return State().Touches; }
int TouchCount() { return Touches().Count(); }
float Wheel() { return State().Current.Wheel; }
const std::string& TypedText() { return State().Current.Typed; }

void Feed::Press(Vec2 position, int touchId) {
    State().FedTouches.Add({TouchPhase::Began, touchId, position});
}
void Feed::Move(Vec2 position, int touchId) {
    State().FedTouches.Add({TouchPhase::Moved, touchId, position});
}
void Feed::Release(Vec2 position, int touchId) {
    State().FedTouches.Add({TouchPhase::Ended, touchId, position});
}
void Feed::Wheel(float notches) { State().Fed.Wheel += notches; }
void Feed::Back() { State().Fed.WasBackPressed = true; }
// Works only until `BeginFrame` has moved the press into `Current`.
bool Feed::TakeBack() { return std::exchange(State().Fed.WasBackPressed, false); }
void Feed::Type(std::string_view text) { State().Fed.Typed += text; }

} // namespace Engine::Input
