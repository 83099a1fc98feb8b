#include "screens/hud/steady_button_column.h"

#include "engine/base/clock.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/input/input.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/layout/stack.h"
#include "engine/widgets/rect_transform.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

// Long enough that a player who is busy on the map never sees the column move.
constexpr float QuietSeconds = 5;

float HeightOf(Node& node, Handle<RectTransform>& rect) {
    if (!rect) rect = Handle<RectTransform>(&RectTransform::Of(node));
    return rect->Size().y;
}

} // namespace

void SteadyButtonColumn::Describe(Fields& /*fields*/) {}

void SteadyButtonColumn::Awake() { Gather(GetNode()); }

// The column and the columns inside it that are no buttons themselves.
void SteadyButtonColumn::Gather(Node& root) {
    Group group{.Root = Handle<Node>(&root)};
    for (int i = 0; i < root.ChildCount(); ++i) {
        Node& child = root.Child(i);
        group.Places.Add({.Button = Handle<Node>(&child)});
        if (child.GetComponent<Column>() && !child.GetComponent<Button>()) Gather(child);
    }
    _groups.Add(std::move(group));
}

void SteadyButtonColumn::Settle() {
    for (Group& group : _groups) {
        int index = 0;
        for (Place& place : group.Places) {
            if (place.Gap) place.Gap->SetActive(false);
            if (!place.Button) continue;
            place.Button->SetSiblingIndex(index++);
            place.IsKept = place.Button->IsActiveSelf();
        }
    }
    _isUnsettled = false;
    _quietFor = 0;
    _heldShape.reset();
}

// A column held again with nothing changed would differ from its settled form just where it
// showed a gap.
void SteadyButtonColumn::LateUpdate() {
    const bool isTouched = Input::IsPointerHeld() || Input::WasPointerPressed();
    _quietFor = isTouched ? 0 : _quietFor + Clock::UnscaledDeltaTime();
    if (_isUnsettled && (IsCovered() || _quietFor >= QuietSeconds)) Settle();
    if (_heldShape == GetNode().ShapeVersion()) {
        _isUnsettled = _hasGaps;
        return;
    }
    bool isUnsettled = false;
    _hasGaps = false;
    for (Group& group : _groups) isUnsettled |= Hold(group);
    _isUnsettled = isUnsettled;
    _heldShape = GetNode().ShapeVersion();
}

bool SteadyButtonColumn::Hold(Group& group) {
    bool isUnsettled = false;
    for (Place& place : group.Places) {
        if (!place.Button) continue;
        Node& button = *place.Button;
        if (!place.IsKept) {
            if (!button.IsActiveSelf()) continue;
            // Come while the column is in view: it joins below what the player sees.
            button.SetAsLastSibling();
            place.IsKept = true;
            isUnsettled = true;
        }
        // A button that went since the column was last held still has the rectangle it last
        // showed with.
        if (std::exchange(place.IsShown, button.IsActiveSelf()))
            place.Height = HeightOf(button, place.Rect);
        if (button.IsActiveSelf()) {
            if (place.Gap) place.Gap->SetActive(false);
            continue;
        }
        _hasGaps = true;
        if (!place.Gap) {
            place.Gap = Node::Create("Gap", group.Root);
            place.Gap->AddComponent<LayoutElement>();
        }
        place.Gap->GetComponent<LayoutElement>()->SetPreferredSize(Axis::Vertical, place.Height);
        // Just before its button: from before it, the gap's own place shifts the button back.
        const int at = button.SiblingIndex();
        place.Gap->SetSiblingIndex(place.Gap->SiblingIndex() < at ? at - 1 : at);
        place.Gap->SetActive(true);
        isUnsettled = true;
    }
    return isUnsettled;
}

bool SteadyButtonColumn::IsCovered() {
    const Handle<PopupManager> windows = PopupManager::Instance();
    return windows && windows->IsScreenTaken();
}

} // namespace Source
