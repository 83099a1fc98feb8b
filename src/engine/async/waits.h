// What a routine can wait for: `co_await Seconds(0.5f);`.
#pragma once

#include "engine/async/task.h"

#include <functional>

namespace Engine {

class [[nodiscard]] Wait {
public:
    enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition };

    explicit Wait(Kind kind, float seconds = 0, std::function<bool()> condition = {})
        : _kind(kind), _seconds(seconds), _condition(std::move(condition)) {}

    bool await_ready() const { return _condition && _condition(); }
    void await_suspend(std::coroutine_handle<> waiter);
    void await_resume() const {}

private:
    Kind _kind;
    float _seconds;
    std::function<bool()> _condition;
};

inline Wait NextFrame() { return Wait(Wait::Kind::NextFrame); }
// After drawing: of this frame, or of the next when asked at the end of a frame.
inline Wait EndOfFrame() { return Wait(Wait::Kind::EndOfFrame); }
inline Wait FixedStep() { return Wait(Wait::Kind::FixedStep); }
// Scaled and unscaled time. A wait of zero ends next frame.
inline Wait Seconds(float seconds) { return Wait(Wait::Kind::Seconds, seconds); }
inline Wait RealSeconds(float seconds) { return Wait(Wait::Kind::RealSeconds, seconds); }
// Tested at once, then every frame while the routine's owner lives.
inline Wait Until(std::function<bool()> condition) {
    return Wait(Wait::Kind::Condition, 0, std::move(condition));
}

// A routine that waits and then calls: `Run(this, CallAfter(Seconds(1), {this, &Door::Close}))`.
Routine CallAfter(Wait wait, Action<> action);

} // namespace Engine
