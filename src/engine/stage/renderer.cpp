#include "engine/stage/renderer.h"

#include "engine/base/fetch.h"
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
    // The joint's own pose is its bone's, copied.
    template <class Joint> Placement Then(const Joint& joint, const PoseOffset& offset) const {
        const Vec2 shift = (joint.Position + offset.Position).XY() * Scale;
        Placement inner{Position + shift, Scale * joint.Scale * offset.Scale, Roll, Tint};
        if (Roll != 0) {
            const float sine = std::sin(Roll * DegreesToRadians),
                        cosine = std::cos(Roll * DegreesToRadians);
            inner.Position = Position + Vec2{shift.x * cosine - shift.y * sine,
                                             shift.x * sine + shift.y * cosine};
        }
        const float roll = joint.Roll + offset.Roll;
        inner.Roll += Scale.x * Scale.y < 0 ? -roll : roll;
        inner.Tint.a *= offset.Alpha;
        return inner;
    }

    Vec2 Position, Scale;
    float Roll;
    Color Tint;
};

} // namespace

void Renderer::FetchAhead() const { FetchBytes(&GetNode(), sizeof(Node)); }

void Renderer::Describe(Fields& fields) {
    fields("Material", _sharedMaterial);
    fields("Order", _order);
    fields("DepthBias", _depthBias);
}

void Renderer::SetOrder(int order) {
    if (order != _order) GetNode().MarkShapeChanged();
    SetPlacing(_order, order);
}

// A renderer that goes without being disabled, as a whole scene does, leaves the stage too.
Renderer::~Renderer() {
    if (_stage) _stage->Remove(*this);
}

void Renderer::MarkWithinFigure() { GetNode().MarkShapeChanged(); }

void Renderer::Unpark() {
    if (_stage) _stage->Unpark(_stageIndex);
}

void Renderer::OnEnable() { Stage::Current().Add(*this); }
void Renderer::OnDisable() {
    if (_stage) _stage->Remove(*this);
}

void Renderer::JoinStageUnlessBelow(const Node* above) {
    if (_stage) _stage->Remove(*this);
    if (IsActiveAndEnabled() && !(above && above->GetComponentAbove<Figure>()))
        Stage::Current().Add(*this);
}

void SpriteRenderer::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields("Sprite", _picture);
    fields("Color", _tint);
    fields("FlipX", _flipX);
}

// Whether it lies outside depends on its node's world pose and its picture alone.
bool SpriteRenderer::Draw(StageView& view) {
    const Node& node = GetNode();
    const Vec3 seen = view.ToView(node.Position());
    const Vec2 scale = node.WorldScale().XY() * Vec2{FlipX ? -1.0f : 1.0f, 1};
    if (view.IsOutside(seen.XY(), scale, _picture)) return true;
    view.Add({&_picture, seen.XY(), scale, RollOf(node), Tint, 0, Order, seen.z + DepthBias},
             SharedMaterial.Get());
    return false;
}

// The art that the picture names, where a drawing has found it.
void SpriteRenderer::FetchAhead() const {
    Renderer::FetchAhead();
    FetchBytes(_picture.Found, 64);
}

void SpriteRenderer::OnEnable() { JoinStageUnlessBelow(&GetNode()); }
void SpriteRenderer::OnParentChanged() { JoinStageUnlessBelow(&GetNode()); }

void Figure::Describe(Fields& fields) {
    Renderer::Describe(fields);
    HARTHOLD_FIELDS(fields, Turns, FrontLooksRight, BackLooksRight);
    fields("Color", Tint);
}

// Whether it lies outside depends on its node's world position alone.
bool Figure::Draw(StageView& view) {
    const Node& node = GetNode();
    const Vec3 seen = view.ToView(node.Position());
    if (!view.IsNearView(seen, FigureReach)) return true;

    // Walking straight across the screen counts as facing the viewer, and straight up as right.
    constexpr float tolerance = 0.05f;
    const Vec3 facing = view.DirectionToView(node.Forward());
    const bool showsBack = Turns && facing.z > tolerance;
    const bool isMirrored =
        Turns && (facing.x > -tolerance) != (showsBack ? BackLooksRight : FrontLooksRight);

    Shape& shape = ShapeOf(showsBack);
    _showedBack = showsBack;
    if (!shape.HoldsPoses()) shape.CopyPoses();
    // Figures are drawn one at a time, so they share one list of placements.
    thread_local std::vector<Placement> placements;
    placements.clear();
    placements.push_back(
        {seen.XY(), node.WorldScale().XY() * Vec2{isMirrored ? -1.0f : 1.0f, 1}, 0, Tint});
    for (std::size_t i = 1; i < shape.Joints.size(); ++i) {
        Shape::Joint& joint = shape.Joints[i];
        const Animator* poser = joint.Poser.Get();
        const std::optional<PoseOffset> offset =
            poser && poser->MovesAnyNode() ? joint.OffsetBy(*poser) : std::nullopt;
        placements.push_back(placements[static_cast<std::size_t>(joint.Parent)].Then(
            joint, offset.value_or(PoseOffset{})));
    }
    const float depth = seen.z + DepthBias;
    // The pictures are the parts' copies, which stay until the figure is drawn again.
    for (const Shape::Part& part : shape.Parts) {
        const Placement& at = placements[static_cast<std::size_t>(part.Joint)];
        const Vec2 scale = at.Scale * Vec2{part.FlipX ? -1.0f : 1.0f, 1};
        view.Add({&part.Picture, at.Position, scale, at.Roll, at.Tint * part.Tint, 0, Order, depth},
                 part.Colouring ? part.Colouring : SharedMaterial.Get(),
                 static_cast<bool>(part.Picture));
    }
    return false;
}

// The joints and parts of the side shown last, which the next frame most likely reads.
void Figure::FetchAhead() const {
    Renderer::FetchAhead();
    const Shape& shape = _shapes[_showedBack ? 1 : 0];
    FetchBytes(shape.Joints.data(), shape.Joints.size() * sizeof(Shape::Joint));
    FetchBytes(shape.Parts.data(), shape.Parts.size() * sizeof(Shape::Part));
}

bool Figure::Shape::HoldsPoses() const {
    if (!PosedAt) return false;
    for (std::size_t i = 1; i < Joints.size(); ++i) {
        if (Joints[i].Parent == 0 && Joints[i].Bone->LookStamp() > *PosedAt) return false;
    }
    return true;
}

// A bone that moves from now on is marked later than the stamp, so it is seen to have moved.
void Figure::Shape::CopyPoses() {
    PosedAt = Node::TakeLookStamp();
    for (Joint& joint : Joints) {
        joint.Position = joint.Bone->LocalPosition();
        joint.Scale = joint.Bone->LocalScale().XY();
        joint.Roll = RollOf(*joint.Bone);
    }
}

// The bone's name is looked up again only once the poser enters another state; a name changed
// since gathers the shape again.
std::optional<PoseOffset> Figure::Shape::Joint::OffsetBy(const Animator& poser) {
    if (TrackOf != poser.Entered()) {
        Track = poser.TrackOf(Bone->Name());
        TrackOf = poser.Entered();
    }
    return Track ? std::optional(poser.OffsetAlong(*Track)) : std::nullopt;
}

Figure::Shape& Figure::ShapeOf(bool showsBack) {
    Shape& shape = _shapes[showsBack ? 1 : 0];
    // A sprite's new order marks its node's shape changed, so the parts are not read to tell.
    const std::uint32_t version = GetNode().ShapeVersion();
    if (shape.IsGathered && shape.Version == version) return shape;

    shape.Joints.clear();
    shape.Parts.clear();
    Gather(shape, GetNode(), -1, nullptr, showsBack ? "Front" : "Back");
    shape.IsGathered = true;
    shape.Version = version;
    shape.PosedAt.reset();
    return shape;
}

// Leaves out the joints below which no sprite is shown, but never the figure's own.
void Figure::Gather(Shape& shape, const Node& node, int parent, Handle<Animator> poser,
                    std::string_view hiddenSide) const {
    const int joint = static_cast<int>(shape.Joints.size());
    shape.Joints.push_back({&node, parent, poser});
    const std::size_t partsBefore = shape.Parts.size();
    // Both kinds are final, so each cast is one comparison.
    for (int i = 0; i < node.ComponentCount(); ++i) {
        const Component& component = node.ComponentAt(i);
        if (const auto* figure = dynamic_cast<const Figure*>(&component)) poser = figure->_animator;
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(&component);
        if (!sprite || !sprite->IsEnabled()) continue;
        const auto later =
            std::ranges::upper_bound(shape.Parts, sprite->Order, {}, &Shape::Part::Order);
        shape.Parts.insert(later, {.Order = sprite->Order,
                                   .Joint = joint,
                                   .Picture = sprite->Picture,
                                   .Tint = sprite->Tint,
                                   .Colouring = sprite->SharedMaterial.Get(),
                                   .FlipX = sprite->FlipX});
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        const Node& child = node.Child(i);
        if (child.IsActiveSelf() && child.Name() != hiddenSide)
            Gather(shape, child, joint, poser, hiddenSide);
    }
    if (parent >= 0 && shape.Parts.size() == partsBefore) shape.Joints.pop_back();
}

void Figure::OnEnable() {
    _animator = GetNode().GetComponentAbove<Animator>();
    if (_animator) _animator->_posesFigure = true;
    OnParentChanged();
}

void Figure::OnParentChanged() { JoinStageUnlessBelow(GetNode().ParentOrNull()); }

} // namespace Engine
