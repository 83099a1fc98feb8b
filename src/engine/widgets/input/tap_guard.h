// Makes everything on and below its node deaf to new presses for a while: a window that popped up
// by itself, or a row that has just moved into place, must not take a tap that was aimed at what
// stood there a moment before. A press that lands on a guarded node is swallowed whole; it still
// stops the pointer, so nothing beneath it hears it either.
#pragma once

#include "engine/scene/component.h"

namespace Engine {

class TapGuard final : public Component {
public:
    // The longest that a finger rests between the two taps of a double tap, from the first one's
    // lift to the second one's press.
    static constexpr float DoubleTapSeconds = 0.3f;

    // Guards until `seconds` of unscaled time from now have passed; a longer guard that is already
    // running is kept.
    void GuardFor(float seconds);
    // Guards until `Release`, and then for as long as `GuardFor` says.
    void Hold() { _isHeld = true; }
    void Release() { _isHeld = false; }
    bool IsHeld() const { return _isHeld; }
    // Ends any guard at once.
    void Clear();
    bool IsGuarding() const;

    // The node's guard, added when it has none.
    static TapGuard& On(Node& node);
    // True when the node, or one above it, is guarded now.
    static bool IsGuarded(const Node& node);

private:
    float _until = 0;
    bool _isHeld = false;
};

} // namespace Engine
