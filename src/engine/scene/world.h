// Every loaded scene, and the lists through which the frame loop reaches their components.
#pragma once

#include "engine/base/signal.h"
#include "engine/scene/node.h"

#include <array>

namespace Engine {

class World {
public:
    static World& Current();
    World();

    // Loads the built-in template "Scenes/<name>", whose children become the scene's roots, beside
    // the scenes already there. Its objects are enabled before `SceneLoaded` is raised.
    void LoadSceneNow(const std::string& name);
    // The same, early in the next frame.
    void LoadScene(const std::string& name);
    void UnloadScene(const std::string& name);
    bool IsSceneLoaded(const std::string& name) const;
    // The first scene that was loaded; empty before that.
    const std::string& ActiveSceneName() const { return _activeSceneName; }
    // Makes the node a root that no unloading touches.
    void KeepAcrossScenes(Node& node);

    Signal<std::string> SceneLoaded;
    Signal<std::string> SceneUnloaded;

    List<Handle<Node>> Roots() const;
    // On active nodes.
    template <class T> List<Handle<T>> FindAll() const { return _root->GetComponentsBelow<T>(); }
    template <class T> Handle<T> FindFirst() const { return _root->GetComponentBelow<T>(); }

    // The frame loop's steps.
    void StartNewComponents();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    void DestroyDoomed();
    void NotifyFocus(bool isFocused);
    void NotifyPause(bool isPaused);
    void NotifyQuit();
    // Disables and destroys every node.
    void DestroyAll();

private:
    friend class Component;
    friend class Node;
    friend class NodeCloner;

    enum Phase { FixedPhase, UpdatePhase, LatePhase, PhaseCount };

    Node& AddScene(std::string name);
    Node* FindScene(const std::string& name) const;
    Node& ActiveScene() const;
    void Enlist(Component& component);
    void RunPhase(Phase phase, void (Component::*callback)());
    void NotifyAwake(const std::function<void(Component&)>& notify);
    void DestroyNow(Node& node);
    void DestroyNow(Component& component);

    std::unique_ptr<Node> _root;
    std::string _activeSceneName;
    List<Handle<Component>> _unstarted;
    std::array<List<Handle<Component>>, PhaseCount> _phases;
    List<Handle<Node>> _doomedNodes;
    List<Handle<Component>> _doomedComponents;
};

} // namespace Engine
