#include "engine/stage/renderer.h"

#include "engine/stage/animator.h"
#include "engine/stage/stage.h"

namespace Engine {

namespace {

// No figure reaches further than this from its node.
constexpr float FigureReach = 4;

float RollOf(const Node& node) {
    const Quat rotation = node.LocalRotation();
    if (rotation.z == 0) return 0;
    const bool isPureRoll = rotation.x == 0 && rotation.y == 0;
    return isPureRoll ? 2 * std::atan2(rotation.z, rotation.w) * RadiansToDegrees
                      : rotation.EulerAngles().z;
}

// A place in the picture plane.
struct Placement {
    Placement Then(const Node& node, const PoseOffset& offset) const {
        const Vec2 shift = (node.LocalPosition() + offset.Position).XY() * Scale;
        Placement inner{Position + shift, Scale * node.LocalScale().XY() * offset.Scale, Roll,
                        Tint};
        if (Roll != 0) {
            const float sine = std::sin(Roll * DegreesToRadians),
                        cosine = std::cos(Roll * DegreesToRadians);
            inner.Position = Position + Vec2{shift.x * cosine - shift.y * sine,
                                             shift.x * sine + shift.y * cosine};
        }
        const float roll = RollOf(node) + offset.Roll;
        inner.Roll += Scale.x * Scale.y < 0 ? -roll : roll;
        inner.Tint.a *= offset.Alpha;
        return inner;
    }

    Vec2 Position, Scale;
    float Roll;
    Color Tint;
};

} // namespace

void Renderer::Describe(Fields& fields) {
    fields("Material", SharedMaterial);
    fields("Order", Order);
    fields("DepthBias", DepthBias);
}

void Renderer::OnEnable() { Stage::Current().Add(*this); }
void Renderer::OnDisable() { Stage::Current().Remove(*this); }

void Renderer::JoinStageUnlessBelow(const Node* above) {
    Stage::Current().Remove(*this);
    if (IsActiveAndEnabled() && !(above && above->GetComponentAbove<Figure>()))
        Stage::Current().Add(*this);
}

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("Sprite", Picture);
    fields("Color", Tint);
    fields("FlipX", FlipX);
}

void SpriteRenderer::Draw(StageView& view) {
    const Node& node = GetNode();
    const Vec3 seen = view.ToView(node.Position());
    const Vec2 scale = node.WorldScale().XY() * Vec2{FlipX ? -1.0f : 1.0f, 1};
    view.Add({&Picture, seen.XY(), scale, RollOf(node), Tint, 0, Order, seen.z + DepthBias},
             SharedMaterial.Get());
}

void SpriteRenderer::OnEnable() { JoinStageUnlessBelow(&GetNode()); }
void SpriteRenderer::OnParentChanged() { JoinStageUnlessBelow(&GetNode()); }

// Walks a figure's nodes and hands their sprites to the view, in the figure's own order.
class Figure::Composer {
public:
    // Figures are drawn one at a time, so they share one list of parts and reuse its memory.
    Composer(const Figure& figure, bool showsBack)
        : _figure(figure), _hiddenSide(showsBack ? "Front" : "Back"), _parts(SharedParts()) {
        _parts.clear();
    }

    void Walk(const Node& node, const Placement& placement, const Animator* animator) {
        // Both kinds are final, so each cast is one comparison.
        for (int i = 0; i < node.ComponentCount(); ++i) {
            const Component& component = node.ComponentAt(i);
            if (const auto* figure = dynamic_cast<const Figure*>(&component))
                animator = figure->_animator.Get();
            const auto* sprite = dynamic_cast<const SpriteRenderer*>(&component);
            if (!sprite || !sprite->IsEnabled()) continue;
            const auto later = std::ranges::upper_bound(_parts, sprite->Order, {}, &Part::Order);
            _parts.insert(later, {sprite->Order, sprite, placement});
        }
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Node& child = node.Child(i);
            if (!child.IsActiveSelf() || child.Name() == _hiddenSide) continue;
            const std::optional<PoseOffset> offset = animator && animator->MovesAnyNode()
                                                         ? animator->OffsetOf(child.Name())
                                                         : std::nullopt;
            Walk(child, placement.Then(child, offset.value_or(PoseOffset{})), animator);
        }
    }

    void AddTo(StageView& view, float depth) const {
        for (const auto& [order, sprite, at] : _parts) {
            const Vec2 scale = at.Scale * Vec2{sprite->FlipX ? -1.0f : 1.0f, 1};
            const Shared<Material>& material =
                sprite->SharedMaterial ? sprite->SharedMaterial : _figure.SharedMaterial;
            view.Add({&sprite->Picture, at.Position, scale, at.Roll, at.Tint * sprite->Tint, 0,
                      _figure.Order, depth},
                     material.Get());
        }
    }

private:
    struct Part {
        int Order;
        const SpriteRenderer* Sprite;
        Placement At;
    };

    static std::vector<Part>& SharedParts() {
        thread_local std::vector<Part> parts;
        return parts;
    }

    const Figure& _figure;
    std::string_view _hiddenSide;
    std::vector<Part>& _parts;
};

void Figure::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("Turns", Turns);
    fields("FrontLooksRight", FrontLooksRight);
    fields("BackLooksRight", BackLooksRight);
    fields("Color", Tint);
}

void Figure::Draw(StageView& view) {
    const Node& node = GetNode();
    const Vec3 seen = view.ToView(node.Position());
    if (!view.IsNearView(seen, FigureReach)) return;

    // Walking straight across the screen counts as facing the viewer, and straight up as right.
    constexpr float tolerance = 0.05f;
    const Vec3 facing = view.DirectionToView(node.Forward());
    const bool showsBack = Turns && facing.z > tolerance;
    const bool isMirrored =
        Turns && (facing.x > -tolerance) != (showsBack ? BackLooksRight : FrontLooksRight);

    Composer composer(*this, showsBack);
    composer.Walk(node,
                  {seen.XY(), node.WorldScale().XY() * Vec2{isMirrored ? -1.0f : 1.0f, 1}, 0, Tint},
                  nullptr);
    composer.AddTo(view, seen.z + DepthBias);
}

void Figure::OnEnable() {
    _animator = GetNode().GetComponentAbove<Animator>();
    if (_animator) _animator->_posesFigure = true;
    OnParentChanged();
}

void Figure::OnParentChanged() { JoinStageUnlessBelow(GetNode().ParentOrNull()); }

} // namespace Engine
