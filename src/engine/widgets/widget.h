// The base of every component that works on a rectangle: graphics, controls, layouts and canvases.
#pragma once

#include "engine/widgets/rect_transform.h"

namespace Engine {

// What a widget passes down to its own node and to everything below it.
struct Shading {
    Color Tint;
    bool IsGrey = false;
    // In screen pixels.
    std::optional<Rect> Clip;
    // Draws everything this much larger around `ZoomCenter`; the pointer ignores it.
    float Zoom = 1;
    Vec2 ZoomCenter;
    bool TakesPointer = true;

    void ClipTo(const Rect& area) { Clip = Clip ? Clip->Intersection(area) : area; }
    bool operator==(const Shading&) const = default;
};

// What a widget asks of a layout along one axis.
struct LayoutSize {
    float Min = 0;
    float Preferred = 0;
    // Its share of the space that is left over.
    float Flex = 0;
    // The most that a share can give it.
    float Max = INFINITY;
};

// The component kinds that the widget walks tell apart.
inline constexpr unsigned WidgetKind = 1, GraphicKind = 2, MeshEffectKind = 4, CanvasKind = 8,
                          ImageKind = 16, TextKind = 32;

class Widget : public Component {
public:
    Widget() { AddKind(WidgetKind); }

    RectTransform& GetRect() const;

    virtual void Shade(Shading&) const {}
    // Whether what `Shade` reads lies on its node or below it, as it does unless said otherwise.
    virtual bool ShadesFromItsBranch() const { return true; }
    // Whether the pointer stops at this rectangle.
    virtual bool BlocksPointer() const { return false; }
    // The size of the content. Heights are asked for once the widths are settled.
    virtual std::optional<LayoutSize> Measure(Axis) const { return std::nullopt; }

    // Asks for the memory that drawing reads of the widget: its first `size` bytes, its node and
    // the rectangle found last. Only a hint, which changes nothing; the walks of every frame call
    // it a few widgets ahead of the one they reach, whose first bytes they asked for before.
    void FetchAhead(std::size_t size) const;

    // An override of either calls the base.
    void OnLoaded() override;

protected:
    void Awake() override;

private:
    mutable Handle<RectTransform> _rect;
    mutable RectTransform* _rectPointer = nullptr;
    mutable std::uint32_t _rectVersion = 0;
};

inline const Widget* AsWidget(const Component& component) {
    return component.HasKind(WidgetKind) ? static_cast<const Widget*>(&component) : nullptr;
}

// `GetComponent` without the handle, for the walks that run every frame.
template <class T> T* FindOn(const Node& node) {
    for (int i = 0; i < node.ComponentCount(); ++i) {
        if (T* found = dynamic_cast<T*>(&node.ComponentAt(i))) return found;
    }
    return nullptr;
}

template <class T> T* FindEnabledOn(const Node& node) {
    T* found = FindOn<T>(node);
    return found && found->IsEnabled() ? found : nullptr;
}

} // namespace Engine
