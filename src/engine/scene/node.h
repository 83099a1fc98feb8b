// A named place in the scene, with a transform, children and components. The scene owns its nodes;
// everyone else keeps a `Handle`. A plain pointer or reference holds until the end of the frame.
#pragma once

#include "engine/base/math.h"
#include "engine/data/class_table.h"
#include "engine/scene/component.h"

#include <string>

namespace Engine {

enum class Inactive { Skip, Include };
// What a node keeps when it gets a new parent.
enum class Keep { LocalPose, WorldPose };

class Node final : public Object {
public:
    // Without a parent, the node is a root of the active scene.
    static Handle<Node> Create(std::string name, Handle<Node> parent = nullptr);
    ~Node() override;

    // Disables and destroys the node and all below it at the end of the frame.
    void Destroy();
    bool IsDoomed() const { return _isDoomed; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name);
    // "Canvas/Shop/Title".
    std::string Path() const;
    // Cameras and rays choose what they see by layer (0 to 31).
    int Layer() const { return _layer; }
    // A new layer is told as a change of pose is, where that was asked for.
    void SetLayer(int layer);

    bool IsActiveSelf() const { return _isActiveSelf; }
    // Never true within a loaded template.
    bool IsActiveInHierarchy() const { return _isActiveInHierarchy; }
    void SetActive(bool isActive);

    // Changes whenever a node at or below this one is added, removed, moved among its siblings,
    // renamed, shown or hidden, or gains, loses, enables or disables a component; never otherwise.
    std::uint32_t ShapeVersion() const { return _shapeVersion; }
    // For the changes above that are made outside the node.
    void MarkShapeChanged();
    // Notes that the node, or a component on it, may look otherwise than before: its children, its
    // pose, its rectangle or what one of its widgets draws changed. The node then holds an own look
    // stamp, and it and those above it a look stamp, later than any `TakeLookStamp` before. Cheap
    // when called again and again: it stops at a node already marked since the last
    // `TakeLookStamp`.
    void MarkLookChanged();
    std::uint64_t LookStamp() const { return _lookStamp; }
    std::uint64_t OwnLookStamp() const { return _ownLookStamp; }
    // A stamp that every node marked from now on holds a later one than, and every node not
    // marked since holds no later one than.
    static std::uint64_t TakeLookStamp() { return _lookEpoch++; }
    // Changes whenever any node anywhere is given to another parent, or taken from one.
    static std::uint64_t FamilyVersion() { return _familyVersion; }
    // Has the node's components told (`Component::OnPoseChanged`) when its world pose next may
    // change, once: by a move of the node or of one above it, or a new parent; or its layer.
    void TellNextPoseChange();
    // The kind bits of its components together, enabled or not, so that the walks of every frame
    // pass over nodes without the kind they look for unread.
    unsigned ComponentKinds() const { return _componentKinds; }

    Handle<Node> Parent() const { return ParentOrNull(); }
    Node* ParentOrNull() const { return _parent && !_parent->_isSceneRoot ? _parent : nullptr; }
    void SetParent(Handle<Node> parent, Keep keep = Keep::LocalPose);
    int ChildCount() const { return _children.Count(); }
    Node& Child(int index) const { return *_children[index]; }
    List<Handle<Node>> Children() const;
    // True for the node itself too.
    bool IsWithin(const Node& ancestor) const;
    // The nearest node of that name below this one; "A/B" is the nearest B below the nearest A.
    Handle<Node> Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vec3 LocalPosition() const { return _local.Position; }
    Quat LocalRotation() const { return _local.Rotation; }
    Vec3 LocalEulerAngles() const { return _local.Rotation.EulerAngles(); }
    Vec3 LocalScale() const { return _local.Scale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    void SetLocalScale(Vec3 scale);

    Vec3 Position() const { return WorldPose().Position; }
    Quat Rotation() const { return WorldPose().Rotation; }
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vec3 WorldScale() const { return WorldPose().Scale; }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    template <class T> Handle<T> AddComponent() {
        return static_cast<T*>(&AddComponent(&ClassTable::Create<T>));
    }
    Component& AddComponent(ClassTable::Factory factory);
    int ComponentCount() const { return _components.Count(); }
    Component& ComponentAt(int index) const { return *_components[index]; }

    // `T` is a class or an interface. Searches above and below include this node; those below go
    // depth first.
    template <class T> Handle<T> GetComponent() const {
        return FirstOf<T>(Search(Is<T>, Reach::Own, Inactive::Include, 1));
    }
    template <class T> List<Handle<T>> GetComponents() const {
        return AllOf<T>(Search(Is<T>, Reach::Own, Inactive::Include));
    }
    template <class T> Handle<T> GetComponentAbove() const {
        return FirstOf<T>(Search(Is<T>, Reach::Above, Inactive::Include, 1));
    }
    template <class T> Handle<T> GetComponentBelow(Inactive inactive = Inactive::Skip) const {
        return FirstOf<T>(Search(Is<T>, Reach::Below, inactive, 1));
    }
    template <class T>
    List<Handle<T>> GetComponentsBelow(Inactive inactive = Inactive::Skip) const {
        return AllOf<T>(Search(Is<T>, Reach::Below, inactive));
    }

private:
    friend class Component;
    friend class NodeCloner;
    friend class TemplateBuilder;
    friend class World;

    struct Pose {
        Vec3 Position;
        Quat Rotation;
        Vec3 Scale = Vec3::One();
    };
    enum class Reach { Own, Above, Below };
    using Test = bool (*)(Component&);

    explicit Node(std::string name) : _name(std::move(name)) {}

    template <class T> static bool Is(Component& component) {
        return dynamic_cast<T*>(&component) != nullptr;
    }
    template <class T> static Handle<T> FirstOf(const List<Component*>& found) {
        return found.IsEmpty() ? nullptr : dynamic_cast<T*>(found[0]);
    }
    template <class T> static List<Handle<T>> AllOf(const List<Component*>& found) {
        List<Handle<T>> handles;
        for (Component* component : found) handles.Add(dynamic_cast<T*>(component));
        return handles;
    }
    List<Component*> Search(Test test, Reach reach, Inactive inactive, int most = INT32_MAX) const;
    void Collect(Test test, Reach reach, Inactive inactive, int most,
                 List<Component*>& found) const;

    const Pose& WorldPose() const;
    void InvalidatePose();
    Node& Adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach();
    void RefreshActivity();
    void PropagateActivity(List<Component*>& affected);
    void Notify(void (Component::*callback)(), Reach reach);
    void ExpireAll();

    std::string _name;
    Node* _parent = nullptr;
    List<std::unique_ptr<Node>> _children;
    List<std::unique_ptr<Component>> _components;
    Pose _local;
    mutable Pose _world;
    mutable bool _isWorldStale = true;
    // Whether a child may have worked out its pose since this node's pose last went stale. Until
    // one does, a move need not visit the children: they are all stale already.
    mutable bool _mayHaveFreshChild = false;
    bool _tellsPoseChange = false;
    std::uint32_t _shapeVersion = 0;
    std::uint64_t _lookStamp = 0, _ownLookStamp = 0;
    static inline std::uint64_t _lookEpoch = 1;
    static inline std::uint64_t _familyVersion = 1;
    unsigned _componentKinds = 0;
    int _layer = 0;
    bool _isActiveSelf = true;
    bool _isActiveInHierarchy = false;
    bool _isSceneRoot = false;
    bool _isDoomed = false;
};

// Clones a loaded template or a live node, with its described fields and with inner references
// pointing into the clone. The clone keeps the original's name and local pose.
Handle<Node> Instantiate(Handle<Node> original, Handle<Node> parent = nullptr);
// The same at a world pose, which is set before the clone wakes.
Handle<Node> Instantiate(Handle<Node> original, Vec3 position, Quat rotation,
                         Handle<Node> parent = nullptr);

// The component of `clone` that corresponds to `original`.
Component& CounterpartOf(const Component& original, const Node& clone);

template <std::derived_from<Component> T>
Handle<T> Instantiate(Handle<T> original, Handle<Node> parent = nullptr) {
    const Handle<Node> clone = Instantiate(Handle<Node>(&original->GetNode()), parent);
    return static_cast<T*>(&CounterpartOf(*original, *clone));
}

template <std::derived_from<Component> T>
Handle<T> Instantiate(Handle<T> original, Vec3 position, Quat rotation,
                      Handle<Node> parent = nullptr) {
    const Handle<Node> clone =
        Instantiate(Handle<Node>(&original->GetNode()), position, rotation, parent);
    return static_cast<T*>(&CounterpartOf(*original, *clone));
}

} // namespace Engine
