/*
 * Holds the limits a node puts on its size, and the switches for fitting its content. Changes only
 * mark layout as dirty; the numbers count once `Layout::SizeOf` passes a measured size through
 * `Constrain`.
 */
#include "engine/widgets/layout/layout_element.h"

#include "engine/widgets/layout/layout.h"

namespace Engine {

void LayoutElement::SetIgnored(bool isIgnored) {
    _isIgnored = isIgnored;
    MarkChanged();
}

void LayoutElement::SetPreferredSize(Axis axis, std::optional<float> size) {
    LimitsOf(axis).Preferred = size;
    MarkChanged();
}

void LayoutElement::SetMinSize(Axis axis, float size) {
    LimitsOf(axis).Min = size;
    MarkChanged();
}

void LayoutElement::SetFlex(float flex) {
    _flex = flex;
    MarkChanged();
}

LayoutSize LayoutElement::Constrain(Axis axis, LayoutSize size) const {
    const Limits& limits = LimitsOf(axis);
    // A preferred size replaces the measured minimum too, so a stack does not squeeze the child
    // below it.
    if (limits.Preferred) size = {*limits.Preferred, *limits.Preferred};
    // The tighter maximum wins, but the minimum beats both: a `Min` of 50 with a `Max` of 30 gives
    // 50. That keeps the range for the clamps below from being reversed.
    const float max = std::max(std::min(limits.Max.value_or(INFINITY), size.Max), limits.Min);
    return {Clamp(size.Min, limits.Min, max), Clamp(size.Preferred, limits.Min, max),
            _flex > 0 ? _flex : size.Flex, max};
}

void LayoutElement::Describe(Fields& fields) {
    fields("Width", _width.Preferred);
    fields("Height", _height.Preferred);
    fields("MinWidth", _width.Min);
    fields("MinHeight", _height.Min);
    fields("MaxWidth", _width.Max);
    fields("MaxHeight", _height.Max);
    fields("Flex", _flex);
    fields("Ignore", _isIgnored);
}

// Layout looks for enabled elements, so switching one on or off changes the node's size like a
// setter does.
void LayoutElement::OnEnable() { MarkChanged(); }

void LayoutElement::OnDisable() { MarkChanged(); }

// The parent is told too, since this node may just have left its layout.
void LayoutElement::MarkChanged() {
    Layout::MarkDirty(GetNode());
    if (Node* parent = GetNode().ParentOrNull()) Layout::MarkDirty(*parent);
}

void SizeFitter::SetFits(Axis axis, bool fits) {
    (axis == Axis::Horizontal ? _fitsWidth : _fitsHeight) = fits;
    GetRect().MarkLayoutDirty();
}

void SizeFitter::Describe(Fields& fields) {
    fields("Width", _fitsWidth);
    fields("Height", _fitsHeight);
}

void SizeFitter::OnEnable() { GetRect().MarkLayoutDirty(); }

} // namespace Engine
