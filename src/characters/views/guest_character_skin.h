// How a guest is dressed. A base model has the skeleton, the props and a bare body; a skin is a
// head and a clothed body whose nodes are named after the skeleton's bones. The animator poses
// nodes by name, so a skin that is fitted to a skeleton moves with it.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/pools/scene_pool_object.h"

namespace Engine {
class SpriteRenderer;
}

namespace Source {

// The sprites on and below a node, drawn or hidden together.
class SkinnedSprites : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void SetDrawn(bool isDrawn);
    bool IsDrawn() const;

    List<Handle<Node>> Bones;

private:
    List<Handle<SpriteRenderer>> _sprites;
};

class SkeletonBonesDictionaryContainer : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override { CacheSkeleton(); }

    // Throws when two nodes share a name.
    void CacheSkeleton();

    Handle<Node> SkeletonRoot;
    StringTransformDictionary SkeletonLookup;

private:
    void AddBones(Node& bone);
};

class GuestCharacterSkin : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    void FitTo(const SkeletonBonesDictionaryContainer& migrator);
    // Each bone takes the resting pose of its namesake.
    void Fit(const SkeletonBonesDictionaryContainer& migrator, SkinnedSprites& renderer);

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

    // Either may be missing: a robe has no head.
    Handle<SkinnedSprites> HeadRenderer;
    Handle<SkinnedSprites> BodyRenderer;
};

} // namespace Source
