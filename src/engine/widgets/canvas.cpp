#include "engine/widgets/canvas.h"

#include "engine/base/process.h"
#include "engine/stage/camera.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/layout.h"
#include "engine/widgets/text.h"

#include <algorithm>
#include <ranges>
#include <tuple>

namespace Engine {

namespace {

struct EnabledCanvases {
    List<Handle<Canvas>> All;
    // What `AllInOrder` gave last, and the versions it was made at.
    List<Canvas*> InOrder;
    std::uint64_t InOrderVersion = 0, InOrderFamily = 0;
};

// Of everything that the canvases' order is made from but the nodes' parents: which canvases there
// are and are enabled, their modes and orders. Counted for the whole program, so that a process's
// first order is always made.
std::uint64_t canvasesVersion = 1;

void ChangeCanvases() { ++canvasesVersion; }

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

bool IsHidden(const Shading& shading, Canvas::Audience audience) {
    return audience == Canvas::Audience::Eye ? shading.Tint.a <= 0 : !shading.TakesPointer;
}

void WalkWidgets(const Node& node, Shading shading, Canvas::Audience audience,
                 const Canvas::Visitor& visit) {
    ForEachEnabledWidget(node, [&](const Widget& widget) { widget.Shade(shading); });
    if (IsHidden(shading, audience)) return;

    ForEachEnabledWidget(node, [&](const Widget& widget) { visit(widget, shading); });
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        if (child.IsActiveSelf() && !CanvasOn(child)) WalkWidgets(child, shading, audience, visit);
    }
}

// Each kept widget lies elsewhere in memory, and so do its node and its rectangle. The walk asks
// for a widget's first bytes several widgets ahead of the one it shades, and for the rest of what
// drawing reads of it a few ahead, once those first bytes are at hand, so that it does not wait on
// each widget in turn. Only a hint: it changes nothing that the walk does.
class WidgetFetcher {
public:
    explicit WidgetFetcher(const std::vector<const Widget*>& widgets) : _widgets(widgets) {}

    // Before the widget at `index` is shaded.
    void Reach(std::size_t index) {
        const std::size_t count = _widgets.size();
        for (_far = std::max(_far, index); _far < std::min(index + Far, count); ++_far)
            __builtin_prefetch(_widgets[_far]);
        for (_near = std::max(_near, index); _near < std::min(index + Near, count); ++_near)
            _widgets[_near]->FetchAhead(SizeOf(*_widgets[_near]));
    }

private:
    static constexpr std::size_t Far = 8, Near = 4;
    // Enough for what the other widgets' shading reads of them.
    static constexpr std::size_t OtherSize = 256;

    static std::size_t SizeOf(const Widget& widget) {
        return widget.HasKind(ImageKind)  ? sizeof(Image)
               : widget.HasKind(TextKind) ? sizeof(Text)
                                          : OtherSize;
    }

    const std::vector<const Widget*>& _widgets;
    std::size_t _far = 0, _near = 0;
};

} // namespace

Canvas::Canvas() {
    AddKind(CanvasKind);
    // One added above another makes that no longer the outermost.
    ChangeCanvases();
}

Canvas::~Canvas() { ChangeCanvases(); }

void Canvas::SetSortOrder(int order) {
    _order = order;
    ChangeCanvases();
}

List<Canvas*> Canvas::AllInOrder() {
    // Asked a few times a frame, and the same in nearly every one: each canvas's root is found
    // through all the nodes above it.
    EnabledCanvases& enabled = Global<EnabledCanvases>();
    if (enabled.InOrderVersion == canvasesVersion && enabled.InOrderFamily == Node::FamilyVersion())
        return enabled.InOrder;
    // Sorted in place by the key and then the place in the enabled list, which is the stable order
    // of `List::SortBy`, without its linked list and calls through a function.
    struct Ranked {
        bool IsScreen;
        int Order, Enabled;
        Canvas* Which;
    };
    std::vector<Ranked> ranked;
    for (const Handle<Canvas>& canvas : enabled.All) {
        if (!canvas || !RootOf(canvas->GetNode())->IsEnabled()) continue;
        ranked.push_back({canvas->Mode() == CanvasMode::Screen, canvas->SortOrder(),
                          static_cast<int>(ranked.size()), canvas.Get()});
    }
    std::ranges::sort(ranked, {}, [](const Ranked& each) {
        return std::tuple(each.IsScreen, each.Order, each.Enabled);
    });
    List<Canvas*> canvases;
    for (const Ranked& each : ranked) canvases.Add(each.Which);
    enabled.InOrder = canvases;
    enabled.InOrderVersion = canvasesVersion;
    enabled.InOrderFamily = Node::FamilyVersion();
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
    ChangeCanvases();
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

// A node without enabled widgets passes its shading on as it came, and what it came with was not
// hidden, so leaving it out of the steps changes nothing that is visited.
void Canvas::KeepWalk() const {
    _walk.Steps.clear();
    _walk.Widgets.clear();
    const auto add = [&](const auto& self, const Node& node, int above) -> void {
        const int index = static_cast<int>(_walk.Steps.size());
        const int first = static_cast<int>(_walk.Widgets.size());
        bool isShadedFromElsewhere = false;
        ForEachEnabledWidget(node, [&](const Widget& widget) {
            _walk.Widgets.push_back(&widget);
            isShadedFromElsewhere |= !widget.ShadesFromItsBranch();
        });
        const int count = static_cast<int>(_walk.Widgets.size()) - first;
        const bool isStep = count > 0 || index == 0;
        if (isStep) _walk.Steps.push_back({&node, isShadedFromElsewhere, above, 0, first, count});
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Node& child = node.Child(i);
            if (child.IsActiveSelf() && !CanvasOn(child)) self(self, child, isStep ? index : above);
        }
        if (isStep)
            _walk.Steps[static_cast<std::size_t>(index)].End = static_cast<int>(_walk.Steps.size());
    };
    add(add, GetNode(), -1);
    _walk.Shadings.resize(_walk.Steps.size());
    _walk.IsWayUnchanged.resize(_walk.Steps.size());
    _walk.Version = GetNode().ShapeVersion();
    _walk.IsKept = true;
}

Shading Canvas::ShadingFromAbove() const { return ShadingAbove(GetNode()); }

void Canvas::WalkPlainly(Audience audience, const Visitor& visit) const {
    WalkWidgets(GetNode(), ShadingAbove(GetNode()), audience, visit);
}

void Canvas::Walk(Audience audience, const Visitor& visit, const Widget* from) const {
    WalkKept(audience, visit, from, nullptr);
}

void Canvas::Walk(const Visitor& visit, BranchKeeper& keeper) const {
    WalkKept(Audience::Eye, visit, nullptr, &keeper);
}

bool Canvas::IsWayDownUnchanged(const KeptWalk::Step& step, std::uint64_t since) const {
    if (step.Above < 0) return true;
    const auto above = static_cast<std::size_t>(step.Above);
    if (!_walk.IsWayUnchanged[above]) return false;
    const Node* aboveNode = _walk.Steps[above].Node;
    for (const Node* node = step.Node->ParentOrNull(); node != aboveNode;
         node = node->ParentOrNull()) {
        if (node->OwnLookStamp() > since) return false;
    }
    return true;
}

// A keeper is told nothing of a walk that a visitor starts again, and so keeps nothing of it.
void Canvas::WalkKept(Audience audience, const Visitor& visit, const Widget* from,
                      BranchKeeper* keeper) const {
    const Shading above = ShadingAbove(GetNode());
    // A visitor that walks this canvas again gets the plain walk.
    if (_walk.IsWalking) {
        if (!from) return WalkWidgets(GetNode(), above, audience, visit);
        bool isMet = false;
        return WalkWidgets(GetNode(), above, audience,
                           [&](const Widget& widget, const Shading& shading) {
                               isMet |= &widget == from;
                               if (isMet) visit(widget, shading);
                           });
    }
    if (!_walk.IsKept || _walk.Version != GetNode().ShapeVersion()) KeepWalk();

    _walk.IsWalking = true;
    const struct Done {
        bool& Flag;
        ~Done() { Flag = false; }
    } done{_walk.IsWalking};
    WidgetFetcher fetcher(_walk.Widgets);
    const auto shade = [&](const KeptWalk::Step& step) {
        Shading shading =
            step.Above < 0 ? above : _walk.Shadings[static_cast<std::size_t>(step.Above)];
        for (int w = step.FirstWidget; w < step.FirstWidget + step.WidgetCount; ++w) {
            fetcher.Reach(static_cast<std::size_t>(w));
            _walk.Widgets[static_cast<std::size_t>(w)]->Shade(shading);
        }
        return shading;
    };
    std::size_t i = 0;
    if (from) {
        // Only the steps above the first widget shade what it is visited with.
        const auto found = std::ranges::find(_walk.Widgets, from);
        if (found == _walk.Widgets.end()) return;
        const int at = static_cast<int>(found - _walk.Widgets.begin());
        const auto holder =
            std::ranges::upper_bound(_walk.Steps, at, {}, &KeptWalk::Step::FirstWidget) - 1;
        _walk.Chain.clear();
        for (int step = static_cast<int>(holder - _walk.Steps.begin()); step >= 0;
             step = _walk.Steps[static_cast<std::size_t>(step)].Above) {
            _walk.Chain.push_back(step);
        }
        for (const int step : std::views::reverse(_walk.Chain)) {
            const Shading shading = shade(_walk.Steps[static_cast<std::size_t>(step)]);
            if (IsHidden(shading, audience)) return;
            _walk.Shadings[static_cast<std::size_t>(step)] = shading;
        }
        const Shading& shading = _walk.Shadings[static_cast<std::size_t>(_walk.Chain.front())];
        for (int w = at; w < holder->FirstWidget + holder->WidgetCount; ++w)
            visit(*_walk.Widgets[static_cast<std::size_t>(w)], shading);
        i = static_cast<std::size_t>(_walk.Chain.front()) + 1;
    }
    const std::size_t count = _walk.Steps.size();
    if (keeper) keeper->Begin(static_cast<int>(count));
    const std::optional<std::uint64_t> since = keeper ? keeper->Since : std::nullopt;
    while (i < count) {
        const KeptWalk::Step& step = _walk.Steps[i];
        const int index = static_cast<int>(i);
        if (keeper) {
            keeper->Reach(index, step.Above < 0
                                     ? above
                                     : _walk.Shadings[static_cast<std::size_t>(step.Above)]);
        }
        if (since) {
            const bool isWayUnchanged = IsWayDownUnchanged(step, *since);
            if (isWayUnchanged && !step.IsShadedFromElsewhere && step.Node->LookStamp() <= *since &&
                keeper->AddAgain(index, step.End)) {
                i = static_cast<std::size_t>(step.End);
                continue;
            }
            _walk.IsWayUnchanged[i] = isWayUnchanged && step.Node->OwnLookStamp() <= *since;
        }
        const Shading shading = shade(step);
        if (IsHidden(shading, audience)) {
            if (keeper) keeper->PassOver(index + 1, step.End);
            i = static_cast<std::size_t>(step.End);
            continue;
        }
        for (int w = step.FirstWidget; w < step.FirstWidget + step.WidgetCount; ++w)
            visit(*_walk.Widgets[static_cast<std::size_t>(w)], shading);
        if (step.End > static_cast<int>(i) + 1) _walk.Shadings[i] = shading;
        ++i;
    }
}

void Canvas::Describe(Fields& fields) {
    fields("Mode", _mode);
    fields("Order", _order);
    ChangeCanvases();
}

void Canvas::OnEnable() {
    Global<EnabledCanvases>().All.Add(this);
    ChangeCanvases();
    Layout::JoinFrameLoop();
    Fit();
}

void Canvas::OnDisable() {
    Global<EnabledCanvases>().All.Remove(this);
    ChangeCanvases();
}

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
