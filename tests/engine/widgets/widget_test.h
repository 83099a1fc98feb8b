// A screen canvas of 1080 x 1920, on which a layout unit is a pixel.
#pragma once

#include "engine/widgets/input/input.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"
#include "support/engine_test.h"

namespace Testing {

// Builds a canvas from a JSON fragment and drives it with simulated pointer input. Show and the
// pointer calls end with an engine step, so an expectation that follows reads the widgets after
// they have handled the change. Show comes first, since the lookups and Tap go through the Root it
// sets.
class WidgetTest : public EngineTest {
protected:
    // `children` is a list of nodes, without its brackets.
    void Show(const std::string& children) {
        Root = Build(R"({"Canvas": {}, "Children": [)" + children + "]}");
        Step();
    }

    Handle<Node> NodeOf(std::string_view name) const { return Root->Find(name); }
    template <class T> Handle<T> The(std::string_view name) const {
        return NodeOf(name)->GetComponent<T>();
    }
    Rect AreaOn(std::string_view name) const {
        return RectTransform::Of(*NodeOf(name)).ScreenRect();
    }

    void Press(Vec2 point) { Input::Feed::Press(point), Step(); }
    void MoveTo(Vec2 point) { Input::Feed::Move(point), Step(); }
    // Lifts the pointer where it last was, so a drag ends at the point of the last MoveTo.
    void Release() { Input::Feed::Release(Input::PointerPosition()), Step(); }
    void Tap(std::string_view name) { Press(AreaOn(name).Center()), Release(); }

    Handle<Node> Root;
};

MATCHER_P4(IsRect, x, y, width, height, "") {
    *result_listener << arg.x << ", " << arg.y << ", " << arg.Width << ", " << arg.Height;
    return Distance(arg.Min(), Vec2{float(x), float(y)}) < 0.05f &&
           Distance(arg.Size(), Vec2{float(width), float(height)}) < 0.05f;
}

} // namespace Testing
