// What a player could see and touch at this moment.
#pragma once

#include "engine/scene/node.h"

namespace Drive {

using namespace Engine;

// A control or a text on the screen.
struct Sighting {
    // Button Canvas/Shop/Close (980, 210) covered
    std::string ToString() const;

    Handle<Node> Where;
    std::string Kind;
    // The middle of the part that shows.
    Vec2 Point;
    // Of a text, without tags and on one line.
    std::string Words;
    bool IsDisabled = false;
    bool IsCovered = false;
};

// In the order of the scene. Leaves out what is transparent, masked out or off the screen.
List<Sighting> VisibleWidgets();

// Where a touch reaches an active node, be it a widget or something in the world with a collider.
// "B" is any node of that name, and "A/B" any B somewhere below an A; the first that can be reached
// counts. Throws an error that says why none can.
Vec2 TouchPointOf(const std::string& path);

} // namespace Drive
