/*
 * Holds all scenes as children of one hidden root and runs their components. Loading clones a
 * template below a new scene node. Components are enlisted for their start and for the phases they
 * take part in, and each phase walks its own list. Destruction is only noted when asked for;
 * `DestroyDoomed` carries it out later, so callbacks can go on using what they hold until then.
 */
#include "engine/scene/world.h"

#include "engine/assets/asset_library.h"
#include "engine/async/threads.h"
#include "engine/base/log.h"
#include "engine/base/process.h"

namespace Engine {

namespace {

bool IsAnyComponent(Component&) { return true; }

} // namespace

World& World::Current() { return Global<World>(); }

// The root's first child holds what is kept across scenes; the others are the scenes.
World::World() : _root(new Node("")) {
    // Set by hand: activity is otherwise derived from a parent, and the root has none.
    _root->_isActiveInHierarchy = true;
    AddScene("");
}

void World::LoadSceneNow(const std::string& name) {
    const Handle<Node> source = Resources().LoadTemplate("Scenes/" + name);
    if (!source) throw FileError("There is no scene named " + name);

    Node& scene = AddScene(name);
    // Nothing may wake until the clone's children have all been moved up into the scene, so the
    // scene stays inactive until then.
    scene.SetActive(false);
    const Handle<Node> clone = Instantiate(source, &scene);
    while (clone->ChildCount() > 0) scene.Adopt(clone->Child(0).Detach());
    // The returned owner is dropped, which destroys the emptied container.
    clone->Detach();
    if (_activeSceneName.empty()) _activeSceneName = name;
    scene.SetActive(true);
    Guarded([&] { SceneLoaded(name); });
}

void World::LoadScene(const std::string& name) {
    // The load runs when the main thread's queue is next pumped, not inside the caller's callback.
    // The name is captured by value because the caller's string may be gone by then.
    MainThread::Current().Post([name] { Current().LoadSceneNow(name); });
}

void World::UnloadScene(const std::string& name) {
    // The scene is only doomed here, so `IsSceneLoaded` stays true until `DestroyDoomed` has run.
    // An unknown name does nothing.
    if (Node* scene = FindScene(name)) scene->Destroy();
}

bool World::IsSceneLoaded(const std::string& name) const { return FindScene(name) != nullptr; }

void World::KeepAcrossScenes(Node& node) { node.SetParent(&_root->Child(0), Keep::WorldPose); }

List<Handle<Node>> World::Roots() const {
    List<Handle<Node>> roots;
    for (const std::unique_ptr<Node>& scene : _root->_children) roots.AddRange(scene->Children());
    return roots;
}

void World::StartNewComponents() {
    // A `Start` may bring in further components. The list is taken whole before it is walked, and
    // the loop repeats until none are added, so those start in this frame too.
    while (!_unstarted.IsEmpty()) {
        for (const Handle<Component>& component : std::exchange(_unstarted, {})) {
            // One that is no longer live is dropped unstarted, and `Enlist` adds it again. One
            // enlisted twice before its start is started by the first entry and skipped at the
            // second.
            if (!component || !component->_isLive || component->_isStarted) continue;
            component->_isStarted = true;
            Guarded([&] { component->Start(); });
        }
    }
}

void World::FixedUpdate() { RunPhase(FixedPhase, &Component::FixedUpdate); }
void World::Update() { RunPhase(UpdatePhase, &Component::Update); }
void World::LateUpdate() { RunPhase(LatePhase, &Component::LateUpdate); }

void World::DestroyDoomed() {
    // Callbacks during destruction may doom more, hence the loop. A node destroyed along with its
    // parent leaves an empty handle, which is passed over.
    while (!_doomedNodes.IsEmpty() || !_doomedComponents.IsEmpty()) {
        for (const Handle<Component>& component : std::exchange(_doomedComponents, {})) {
            if (component) DestroyNow(*component);
        }
        for (const Handle<Node>& node : std::exchange(_doomedNodes, {})) {
            if (node) DestroyNow(*node);
        }
    }
}

void World::NotifyFocus(bool isFocused) {
    NotifyAwake([&](Component& component) { component.OnApplicationFocus(isFocused); });
}

void World::NotifyPause(bool isPaused) {
    NotifyAwake([&](Component& component) { component.OnApplicationPause(isPaused); });
}

void World::NotifyQuit() {
    NotifyAwake([](Component& component) { component.OnApplicationQuit(); });
}

// All are disabled before any is destroyed, and told of it before any is gone, so that no callback
// depends on the order of the scenes.
void World::DestroyAll() {
    for (const Handle<Node>& scene : _root->Children()) scene->SetActive(false);
    for (Component* component :
         _root->Search(IsAnyComponent, Node::Reach::Below, Inactive::Include)) {
        component->Retire();
    }
    // This takes in the kept nodes too. The scene nodes themselves stay below the root.
    for (const Handle<Node>& root : Roots()) root->Destroy();
    DestroyDoomed();
}

Node& World::AddScene(std::string name) {
    Node& scene = _root->Adopt(std::unique_ptr<Node>(new Node(std::move(name))));
    // Makes `ParentOrNull` hide this node, so that paths and parents end at the scene's own roots.
    scene._isSceneRoot = true;
    scene._isActiveInHierarchy = true;
    return scene;
}

Node* World::FindScene(const std::string& name) const {
    const auto* scene =
        _root->_children.Find([&](const auto& child) { return child->_name == name; });
    return scene ? scene->get() : nullptr;
}

Node& World::ActiveScene() const {
    Node* scene = FindScene(_activeSceneName);
    // With the active scene unloaded, new nodes without a parent go among those kept across
    // scenes.
    return scene ? *scene : _root->Child(0);
}

void World::Enlist(Component& component) {
    if (!component._isStarted) _unstarted.Add(&component);
    for (int phase = 0; phase < PhaseCount; ++phase) {
        const unsigned bit = 1u << phase;
        // A second entry would call the component twice a frame. With idle bits 1 and listed bits
        // 2 the union is 3, so phases 0 and 1 are passed over and phase 2 is added.
        if ((component._idlePhases | component._listedPhases) & bit) continue;
        component._listedPhases |= bit;
        _phases[static_cast<std::size_t>(phase)].Add(&component);
    }
}

namespace {

// At entry 0, the walk asks for the lifeline of entry 8, the component of entry 4 and what entry 2
// reads in its update, so each request builds on an earlier one.
constexpr std::size_t PrefetchDistance = 4;

} // namespace

void World::RunPhase(Phase phase, void (Component::*callback)()) {
    std::vector<Handle<Component>>& listed = _phases[phase].Std();
    const unsigned bit = 1u << phase;
    bool hasLeavers = false;
    // By index: callbacks add to the list, and those they add wait for the next frame.
    for (std::size_t i = 0, count = listed.size(); i < count; ++i) {
        // Each component lies elsewhere in memory, behind its handle's lifeline: both are asked for
        // a few components ahead, so that the walk does not wait on them one by one.
        if (i + 2 * PrefetchDistance < count)
            __builtin_prefetch(listed[i + 2 * PrefetchDistance].GetLifeline().get());
        if (i + PrefetchDistance < count) __builtin_prefetch(listed[i + PrefetchDistance].Get());
        // And once a component may have come, what its update reads elsewhere.
        if (i + PrefetchDistance / 2 < count) {
            const Component* soon = listed[i + PrefetchDistance / 2].Get();
            if (soon && soon->_fetchesAhead) soon->FetchForUpdate();
        }
        Component* component = listed[i].Get();
        if (component && component->_isLive && component->_isStarted) {
            Guarded([&] { (component->*callback)(); });
        }
        // Checked after the callback, which may have disabled the component. One that is live but
        // not yet started keeps its place.
        if (component && component->_isLive && !(component->_idlePhases & bit)) continue;
        // Without this, `Enlist` would take the component for listed and never add it again. The
        // entry is only emptied here, as erasing it would shift the indexes still to come.
        if (component) component->_listedPhases &= ~bit;
        listed[i] = nullptr;
        hasLeavers = true;
    }
    if (hasLeavers) std::erase_if(listed, [](const Handle<Component>& entry) { return !entry; });
}

void World::NotifyAwake(const std::function<void(Component&)>& notify) {
    const Node::Test isAwake = [](Component& component) { return component._isAwake; };
    for (Component* component : _root->Search(isAwake, Node::Reach::Below, Inactive::Include)) {
        Guarded([&] { notify(*component); });
    }
}

void World::DestroyNow(Node& node) {
    if (!node._parent) return Log::Error("The template " + node.Name() + " cannot be destroyed");
    // Set directly, as `SetActive` would notify the parent now; it is told once, after the node
    // has gone.
    node._isActiveSelf = false;
    node.RefreshActivity();
    for (Component* component :
         node.Search(IsAnyComponent, Node::Reach::Below, Inactive::Include)) {
        // An earlier callback may have rescued a part, such as a pooled object.
        if (component->GetNode().IsWithin(node)) component->Retire();
    }
    // The name is copied because the node no longer exists when the signal is raised.
    const std::optional<std::string> scene =
        node._isSceneRoot ? std::optional(node.Name()) : std::nullopt;
    Node& parent = *node._parent;
    node.Detach();
    parent.Notify(&Component::OnChildrenChanged, Node::Reach::Own);
    if (scene) Guarded([&] { SceneUnloaded(*scene); });
}

void World::DestroyNow(Component& component) {
    component.Retire();
    component.Expire();
    Node& node = component.GetNode();
    node.MarkShapeChanged();
    auto& components = node._components;
    components.RemoveAt(
        components.FindIndex([&](const auto& held) { return held.get() == &component; }));
    // Rebuilt from the rest, since kinds may be shared: if kinds 3 leaves and kinds 1 stays, the
    // result is 1, where clearing the bits of 3 would give 0.
    node._componentKinds = 0;
    for (const std::unique_ptr<Component>& held : components.Std())
        node._componentKinds |= held->Kinds();
}

} // namespace Engine
