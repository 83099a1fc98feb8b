/*
 * Lays children out in a line, settling their sizes along it before any is placed. Along the line,
 * preferred sizes are first adjusted by flexible sharing, then if asked by the needs of equal
 * shares, and last by squeezing towards the minimums; the order matters, since each step works on
 * the sizes the one before it left. Across the line each child is handled by itself. Measuring
 * uses the same children and spacing, so a stack that gets its preferred size has room for all of
 * theirs.
 */
#include "engine/widgets/layout/stack.h"

#include "engine/widgets/layout/layout.h"

namespace Engine {

namespace {

float SumOfPreferred(const List<LayoutSize>& sizes) {
    return sizes.Sum([](const LayoutSize& size) { return size.Preferred; });
}

// Flexible children share what the others leave. Shares that break a child's minimum or maximum
// are settled at that limit, and the rest share again. When the limits pull both ways, only the
// side that pulls harder is settled in a round, since the other side may then fit.
void ShareAmongFlexible(List<LayoutSize>& sizes, float space) {
    // With a space of 300 and three children of flex 1, each gets 100. If one has a minimum of 150
    // it is settled there, and the next round gives the others 75 each. A round that does not end
    // the loop settles at least one child, so the loop ends.
    for (bool isSettled = false; !isSettled;) {
        const float flex = sizes.Sum([](const LayoutSize& size) { return size.Flex; });
        const float taken =
            sizes.Sum([](const LayoutSize& size) { return size.Flex > 0 ? 0 : size.Preferred; });
        float pull = 0;
        for (LayoutSize& size : sizes) {
            if (size.Flex <= 0) continue;
            size.Preferred = (space - taken) * size.Flex / flex;
            // The sum of all corrections: positive when minimums ask for more than maximums give
            // back.
            pull += Clamp(size.Preferred, size.Min, std::max(size.Min, size.Max)) - size.Preferred;
        }
        isSettled = true;
        for (LayoutSize& size : sizes) {
            if (size.Flex <= 0) continue;
            const bool isBelow = size.Preferred < size.Min && pull >= 0;
            const bool isAbove = size.Preferred > size.Max && pull <= 0;
            if (!isBelow && !isAbove) continue;
            const float settled = isBelow ? size.Min : size.Max;
            // A flex of 0 takes the child out of the sharing; from the next round on its settled
            // size counts as taken.
            size = {size.Min, settled, 0, size.Max};
            isSettled = false;
        }
    }
}

// Where an equal share is too small for a child's content, the children that take equal shares
// take what their content needs instead and share the rest: a button with a long label grows and
// its neighbour gives way, so that neither label shrinks while both fit.
void FitEqualShares(List<LayoutSize>& sizes, const List<LayoutSize>& wanted,
                    const List<bool>& isShared) {
    // A shortfall of up to half a unit does not count as squeezed.
    constexpr float tolerance = 0.5f;
    float available = 0, needed = 0;
    int count = 0;
    bool isSqueezed = false;
    for (int i = 0; i < sizes.Count(); ++i) {
        if (!isShared[i]) continue;
        available += sizes[i].Preferred;
        needed += wanted[i].Preferred;
        ++count;
        isSqueezed = isSqueezed || sizes[i].Preferred + tolerance < wanted[i].Preferred;
    }
    if (!isSqueezed) return;
    // Shares of 100 and 100 with needs of 130 and 40 leave 30 to spare, so the children get 145
    // and 55. If the needs exceed the shares nothing is spare, and the sizes add up to too much
    // until `SqueezeInto` runs.
    const float spare = std::max(available - needed, 0.0f) / static_cast<float>(count);
    for (int i = 0; i < sizes.Count(); ++i) {
        if (isShared[i]) sizes[i].Preferred = wanted[i].Preferred + spare;
    }
}

void SqueezeInto(List<LayoutSize>& sizes, float space) {
    const float excess = SumOfPreferred(sizes) - space;
    const float slack = sizes.Sum([](const LayoutSize& size) { return size.Preferred - size.Min; });
    if (excess <= 0 || slack <= 0) return;
    // Each child gives way in proportion to its slack. Preferred sizes of 100 and 60 with minimums
    // of 40 and 20 in a space of 130 have an excess of 30 and a slack of 100, so they become 82
    // and 48.
    for (LayoutSize& size : sizes) size.Preferred = Lerp(size.Preferred, size.Min, excess / slack);
}

} // namespace

void StackLayout::SetSpacing(float spacing) {
    _spacing = spacing;
    GetRect().MarkLayoutDirty();
}

std::optional<LayoutSize> StackLayout::Measure(Axis axis) const {
    const bool isAlong = axis == _direction;
    // Sizes add up along the line, and the largest counts across it. Children of 50 and 70 with a
    // spacing of 10 and a total padding of 20 on either axis measure 150 along; if those were
    // their sizes across, 90.
    const auto combine = [&](float a, float b) { return isAlong ? a + b : std::max(a, b); };
    const List<RectTransform*> children = LaidOutChildren();
    LayoutSize total;
    for (const RectTransform* child : children) {
        const LayoutSize size = Layout::SizeOf(*child, axis);
        total = {combine(total.Min, size.Min), combine(total.Preferred, size.Preferred)};
    }
    const float gaps = Padding().Total(axis) + (isAlong ? TotalSpacing(children.Count()) : 0);
    return LayoutSize{total.Min + gaps, total.Preferred + gaps};
}

void StackLayout::Arrange(Axis axis) { axis == _direction ? ArrangeAlong() : ArrangeAcross(axis); }

void StackLayout::Describe(Fields& fields) {
    LayoutGroup::Describe(fields);
    fields("Spacing", _spacing);
    fields("Expand", _expands);
    fields("FitContent", _fitsContent);
    fields("Stretch", _stretches);
    fields("Reverse", _isReversed);
}

void StackLayout::ArrangeAlong() {
    List<RectTransform*> children = LaidOutChildren();
    if (_isReversed) children.Reverse();
    const List<LayoutSize> wanted = children.Select(
        [&](const RectTransform* child) { return Layout::SizeOf(*child, _direction); });
    // Decided before the flex is filled in below, so that children with a flex of their own are
    // not taken for equal shares.
    const List<bool> isShared = children.Select([&](const RectTransform* child) {
        return _expands && Layout::SizeOf(*child, _direction).Flex <= 0 &&
               !Layout::HasOwnSize(*child, _direction);
    });
    List<LayoutSize> sizes = wanted;
    for (int i = 0; i < sizes.Count(); ++i) {
        if (isShared[i]) sizes[i].Flex = 1;
    }
    const float spacing = TotalSpacing(children.Count());
    ShareAmongFlexible(sizes, InnerSize(_direction) - spacing);
    if (_fitsContent) FitEqualShares(sizes, wanted, isShared);
    SqueezeInto(sizes, InnerSize(_direction) - spacing);

    // The line is aligned as a whole, gaps included. Once flexible children have filled the space,
    // this is just the leading padding.
    float offset = AlignedOffset(_direction, SumOfPreferred(sizes) + spacing);
    for (int i = 0; i < children.Count(); ++i) {
        children[i]->SetSlot(_direction, offset, sizes[i].Preferred);
        offset += sizes[i].Preferred + _spacing;
    }
}

void StackLayout::ArrangeAcross(Axis axis) {
    for (RectTransform* child : LaidOutChildren()) {
        float size = InnerSize(axis);
        if (!_stretches || Layout::HasOwnSize(*child, axis)) {
            const LayoutSize wanted = Layout::SizeOf(*child, axis);
            // Takes the room there is, within the child's own range: for a range of 40 to 60, a
            // room of 100 gives 60 and a room of 30 gives 40, which overflows.
            size = Clamp(size, wanted.Min, wanted.Preferred);
        }
        child->SetSlot(axis, AlignedOffset(axis, size), size);
    }
}

float StackLayout::TotalSpacing(int count) const {
    // An empty stack has no gaps, rather than minus one.
    return _spacing * static_cast<float>(std::max(count - 1, 0));
}

} // namespace Engine
