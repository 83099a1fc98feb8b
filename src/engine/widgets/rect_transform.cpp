/*
 * Works out a rectangle from the nearest one above it and keeps it in step with the node's
 * position. Loading folds the template's shorthand into the placement; later changes edit the
 * placement and end in `Place`, which moves the node, stores the rectangle and carries on to those
 * below. Moves made through the node show up as a difference from `PlacedAt`, and have to be
 * absorbed before the anchors, pivot or position change. The sizing of each axis tells layouts
 * whether its size was given, comes from the parent or follows the content.
 */
#include "engine/widgets/rect_transform.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/layout/layout.h"

namespace Engine {

// Described so that clones get it; no file holds one.
template <> struct Codec<RectTransform::Placement> : ValueCodec<RectTransform::Placement> {
    static void Read(RectTransform::Placement&, const Reader& reader) {
        reader.Fail("cannot be set");
    }
    static void Write(const RectTransform::Placement&, JsonWriter& writer) { writer.Null(); }
};

void Codec<Handle<RectTransform>>::Read(Handle<RectTransform>& value, const Reader& reader) {
    value = nullptr;
    if (reader.Value().IsNull()) return;
    // The reference is matched against nodes, which makes the cast in the second callback valid.
    // `Of` then adds a rectangle if the node has none.
    reader.RequireLinker().Link(
        reader, [](Object& candidate) { return dynamic_cast<Node*>(&candidate) != nullptr; },
        [&value](Object& node) { value = &RectTransform::Of(static_cast<Node&>(node)); });
}

void Codec<Handle<RectTransform>>::Write(const Handle<RectTransform>&, JsonWriter& writer) {
    writer.Null();
}

void Codec<Handle<RectTransform>>::Copy(Handle<RectTransform>& to,
                                        const Handle<RectTransform>& from, const Copier& copier) {
    to = static_cast<RectTransform*>(copier.Remap(from.Get()));
}

RectTransform& RectTransform::Of(Node& node) {
    RectTransform* rect = FindOn<RectTransform>(node);
    return rect ? *rect : *node.AddComponent<RectTransform>();
}

void RectTransform::Describe(Fields& fields) {
    fields("Anchor", _shorthand.Preset);
    fields("AnchorMin", _shorthand.AnchorMin);
    fields("AnchorMax", _shorthand.AnchorMax);
    fields("Pivot", _shorthand.Pivot);
    fields("Size", _shorthand.Size);
    fields("Width", _shorthand.Width);
    fields("Height", _shorthand.Height);
    fields("MaxWidth", _shorthand.MaxWidth);
    fields("MaxHeight", _shorthand.MaxHeight);
    fields("Position", _shorthand.Position);
    fields("Margin", _shorthand.Margin);
    fields("Placement", _placement);
}

void RectTransform::OnLoaded() {
    // A position given to the node itself counts from the anchor too.
    const Vec2 local = GetNode().LocalPosition().XY();
    // Only what the node has moved since it was last put somewhere is added, so an offset that
    // `PlacedAt` already covers is not counted twice. This has to come before the folding, which
    // adds the margins to the position.
    _placement.Position = _shorthand.Position + local - _placement.PlacedAt;
    _placement.PlacedAt = local;
    for (Axis axis : BothAxes) FoldShorthand(axis);
    _isPlaced = false;
}

void RectTransform::FoldShorthand(Axis axis) {
    const Shorthand& given = _shorthand;
    const bool isHorizontal = axis == Axis::Horizontal;
    std::optional<float> size = isHorizontal ? given.Width : given.Height;
    if (!size && given.Size) size = Along(*given.Size, axis);

    // A size without a preset centres the axis; with neither, it fills the parent.
    const Rect area = AreaOf(given.Preset.value_or(size ? Anchor::Center : Anchor::Stretch));
    float min = Along(given.AnchorMin.value_or(area.Min()), axis);
    float max = Along(given.AnchorMax.value_or(area.Max()), axis);
    // A sized axis is not stretched: anchors at 0 and 1 with a width of 200 both become 0.5.
    if (size) min = max = (min + max) / 2;
    const float pivot = Along(given.Pivot.value_or(area.Center()), axis);
    Along(_placement.AnchorMin, axis) = min;
    Along(_placement.AnchorMax, axis) = max;
    Along(_placement.Pivot, axis) = pivot;

    const float low = isHorizontal ? given.Margin.Left : given.Margin.Bottom;
    const float high = isHorizontal ? given.Margin.Right : given.Margin.Top;
    const bool isStretched = min != max;
    // Margins of 10 and 30 on a stretched axis with the pivot at 0.5 shift it by -10 and take 40
    // off the size: in a parent of 200 it runs from 10 to 170. On an unstretched axis the anchor
    // decides which margin counts: the low one at 0, the high one at 1, a blend between.
    Along(_placement.Position, axis) += Lerp(low, -high, isStretched ? pivot : min);
    Along(_placement.SizeDelta, axis) = isStretched ? -(low + high) : size.value_or(0);
    Along(_placement.GivenSize, axis) = size.value_or(0);
    Along(_placement.MaxSize, axis) =
        (isHorizontal ? given.MaxWidth : given.MaxHeight).value_or(INFINITY);
    SizingOf(axis) = isStretched ? Sizing::ByParent : size ? Sizing::Given : Sizing::ByContent;
}

void RectTransform::OnEnable() {
    Place();
    MarkLayoutDirty();
}

void RectTransform::OnParentChanged() { Place(); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AbsorbMove();
    _placement.AnchorMin = min;
    _placement.AnchorMax = max;
    for (Axis axis : BothAxes) {
        // An axis that is no longer stretched keeps the sizing it had.
        if (IsStretched(axis)) SizingOf(axis) = Sizing::ByParent;
    }
    Place();
}

void RectTransform::SetAnchor(Anchor anchor) {
    const Rect area = AreaOf(anchor);
    SetAnchors(area.Min(), area.Max());
    SetPivot(area.Center());
}

void RectTransform::SetPivot(Vec2 pivot) {
    AbsorbMove();
    _placement.Pivot = pivot;
    Place();
}

Vec2 RectTransform::AnchoredPosition() const {
    EnsurePlaced();
    return _placement.Position + (GetNode().LocalPosition().XY() - _placement.PlacedAt);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Needed although the position is overwritten: it brings `PlacedAt` up to date, or `Place`
    // would add an earlier move of the node to the new position.
    AbsorbMove();
    _placement.Position = position;
    Place();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
    const Vec2 before = std::exchange(_placement.SizeDelta, sizeDelta);
    for (Axis axis : BothAxes) {
        // Only an axis that changed counts as given from now on, so setting a width leaves a
        // height that follows its content alone.
        if (Along(before, axis) != Along(sizeDelta, axis)) KeepSize(axis);
    }
    Place();
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }

Vec2 RectTransform::OffsetMax() const { return OffsetMin() + SizeDelta(); }

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
    SetSizeDelta(max - min);
    // Offsets of 10 and -10 give a size delta of -20 and, with the pivot at 0.5, a position of 0.
    SetAnchoredPosition(min + (max - min) * Pivot());
}

const Rect& RectTransform::LocalRect() const {
    EnsurePlaced();
    return _rect;
}

void RectTransform::SetSize(Vec2 size) {
    for (Axis axis : BothAxes) SetSize(axis, Along(size, axis));
}

void RectTransform::SetSize(Axis axis, float size) {
    Resize(axis, size);
    // Has to follow `Resize`, since it records the size delta just written.
    KeepSize(axis);
    Place();
}

void RectTransform::Resize(Axis axis, float size) {
    // In a parent of 200 with anchors at 0 and 1, a size of 150 is a delta of -50.
    Along(_placement.SizeDelta, axis) = size - AnchorSpan(axis);
}

void RectTransform::KeepSize(Axis axis) {
    SizingOf(axis) = IsStretched(axis) ? Sizing::ByParent : Sizing::Given;
    // Kept apart from the size delta, which slots overwrite, so that `OwnSize` still reports what
    // was given after a layout has run.
    Along(_placement.GivenSize, axis) = Along(_placement.SizeDelta, axis);
    MarkLayoutDirty();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Vec2 min = LocalRect().Min();
    const Vec2 max = LocalRect().Max();
    const auto corner = [&](float x, float y) { return GetNode().TransformPoint({x, y, 0}); };
    return {corner(min.x, min.y), corner(min.x, max.y), corner(max.x, max.y), corner(max.x, min.y)};
}

Affine RectTransform::ToScreen() const {
    // Placing may move the node, so it has to happen before the node's transform is read.
    EnsurePlaced();
    const Canvas* canvas = Canvas::RootOf(GetNode());
    return Canvas::ToScreen(GetNode(), canvas ? canvas->Mode() : CanvasMode::Screen);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    // A transform that cannot be undone gives the origin here, whereas `ContainsScreenPoint`
    // answers false.
    return ToScreen().Unapply(screenPoint).value_or(Vec2{});
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    const std::optional<Vec2> local = ToScreen().Unapply(screenPoint);
    return local && LocalRect().Contains(*local);
}

void RectTransform::RebuildLayout() {
    MarkLayoutDirty();
    Layout::Flush();
}

void RectTransform::MarkLayoutDirty() { Layout::MarkDirty(GetNode()); }

std::optional<float> RectTransform::OwnSize(Axis axis) const {
    if (SizingOf(axis) != Sizing::Given) return std::nullopt;
    return Along(_placement.GivenSize, axis);
}

bool RectTransform::FitsContent(Axis axis) const { return SizingOf(axis) == Sizing::ByContent; }

void RectTransform::SetSlot(Axis axis, float offset, float size) {
    // Any move has to be absorbed while the old anchors still hold.
    AbsorbMove();
    const bool isHorizontal = axis == Axis::Horizontal;
    Along(_placement.AnchorMin, axis) = Along(_placement.AnchorMax, axis) = isHorizontal ? 0 : 1;
    Along(_placement.SizeDelta, axis) = size;
    // Both anchors now lie on the left or top edge, and up is positive. An offset of 20 with a
    // size of 30 and the pivot at 0.5 gives 35 horizontally and -20 - 30 + 15 = -35 vertically.
    Along(_placement.Position, axis) =
        (isHorizontal ? offset : -offset - size) + size * Along(Pivot(), axis);
    // A given size stays marked as given, so the group can ask for it again next time.
    if (FitsContent(axis)) SizingOf(axis) = Sizing::ByParent;
    Place(Cause::Layout);
}

void RectTransform::SetFittedSize(Axis axis, float size) {
    // The sizing is left alone, so the axis goes on following its content.
    Resize(axis, size);
    Place(Cause::Layout);
}

Rect RectTransform::ParentRect() const {
    for (const Node* node = GetNode().ParentOrNull(); node; node = node->ParentOrNull()) {
        // Nodes without a rectangle are passed over. `LocalRect` places the one it finds if need
        // be, so ancestors are settled first. With none above, the parent counts as empty.
        if (const RectTransform* rect = FindOn<RectTransform>(*node)) return rect->LocalRect();
    }
    return {};
}

float RectTransform::AnchorSpan(Axis axis) const {
    return Along(ParentRect().Size() * (AnchorMax() - AnchorMin()), axis);
}

void RectTransform::EnsurePlaced() const {
    if (_isPlaced && _placedUnder == GetNode().ParentOrNull()) return;
    const_cast<RectTransform*>(this)->Place();
}

void RectTransform::AbsorbMove() {
    // The position comes first, since it is measured from the old `PlacedAt`.
    _placement.Position = AnchoredPosition();
    _placement.PlacedAt = GetNode().LocalPosition().XY();
}

void RectTransform::Place(Cause cause) {
    const Rect parent = ParentRect();
    const Vec2 span = parent.Size() * (AnchorMax() - AnchorMin());
    const Vec2 anchorPoint = parent.Min() + parent.Size() * AnchorMin() + span * Pivot();

    Node& node = GetNode();
    const Vec3 local = node.LocalPosition();
    const bool isNewHere = !_isPlaced || _placedUnder != node.ParentOrNull();
    if (const Vec2 move = local.XY() - _placement.PlacedAt; move != Vec2{}) {
        // Under a new parent, a moved node stays where it was put and its offset is worked out
        // afresh. Under the same one, the move is added to the offset.
        _placement.Position = isNewHere ? local.XY() - anchorPoint : _placement.Position + move;
    }
    // Set before the children are placed, since they ask this rectangle for its size and would
    // otherwise start placing it again.
    _isPlaced = true;
    _placedUnder = node.ParentOrNull();
    const Vec2 at = _placement.PlacedAt = anchorPoint + _placement.Position;
    if (at != local.XY()) node.SetLocalPosition({at.x, at.y, local.z});

    // Held at its maximum, a rectangle shrinks towards its pivot: one stretched from edge to edge
    // stays in the middle.
    const Vec2 wanted = span + SizeDelta();
    const Vec2 size{std::min(wanted.x, _placement.MaxSize.x),
                    std::min(wanted.y, _placement.MaxSize.y)};
    // The pivot is the origin: a width of 100 with the pivot at 0.5 starts at -50.
    const Rect rect{-size.x * Pivot().x, -size.y * Pivot().y, size.x, size.y};
    // Children depend on this rectangle, not on where its node lies, so an unchanged one ends the
    // walk here.
    if (std::exchange(_rect, rect) == rect && !isNewHere) return;
    MarkLookChanged();
    PlaceChildren(node);
    // A layout's own placing does not mark this node again, or every layout would ask for another.
    // The children above are placed as ordinary changes, so their layouts can still be marked.
    if (cause == Cause::Change) MarkLayoutDirty();
}

void RectTransform::PlaceChildren(Node& node) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (RectTransform* rect = FindOn<RectTransform>(node.Child(i))) {
            rect->Place();
        } else {
            // Looks through a node without a rectangle, as `ParentRect` does on the way up.
            PlaceChildren(node.Child(i));
        }
    }
}

} // namespace Engine
