/*
 * Copies a node with all below it and places the copy in the scene. The tree is built first, with
 * a map from each original to its copy; then the fields are copied, with references sent through
 * that map. Only then does the copy join its new parent and become active, so its components wake
 * with their fields filled in.
 */
#include "engine/data/reader.h"
#include "engine/scene/world.h"

#include <unordered_map>

namespace Engine {

// Builds the whole tree before it copies any field, so that every inner reference has a target.
class NodeCloner final : public Copier {
public:
    static Handle<Node> Clone(const Node& original, const Handle<Node>& parent,
                              const std::function<void(Node&)>& place) {
        NodeCloner cloner;
        std::unique_ptr<Node> tree = cloner.CopyTree(original);
        cloner.CopyFields();

        Node& home = parent ? *parent : World::Current().ActiveScene();
        Node& clone = home.Adopt(std::move(tree));
        // Between the two steps on purpose: a world pose can be worked out only below the final
        // parent, and it must be set before the refresh wakes anything.
        if (place) place(clone);
        clone.RefreshActivity();
        home.Notify(&Component::OnChildrenChanged, Node::Reach::Own);
        return &clone;
    }

    bool CopiesSharedRecords() const override { return false; }

    Object* Remap(Object* original) const override {
        const auto found = _counterparts.find(original);
        // A reference to something outside the copied tree, or a null one, has no entry and stays
        // as it is.
        return found == _counterparts.end() ? original : found->second;
    }

private:
    std::unique_ptr<Node> CopyTree(const Node& original) {
        std::unique_ptr<Node> node(new Node(original._name));
        node->_local = original._local;
        node->_layer = original._layer;
        node->_isActiveSelf = original._isActiveSelf;
        _counterparts[&original] = node.get();
        for (const std::unique_ptr<Component>& source : original._components) {
            // The new node has no parent yet, so it is not active in the hierarchy while
            // components are added. They keep the original's order, on which `CounterpartOf`
            // relies.
            Component& copy = node->AddComponent(source->_factory);
            copy.SetEnabled(source->IsEnabled());
            _counterparts[source.get()] = &copy;
            _components.Add({source.get(), &copy});
        }
        for (const std::unique_ptr<Node>& child : original._children) node->Adopt(CopyTree(*child));
        return node;
    }

    void CopyFields() const {
        const DescribeFunction describe = [](void* component, Fields& fields) {
            static_cast<Component*>(component)->Describe(fields);
        };
        for (const auto& [source, copy] : _components) Record(copy, source, describe);
    }

    std::unordered_map<const Object*, Object*> _counterparts;
    List<std::pair<const Component*, Component*>> _components;
};

Handle<Node> Instantiate(Handle<Node> original, Handle<Node> parent) {
    return NodeCloner::Clone(*original, parent, {});
}

Handle<Node> Instantiate(Handle<Node> original, Vec3 position, Quat rotation, Handle<Node> parent) {
    return NodeCloner::Clone(*original, parent, [&](Node& clone) {
        clone.SetPosition(position);
        clone.SetRotation(rotation);
    });
}

Component& CounterpartOf(const Component& original, const Node& clone) {
    // `original` must sit on the very node that was cloned, not on one below it, since only the
    // position in that node's list is matched.
    int index = 0;
    while (&original.GetNode().ComponentAt(index) != &original) ++index;
    return clone.ComponentAt(index);
}

} // namespace Engine
