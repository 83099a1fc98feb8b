// What a component implements so that pools can hand it out and take it back.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class IScenePoolObject {
public:
    virtual ~IScenePoolObject() = default;
    virtual void OnSpawnFromPool() = 0;
    virtual void OnReturnToPool() = 0;
};

// Only components are pooled.
inline Component& ComponentOf(IScenePoolObject& object) { return dynamic_cast<Component&>(object); }
inline Node& NodeOf(IScenePoolObject& object) { return ComponentOf(object).GetNode(); }

// For templates that need nothing more.
class SimpleScenePoolObject : public Component, public IScenePoolObject {
public:
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;
};

} // namespace Source
