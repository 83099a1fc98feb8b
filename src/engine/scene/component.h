// A piece of behaviour on a node. It is woken and then enabled inside the call that first makes its
// node active, and started before its first update. A failure in any of its callbacks is logged.
#pragma once

#include "engine/async/task.h"
#include "engine/base/list.h"
#include "engine/data/fields.h"

namespace Engine {

class Node;

class Component : public Described {
public:
    Component() = default;
    Component(const Component&) = delete;

    Node& GetNode() const { return *_node; }

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool isEnabled);
    bool IsActiveAndEnabled() const { return _isLive; }

    // The routine ends when the node is deactivated. On an inactive node nothing starts.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Takes the component off its node at the end of the frame.
    void DestroyComponent();

    // Bits that a base class sets when it is made, so that the walks of every frame can tell kinds
    // apart without asking the type system; the bits are the bases' own.
    bool HasKind(unsigned kind) const { return (_kinds & kind) != 0; }
    unsigned Kinds() const { return _kinds; }

protected:
    void AddKind(unsigned kind) { _kinds |= kind; }
    // Notes that its node may look otherwise: see `Node::MarkLookChanged`.
    void MarkLookChanged() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    // Only for a component that was woken.
    virtual void OnDestroy() {}

    // The base versions take the component off that phase's list: an override never calls them.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();

    virtual void OnApplicationFocus(bool /*isFocused*/) {}
    virtual void OnApplicationPause(bool /*isPaused*/) {}
    virtual void OnApplicationQuit() {}

    // Only a hint, which must change nothing: a component whose update reads memory elsewhere, such
    // as its node or what it follows, asks for it here, a few components before its update. Called
    // only for a component that was made with `FetchAheadOfUpdates`.
    virtual void FetchForUpdate() const {}
    void FetchAheadOfUpdates() { _fetchesAhead = true; }

    // The node or one above it has a new parent.
    virtual void OnParentChanged() {}
    // A child was added, removed, reordered, activated or deactivated.
    virtual void OnChildrenChanged() {}
    // The node's world pose may have changed, once asked for with `Node::TellNextPoseChange`. It
    // must change nothing in the scene.
    virtual void OnPoseChanged() {}

private:
    friend class Node;
    friend class NodeCloner;
    friend class World;

    void Refresh();
    void Retire();

    Node* _node = nullptr;
    std::unique_ptr<Described> (*_factory)() = nullptr;
    List<RoutineHandle> _routines;
    bool _isEnabled = true;
    bool _isAwake = false;
    bool _isLive = false;
    bool _isStarted = false;
    bool _isRetired = false;
    unsigned char _kinds = 0;
    bool _fetchesAhead = false;
    unsigned _idlePhases = 0;
    unsigned _listedPhases = 0;
};

} // namespace Engine
