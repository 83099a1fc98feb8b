#include "presentation/signs/world_label_clear_of_hud.h"

#include "engine/scene/world.h"
#include "engine/stage/camera.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/rect_transform.h"

namespace Source {
namespace {

// A shade or a window's panel is no control that the label could slip out from under.
constexpr float MostOfScreen = 0.25f;

// How much of the label what the screen's canvases draw over it and takes taps hides: buttons,
// counters, the HUD's plates.
float CoveredOnScreen(const Rect& label) {
    const float screen = Screen::Size().x * Screen::Size().y;
    float covered = 0;
    for (const Handle<Graphic>& graphic : World::Current().FindAll<Graphic>()) {
        if (!graphic->BlocksPointer()) continue;
        const Canvas* canvas = Canvas::RootOf(graphic->GetNode());
        if (!canvas || canvas->Mode() != CanvasMode::Screen) continue;
        const Rect drawn = graphic->GetRect().ScreenRect();
        if (drawn.Width * drawn.Height > screen * MostOfScreen) continue;
        const Rect hidden = drawn.Intersection(label);
        covered += hidden.Width * hidden.Height;
    }
    return covered;
}

Rect Shifted(const Rect& rect, Vec3 by) {
    return {rect.x + by.x, rect.y + by.y, rect.Width, rect.Height};
}

} // namespace

void WorldLabelClearOfHud::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _label, _otherSide);
}

void WorldLabelClearOfHud::Start() { _ownSide = _label->LocalPosition(); }

// Looked at again whenever the label moves on the screen, and now and then for the buttons
// that come and go.
void WorldLabelClearOfHud::LateUpdate() {
    constexpr int FramesBetweenLooks = 15;
    const Handle<Camera> camera = Camera::Main();
    const Handle<Node> parent = _label->Parent();
    if (!camera || !parent || !_label->IsActiveInHierarchy()) return;
    const auto rect = _label->GetComponent<RectTransform>();
    if (!rect) return;
    const Vec3 here = camera->WorldToScreenPoint(parent->TransformPoint(_label->LocalPosition()));
    const bool moved = (here - _lastSeenAt).XY().Length() > 1;
    if (!moved && ++_framesSinceLook < FramesBetweenLooks) return;
    _lastSeenAt = here;
    _framesSinceLook = 0;
    const Vec3 own = camera->WorldToScreenPoint(parent->TransformPoint(_ownSide));
    const Vec3 other = camera->WorldToScreenPoint(parent->TransformPoint(_otherSide));
    const Rect shown = rect->ScreenRect();
    const float ownCovered = CoveredOnScreen(Shifted(shown, own - here));
    const float otherCovered = CoveredOnScreen(Shifted(shown, other - here));
    const Vec3 side = otherCovered < ownCovered ? _otherSide : _ownSide;
    const Vec3 seen = otherCovered < ownCovered ? other : own;
    const Vec3 wanted = side + AlongScreenEdge(*camera, *parent, side, Shifted(shown, seen - here));
    if (!(_label->LocalPosition() == wanted)) _label->SetLocalPosition(wanted);
}

// How far to move the label, in its parent's space, so that it shows whole between the screen's
// left and right edges: never further than half its width, so that it still hangs over what it
// labels.
Vec3 WorldLabelClearOfHud::AlongScreenEdge(const Camera& camera, const Node& parent, Vec3 side,
                                           const Rect& shown) {
    constexpr float Margin = 8;
    const float screenWidth = Screen::Size().x;
    float shift = 0;
    if (shown.Min().x < Margin)
        shift = Margin - shown.Min().x;
    else if (shown.Max().x > screenWidth - Margin)
        shift = screenWidth - Margin - shown.Max().x;
    shift = Clamp(shift, -shown.Width / 2, shown.Width / 2);
    if (shift == 0) return {};
    // The camera's right moves a point along the screen's rows only.
    const Vec3 from = parent.TransformPoint(side);
    const Vec3 right = camera.GetNode().Right();
    const float pixelsPerUnit =
        (camera.WorldToScreenPoint(from + right) - camera.WorldToScreenPoint(from)).x;
    if (std::abs(pixelsPerUnit) < 0.001f) return {};
    return parent.InverseTransformPoint(from + right * (shift / pixelsPerUnit)) - side;
}

} // namespace Source
