// Components that show an object, or play an effect, to go with whichever of several watched nodes
// is active. They look again when they are enabled, and whenever one of their children is.
#pragma once

#include "core/collections/serializable_dictionary.h"

namespace Engine {
class ParticleSystem;
}

namespace Source {

class SceneActivityAssociatorChild;

class SceneActivityAssociator : public Component {
public:
    void Describe(Fields& fields) override;

    // Follows only its children: it is on while at least one of them is.
    bool WorksAsGroup = false;

protected:
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;

private:
    friend class SceneActivityAssociatorChild;

    void OnEnable() override;
    void OnDisable() override;

    Set<Handle<SceneActivityAssociatorChild>> _activeChildren;
};

class SceneActivityAssociatorChild : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // The one on or above this node, unless the template names another.
    Handle<SceneActivityAssociator> Parent;

private:
    void OnEnable() override;
    void OnDisable() override;
};

using SceneObjectPairDictionary = SerializableDictionary<Handle<Node>, Handle<Node>>;

class ActiveSceneObjectAssociator : public SceneActivityAssociator {
public:
    void Describe(Fields& fields) override;

    SceneObjectPairDictionary Pairs;
    Handle<Node> FallbackObject;

private:
    void Activate() override;
    void Deactivate() override;
};

using SceneObjectPSDictionary = SerializableDictionary<Handle<Node>, Handle<ParticleSystem>>;

class ActiveSceneObjectPSAssociator : public SceneActivityAssociator {
public:
    void Describe(Fields& fields) override;

    List<Handle<ParticleSystem>> AllPS;
    SceneObjectPSDictionary Pairs;
    Handle<ParticleSystem> FallbackPS;

private:
    void Activate() override;
    void Deactivate() override;
};

} // namespace Source
