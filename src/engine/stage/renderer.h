// What is drawn in the world: pictures that face the camera, at 3D positions. They are sorted by
// `Order`, then from far to near.
#pragma once

#include "engine/data/media.h"
#include "engine/scene/node.h"
#include "engine/stage/animator.h"
#include "engine/stage/material.h"

namespace Engine {

class Stage;
class StageView;

class Renderer : public Component {
public:
    ~Renderer() override;
    void Describe(Fields& fields) override;

    // "Material" in a template. Without one, the stage's default material is used. Each is set
    // through its setter, which the stage is told of.
    const Shared<Material>& SharedMaterial{_sharedMaterial};
    void SetMaterial(Shared<Material> material) {
        SetPlacing(_sharedMaterial, std::move(material));
    }
    const int& Order{_order};
    // Marks the node's shape changed too, which a figure holding the sprite gathers again from.
    void SetOrder(int order);
    // Added to the distance from the camera when sorting: a negative bias draws in front.
    const float& DepthBias{_depthBias};
    void SetDepthBias(float bias) { SetPlacing(_depthBias, bias); }

protected:
    friend class Stage;

    // True when it placed nothing because it lies outside the view, and places nothing as long as
    // the view stays the same, its node does not move and it calls no `Unpark`.
    virtual bool Draw(StageView& view) = 0;
    // Whether what it places, when it places one sprite, is the same for as long as the view
    // stays the same, its node does not move and it calls no `Unpark`, so that the stage places
    // that sprite again itself, unasked.
    virtual bool IsHeldWhileStill() const { return false; }
    // Asks for the memory that drawing reads, ahead of drawing it; only a hint.
    virtual void FetchAhead() const;
    // Has the stage draw it again, after it lay outside the view or was held within it.
    void Unpark();
    // Sets what it places its sprites from, and has the stage read it again.
    // A renderer off the stage may lie within a figure, which keeps a copy of what its sprites
    // draw with: its node's shape is marked changed, which the figure gathers again from.
    template <class T> void SetPlacing(T& field, T value) {
        field = std::move(value);
        if (!_stage) MarkWithinFigure();
        Unpark();
    }
    void MarkWithinFigure();

    void OnEnable() override;
    void OnDisable() override;
    void OnPoseChanged() override { Unpark(); }
    // What lies within a figure is drawn by the figure.
    void JoinStageUnlessBelow(const Node* above);

private:
    Shared<Material> _sharedMaterial;
    int _order = 0;
    float _depthBias = 0;
    // The stage that holds it, at that place in its list.
    Stage* _stage = nullptr;
    int _stageIndex = -1;
};

// One picture. Its node's world scale sizes it, and its node's own z angle rolls it.
class SpriteRenderer final : public Renderer {
public:
    void Describe(Fields& fields) override;

    // "Sprite" in a template; set with `SetPicture`, which the stage is told of, as of the others.
    const Sprite& Picture{_picture};
    void SetPicture(Sprite picture) { SetPlacing(_picture, std::move(picture)); }
    // "Color" in a template.
    const Color& Tint{_tint};
    void SetTint(Color tint) { SetPlacing(_tint, tint); }
    const bool& FlipX{_flipX};
    void SetFlipX(bool flipX) { SetPlacing(_flipX, flipX); }

private:
    bool Draw(StageView& view) override;
    bool IsHeldWhileStill() const override { return true; }
    void FetchAhead() const override;
    void OnEnable() override;
    void OnParentChanged() override;

    Sprite _picture;
    Color _tint;
    bool _flipX = false;
};

// A flat puppet, such as a person or a car, that is sorted as one thing. The nodes below it lie in
// the picture plane (x right, y up, the z angle rolling them), and their sprites are drawn by
// `Order`, then in tree order. The nearest animator on or above it poses them, and only while they
// are seen.
//
// A figure within another, such as a rider in a car, is a part of the outer one.
//
// With `Turns`, the figure follows the way its node faces: of the nodes named "Front" and "Back"
// only one kind is drawn, and the whole is mirrored as needed.
class Figure final : public Renderer {
public:
    void Describe(Fields& fields) override;

    bool Turns = true;
    // The side of the screen to which the unmirrored front and back pictures look.
    bool FrontLooksRight = true;
    bool BackLooksRight = true;
    Color Tint;

private:
    // What the figure shows from one side: the nodes on the way to its enabled sprites, each after
    // its parent, and the sprites in drawing order. It is gathered again once anything below the
    // figure changes shape, which a sprite's new `Order` counts as.
    struct Shape {
        struct Joint {
            const Node* Bone;
            int Parent;
            // What poses this joint, if anything; it may lie above the figure.
            Handle<Animator> Poser;
            // The poser's track for the bone, as of its entry `TrackOf`.
            const AnimationTrack* Track = nullptr;
            std::uint64_t TrackOf = 0;
            // The bone's own pose, as of the shape's `PosedAt`, so that a frame reads no bone.
            Vec3 Position;
            Vec2 Scale;
            float Roll = 0;

            // None when the poser's state does not move the bone.
            std::optional<PoseOffset> OffsetBy(const Animator& poser);
        };
        // What a sprite draws with, as of the gathering: any of its setters gathers again.
        struct Part {
            int Order;
            int Joint;
            Sprite Picture;
            Color Tint;
            // Null for the figure's own.
            const Material* Colouring;
            bool FlipX;
        };

        // Whether no bone's own pose changed since it was copied: each joint below the figure's
        // node holds a look stamp no later than any change at or below it.
        bool HoldsPoses() const;
        void CopyPoses();

        bool IsGathered = false;
        std::uint32_t Version = 0;
        std::vector<Joint> Joints;
        std::vector<Part> Parts;
        // The look stamp taken just before the bones' poses were copied, if they were.
        std::optional<std::uint64_t> PosedAt;
    };

    bool Draw(StageView& view) override;
    void FetchAhead() const override;
    void OnEnable() override;
    void OnParentChanged() override;

    Shape& ShapeOf(bool showsBack);
    void Gather(Shape& shape, const Node& node, int parent, Handle<Animator> poser,
                std::string_view hiddenSide) const;

    Handle<Animator> _animator;
    // The front and the back.
    std::array<Shape, 2> _shapes;
    // Which of them the last frame showed.
    bool _showedBack = false;
};

} // namespace Engine
