/*
 * Stacks the laid-out children from offset 0 in two passes: the first adds up the fixed heights
 * and counts the sharers, the second gives each child its slot. Both passes ask
 * `GetSpecialElement`, so they agree on which children are fixed.
 */
#include "ui/layout/shared_rect_vertical_group.h"

namespace Source::UI {

void SharedRectVerticalGroup::SpecialElement::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Index, Size);
}

void SharedRectVerticalGroup::Describe(Fields& fields) {
    fields("_specialElements", _specialElements);
}

void SharedRectVerticalGroup::Arrange(Axis axis) {
    if (axis != Axis::Vertical) return;
    const List<RectTransform*> children = LaidOutChildren();
    float fixedSum = 0;
    float sharers = 0;
    for (int i = 0; i < children.Count(); ++i) {
        const std::optional<float> size = GetSpecialElement(i);
        size ? fixedSum += * size : sharers += 1;
    }

    // In a group 1000 high with children fixed at 200 and 300 and two sharers, each sharer gets
    // 500 / 2 = 250.
    const float share = sharers > 0 ? (GetRect().Height() - fixedSum) / sharers : 0;
    float offset = 0;
    for (int i = 0; i < children.Count(); ++i) {
        const float height = GetSpecialElement(i).value_or(share);
        children[i]->SetSlot(axis, offset, height);
        offset += height;
    }
}

std::optional<float> SharedRectVerticalGroup::GetSpecialElement(int index) const {
    const int found = FindSpecial(index);
    // An entry's `Index` is -1 until set, so a negative index could otherwise match it.
    if (index < 0 || found < 0) return std::nullopt;
    return _specialElements[found].Size;
}

void SharedRectVerticalGroup::SetSpecialElement(int index, float value) {
    const int found = FindSpecial(index);
    if (found < 0) return;
    _specialElements[found].Size = value;
    GetRect().RebuildLayout();
}

// The first of several entries with the same index wins.
int SharedRectVerticalGroup::FindSpecial(int index) const {
    return _specialElements.FindIndex(
        [index](const auto& element) { return element.Index == index; });
}

} // namespace Source::UI
