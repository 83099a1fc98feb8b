#include "engine/widgets/canvas.h"

#include "engine/base/process.h"
#include "engine/stage/camera.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/layout.h"

namespace Engine {

namespace {

struct EnabledCanvases {
    List<Handle<Canvas>> All;
};

float ScaleThatFits(Vec2 reference) {
    const Vec2 screen = Screen::Size();
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

template <class Work> void ForEachEnabledWidget(const Node& node, Work work) {
    if (!(node.ComponentKinds() & WidgetKind)) return;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        const Widget* widget = AsWidget(node.ComponentAt(i));
        if (widget && widget->IsEnabled()) work(*widget);
    }
}

// `FindOn` without the type system, for the walks that run every frame.
Canvas* CanvasOn(const Node& node) {
    if (!(node.ComponentKinds() & CanvasKind)) return nullptr;
    for (int i = 0; i < node.ComponentCount(); ++i) {
        Component& component = node.ComponentAt(i);
        if (component.HasKind(CanvasKind)) return static_cast<Canvas*>(&component);
    }
    return nullptr;
}

Shading ShadingAbove(const Node& node) {
    const Node* parent = node.ParentOrNull();
    if (!parent) return {};
    Shading shading = ShadingAbove(*parent);
    ForEachEnabledWidget(*parent, [&](const Widget& widget) { widget.Shade(shading); });
    return shading;
}

void WalkWidgets(const Node& node, Shading shading, Canvas::Audience audience,
                 const Canvas::Visitor& visit) {
    ForEachEnabledWidget(node, [&](const Widget& widget) { widget.Shade(shading); });
    if (audience == Canvas::Audience::Eye ? shading.Tint.a <= 0 : !shading.TakesPointer) return;

    ForEachEnabledWidget(node, [&](const Widget& widget) { visit(widget, shading); });
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        if (child.IsActiveSelf() && !CanvasOn(child)) WalkWidgets(child, shading, audience, visit);
    }
}

} // namespace

List<Canvas*> Canvas::AllInOrder() {
    List<Canvas*> canvases;
    for (const Handle<Canvas>& canvas : Global<EnabledCanvases>().All) {
        if (canvas && RootOf(canvas->GetNode())->IsEnabled()) canvases.Add(canvas.Get());
    }
    canvases.SortBy([](const Canvas* canvas) {
        return std::pair(canvas->Mode() == CanvasMode::Screen, canvas->SortOrder());
    });
    return canvases;
}

Canvas* Canvas::RootOf(const Node& node) {
    Canvas* root = nullptr;
    for (const Node* above = &node; above; above = above->ParentOrNull()) {
        if (Canvas* canvas = CanvasOn(*above)) root = canvas;
    }
    return root;
}

Affine Canvas::ToScreen(const Node& node, CanvasMode mode) {
    const Vec3 scale = node.WorldScale();
    const Vec3 origin = node.Position();
    const Vec3 right = node.Right() * scale.x;
    const Vec3 up = node.Up() * scale.y;
    if (mode == CanvasMode::Screen) return {origin.XY(), right.XY(), up.XY()};

    const Handle<Camera> camera = Camera::Main();
    if (!camera) return {{}, {}, {}};
    const Node& eye = camera->GetNode();
    const float pixelsPerUnit = camera->PixelsPerUnit();
    const auto project = [&](Vec3 v) {
        return Vec2{Dot(v, eye.Right()), Dot(v, eye.Up())} * pixelsPerUnit;
    };
    return {Screen::Size() / 2 + project(origin - eye.Position()), project(right), project(up)};
}

CanvasMode Canvas::Mode() const { return RootOf(GetNode())->_mode; }

void Canvas::SetMode(CanvasMode mode) {
    _mode = mode;
    Fit();
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = FindEnabledOn<CanvasScaler>(RootOf(GetNode())->GetNode());
    return scaler ? scaler->ScaleFactor() : ScaleThatFits(CanvasScaler::DefaultReference);
}

void Canvas::Fit() {
    Node& node = GetNode();
    if (RootOf(node) != this) return;
    if (_mode == CanvasMode::World) {
        const Handle<Camera> camera = Camera::Main();
        const Quat facing = camera ? camera->GetNode().Rotation() : node.Rotation();
        if (facing != node.Rotation()) node.SetRotation(facing);
        return;
    }
    const float scale = ScaleFactor();
    const Vec2 screen = Screen::Size();
    if (GetRect().Size() == screen / scale && node.LocalScale().x == scale) return;
    GetRect().SetSize(screen / scale);
    node.SetLocalScale(Vec3::One() * scale);
    node.SetPosition({screen.x / 2, screen.y / 2, 0});
}

void Canvas::Walk(Audience audience, const Visitor& visit) const {
    WalkWidgets(GetNode(), ShadingAbove(GetNode()), audience, visit);
}

void Canvas::Describe(Fields& fields) {
    fields("Mode", _mode);
    fields("Order", _order);
}

void Canvas::OnEnable() {
    Global<EnabledCanvases>().All.Add(this);
    Layout::JoinFrameLoop();
    Fit();
}

void Canvas::OnDisable() { Global<EnabledCanvases>().All.Remove(this); }

void CanvasScaler::SetMode(CanvasScaleMode mode) {
    _mode = mode;
    RefitCanvas();
}

float CanvasScaler::ScaleFactor() const {
    const bool isConstant = _mode == CanvasScaleMode::ConstantPixelSize && _scaleFactor > 0.0f;
    return isConstant ? *_scaleFactor : ScaleThatFits(_reference);
}

void CanvasScaler::SetScaleFactor(float scaleFactor) {
    _scaleFactor = scaleFactor;
    RefitCanvas();
}

void CanvasScaler::Describe(Fields& fields) {
    fields("Mode", _mode);
    fields("Reference", _reference);
    fields("ScaleFactor", _scaleFactor);
}

void CanvasScaler::RefitCanvas() {
    if (Canvas* canvas = FindOn<Canvas>(GetNode())) canvas->Fit();
}

} // namespace Engine
