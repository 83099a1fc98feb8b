// A widget's rectangle, placed within the nearest rectangle above it by anchors and a pivot. The
// pivot is the node's origin, so moving the node moves the rectangle and the other way round.
// Below a screen canvas, world positions are screen pixels.
#pragma once

#include "engine/scene/node.h"
#include "engine/widgets/geometry.h"

#include <array>

namespace Engine {

class RectTransform final : public Component {
public:
    // The node's rectangle. A node without one gets one that fills its parent.
    static RectTransform& Of(Node& node);

    Vec2 AnchorMin() const { return _placement.AnchorMin; }
    Vec2 AnchorMax() const { return _placement.AnchorMax; }
    Vec2 Pivot() const { return _placement.Pivot; }
    void SetAnchorMin(Vec2 min) { SetAnchors(min, AnchorMax()); }
    void SetAnchorMax(Vec2 max) { SetAnchors(AnchorMin(), max); }
    void SetAnchors(Vec2 min, Vec2 max);
    // Sets the pivot to match.
    void SetAnchor(Anchor anchor);
    void SetPivot(Vec2 pivot);

    // The pivot's offset from the anchors.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The size beyond the space between the anchors.
    Vec2 SizeDelta() const { return _placement.SizeDelta; }
    void SetSizeDelta(Vec2 sizeDelta);
    // The lower left and upper right corners' offsets from their anchors.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsets(Vec2 min, Vec2 max);

    // In the node's own space.
    const Rect& LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    float Width() const { return LocalRect().Width; }
    float Height() const { return LocalRect().Height; }
    void SetSize(Vec2 size);
    void SetSize(Axis axis, float size);

    // Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> WorldCorners() const;
    // From the node's own space to screen pixels, below either kind of canvas.
    Affine ToScreen() const;
    Rect ScreenRect() const { return ToScreen().BoundsOf(LocalRect()); }
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // Layout runs once a frame, where something has changed. This runs it now.
    void RebuildLayout();
    void MarkLayoutDirty();

    // For layouts: the size that a template or the game gave, as opposed to one a layout chose.
    std::optional<float> OwnSize(Axis axis) const;
    // True for an axis that the template neither stretched nor sized.
    bool FitsContent(Axis axis) const;
    // `offset` counts from the parent's left or top edge.
    void SetSlot(Axis axis, float offset, float size);
    void SetFittedSize(Axis axis, float size);

    void Describe(Fields& fields) override;
    void OnLoaded() override;

protected:
    void OnEnable() override;
    void OnParentChanged() override;

private:
    // What a template says. It is folded into the placement when the template loads.
    struct Shorthand {
        std::optional<Anchor> Preset;
        std::optional<Vec2> AnchorMin, AnchorMax, Pivot, Size;
        std::optional<float> Width, Height, MaxWidth, MaxHeight;
        Vec2 Position;
        Insets Margin;
    };

    enum class Sizing { Given, ByParent, ByContent };
    enum class Cause { Change, Layout };

    struct Placement {
        Vec2 AnchorMin{0, 0};
        Vec2 AnchorMax{1, 1};
        Vec2 Pivot{0.5f, 0.5f};
        Vec2 Position;
        Vec2 SizeDelta;
        Vec2 GivenSize;
        // The rectangle grows no larger, whatever the parent or the size delta say.
        Vec2 MaxSize{INFINITY, INFINITY};
        std::array<Sizing, 2> Sizings{Sizing::ByParent, Sizing::ByParent};
        // Where the node was last put; any difference is a move made through the node.
        Vec2 PlacedAt;
    };
    friend struct Codec<Placement>;

    void FoldShorthand(Axis axis);
    void Resize(Axis axis, float size);
    void KeepSize(Axis axis);
    Sizing& SizingOf(Axis axis) { return _placement.Sizings[axis == Axis::Vertical]; }
    Sizing SizingOf(Axis axis) const { return _placement.Sizings[axis == Axis::Vertical]; }
    bool IsStretched(Axis axis) const {
        return Along(AnchorMin(), axis) != Along(AnchorMax(), axis);
    }
    Rect ParentRect() const;
    float AnchorSpan(Axis axis) const;
    void EnsurePlaced() const;
    void AbsorbMove();
    void Place(Cause cause = Cause::Change);
    static void PlaceChildren(Node& node);

    Shorthand _shorthand;
    Placement _placement;
    Rect _rect;
    const Node* _placedUnder = nullptr;
    bool _isPlaced = false;
};

// A reference to a rectangle may name any node.
template <> struct Codec<Handle<RectTransform>> {
    static void Read(Handle<RectTransform>& value, const Reader& reader);
    static void Write(const Handle<RectTransform>& value, JsonWriter& writer);
    static void Copy(Handle<RectTransform>& to, const Handle<RectTransform>& from,
                     const Copier& copier);
};

} // namespace Engine
