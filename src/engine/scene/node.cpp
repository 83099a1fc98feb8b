#include "engine/scene/node.h"

#include "engine/base/log.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

float SafeQuotient(float value, float scale) { return scale == 0 ? 0 : value / scale; }

Vec3 Unscale(Vec3 v, Vec3 scale) {
    return {SafeQuotient(v.x, scale.x), SafeQuotient(v.y, scale.y), SafeQuotient(v.z, scale.z)};
}

} // namespace

Handle<Node> Node::Create(std::string name, Handle<Node> parent) {
    Node& home = parent ? *parent : World::Current().ActiveScene();
    Node& node = home.Adopt(std::unique_ptr<Node>(new Node(std::move(name))));
    node.RefreshActivity();
    home.Notify(&Component::OnChildrenChanged, Reach::Own);
    return &node;
}

Node::~Node() {
    if (!IsExpired()) ExpireAll();
}

void Node::Destroy() {
    if (!std::exchange(_isDoomed, true)) World::Current()._doomedNodes.Add(this);
}

std::string Node::Path() const { return ParentOrNull() ? _parent->Path() + "/" + _name : _name; }

void Node::SetName(std::string name) {
    _name = std::move(name);
    MarkShapeChanged();
}

void Node::MarkShapeChanged() {
    for (Node* node = this; node; node = node->_parent) ++node->_shapeVersion;
    MarkLookChanged();
}

// A node marked since the last stamp was taken has every node above it marked too, as they were
// when it was; a node moved below another since is marked with that one.
void Node::MarkLookChanged() {
    _ownLookStamp = _lookEpoch;
    for (Node* node = this; node && node->_lookStamp != _lookEpoch; node = node->_parent)
        node->_lookStamp = _lookEpoch;
}

void Node::SetActive(bool isActive) {
    if (std::exchange(_isActiveSelf, isActive) == isActive) return;
    MarkShapeChanged();
    RefreshActivity();
    if (_parent) _parent->Notify(&Component::OnChildrenChanged, Reach::Own);
}

void Node::SetParent(Handle<Node> parent, Keep keep) {
    Node& home = parent ? *parent : World::Current().ActiveScene();
    if (&home == _parent) return;
    if (!_parent) throw StateError("The template " + _name + " cannot be moved; instantiate it");
    if (home.IsWithin(*this)) throw ArgumentError(Path() + " cannot be put below itself");

    const Pose world = WorldPose();
    Node& former = *_parent;
    home.Adopt(Detach());
    if (keep == Keep::WorldPose) {
        SetPosition(world.Position);
        SetRotation(world.Rotation);
        SetLocalScale(Unscale(world.Scale, home.WorldScale()));
    }
    Notify(&Component::OnParentChanged, Reach::Below);
    RefreshActivity();
    former.Notify(&Component::OnChildrenChanged, Reach::Own);
    home.Notify(&Component::OnChildrenChanged, Reach::Own);
}

List<Handle<Node>> Node::Children() const {
    return _children.Select(
        [](const std::unique_ptr<Node>& child) { return Handle<Node>(child.get()); });
}

bool Node::IsWithin(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

Handle<Node> Node::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    std::vector<const Node*> queue{this};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        for (const std::unique_ptr<Node>& child : queue[next]->_children.Std()) {
            queue.push_back(child.get());
            if (child->_name != name) continue;
            if (slash == std::string_view::npos) return child.get();
            if (const Handle<Node> below = child->Find(path.substr(slash + 1))) return below;
        }
    }
    return nullptr;
}

// From the back: a node is most often asked for just after it was added or put last, and a
// container that many widgets join in one frame would otherwise be searched whole for each.
int Node::SiblingIndex() const {
    if (!_parent) return 0;
    const std::vector<std::unique_ptr<Node>>& siblings = _parent->_children.Std();
    const auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                                    [&](const auto& child) { return child.get() == this; });
    return static_cast<int>(std::distance(siblings.begin(), found.base())) - 1;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    List<std::unique_ptr<Node>>& siblings = _parent->_children;
    const int from = SiblingIndex(), to = Clamp(index, 0, siblings.Count() - 1);
    if (from == to) return;
    siblings.Insert(to, siblings.TakeAt(from));
    _parent->MarkShapeChanged();
    _parent->Notify(&Component::OnChildrenChanged, Reach::Own);
}

void Node::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

namespace {

// Most nodes are set to where they already are, frame after frame: those need no new world pose,
// nor do the nodes below them. The same bits, so that even a zero's sign is kept.
template <class Value> bool IsSame(const Value& a, const Value& b) {
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

} // namespace

void Node::SetLocalPosition(Vec3 position) {
    if (IsSame(_local.Position, position)) return;
    _local.Position = position;
    InvalidatePose();
    MarkLookChanged();
}

void Node::SetLocalRotation(Quat rotation) {
    if (IsSame(_local.Rotation, rotation)) return;
    _local.Rotation = rotation;
    InvalidatePose();
    MarkLookChanged();
}

void Node::SetLocalScale(Vec3 scale) {
    if (IsSame(_local.Scale, scale)) return;
    _local.Scale = scale;
    InvalidatePose();
    MarkLookChanged();
}

void Node::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Node::SetRotation(Quat rotation) {
    SetLocalRotation(_parent ? _parent->Rotation().Inverse() * rotation : rotation);
}

Vec3 Node::TransformPoint(Vec3 local) const {
    const Pose& world = WorldPose();
    return world.Position + world.Rotation * (local * world.Scale);
}

Vec3 Node::InverseTransformPoint(Vec3 point) const {
    const Pose& world = WorldPose();
    return Unscale(world.Rotation.Inverse() * (point - world.Position), world.Scale);
}

Component& Node::AddComponent(ClassTable::Factory factory) {
    std::unique_ptr<Described> created = factory();
    auto* component = dynamic_cast<Component*>(created.get());
    if (!component) {
        const Described& other = *created;
        throw ArgumentError(TypeName(typeid(other)) + " is no component");
    }
    _components.Add(std::unique_ptr<Component>(static_cast<Component*>(created.release())));
    _componentKinds |= component->Kinds();
    MarkShapeChanged();
    component->_node = this;
    component->_factory = factory;
    component->Refresh();
    return *component;
}

List<Component*> Node::Search(Test test, Reach reach, Inactive inactive, int most) const {
    List<Component*> found;
    Collect(test, reach, inactive, most, found);
    return found;
}

void Node::Collect(Test test, Reach reach, Inactive inactive, int most,
                   List<Component*>& found) const {
    for (const std::unique_ptr<Component>& component : _components.Std()) {
        if (!test(*component)) continue;
        found.Add(component.get());
        if (found.Count() == most) return;
    }
    if (reach == Reach::Above && _parent) _parent->Collect(test, reach, inactive, most, found);
    if (reach != Reach::Below) return;
    for (const std::unique_ptr<Node>& child : _children.Std()) {
        if (inactive == Inactive::Skip && !child->_isActiveSelf) continue;
        child->Collect(test, reach, inactive, most, found);
        if (found.Count() == most) return;
    }
}

const Node::Pose& Node::WorldPose() const {
    if (!std::exchange(_isWorldStale, false)) return _world;
    if (!_parent) return _world = _local;
    const Pose& above = _parent->WorldPose();
    _parent->_mayHaveFreshChild = true;
    return _world = {_parent->TransformPoint(_local.Position), above.Rotation * _local.Rotation,
                     above.Scale * _local.Scale};
}

// Below a stale node all are stale, so the walk ends at the first; and it visits no child while
// none has worked out its pose since the last walk, as when nothing below a moving figure is drawn.
// A pose can change only while it is stale, so a node that is told of the change is told when it
// goes stale.
void Node::InvalidatePose() {
    if (std::exchange(_isWorldStale, true)) return;
    if (std::exchange(_tellsPoseChange, false)) {
        for (const std::unique_ptr<Component>& component : _components.Std())
            component->OnPoseChanged();
    }
    if (!std::exchange(_mayHaveFreshChild, false)) return;
    for (const std::unique_ptr<Node>& child : _children.Std()) child->InvalidatePose();
}

void Node::SetLayer(int layer) {
    if (std::exchange(_layer, layer) == layer || !std::exchange(_tellsPoseChange, false)) return;
    for (const std::unique_ptr<Component>& component : _components.Std())
        component->OnPoseChanged();
}

// From a fresh pose on, every change goes through `InvalidatePose`.
void Node::TellNextPoseChange() {
    (void)WorldPose();
    _tellsPoseChange = true;
}

Node& Node::Adopt(std::unique_ptr<Node> child) {
    ++_familyVersion;
    child->_parent = this;
    child->InvalidatePose();
    MarkShapeChanged();
    _children.Add(std::move(child));
    return *_children.Last();
}

std::unique_ptr<Node> Node::Detach() {
    ++_familyVersion;
    std::unique_ptr<Node> self = _parent->_children.TakeAt(SiblingIndex());
    _parent->MarkShapeChanged();
    _parent = nullptr;
    return self;
}

// The whole branch changes its activity before the first callback runs.
void Node::RefreshActivity() {
    List<Component*> affected;
    PropagateActivity(affected);
    for (Component* component : affected.Std()) component->Refresh();
}

void Node::PropagateActivity(List<Component*>& affected) {
    const bool isActive = _isActiveSelf && _parent && _parent->_isActiveInHierarchy;
    if (std::exchange(_isActiveInHierarchy, isActive) == isActive) return;
    for (const std::unique_ptr<Component>& component : _components.Std())
        affected.Add(component.get());
    for (const std::unique_ptr<Node>& child : _children.Std()) child->PropagateActivity(affected);
}

void Node::Notify(void (Component::*callback)(), Reach reach) {
    const Test isAwake = [](Component& component) { return component._isAwake; };
    for (Component* component : Search(isAwake, reach, Inactive::Include)) {
        Guarded([&] { (component->*callback)(); });
    }
}

void Node::ExpireAll() {
    Expire();
    for (const std::unique_ptr<Component>& component : _components.Std()) component->Expire();
    for (const std::unique_ptr<Node>& child : _children.Std()) child->ExpireAll();
}

} // namespace Engine
