// Spawner marks placed in a location: the points where they may stand, and the views on them. A
// tap on such a view is reported by the map's input.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "core/scene/caching_object.h"
#include "engine/data/media.h"
#include "merge/model/merge_spawn_data.h"

namespace Engine {
class SpriteRenderer;
}

namespace Source {

class MergeExternalSpawnerView : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override {}
    void OnReturnToPool() override {}

    void Init(const MergeSpawnData& data, Sprite icon, int index);

    int Index = 0;
    MergeSpawnData Drop;

private:
    Handle<SpriteRenderer> _iconImage;
};

class MergeExternalElementsContainer : public Component, public ICachingObject {
public:
    void Describe(Fields& fields) override;

    // Takes the places of the marks laid out below it, then clears them away.
    void CacheFromEditor() override;
    void ClearPreview();
    // Puts a mark from the object templates on each point, to see them in place.
    void Preview();
    const List<Handle<MergeExternalSpawnerView>>& Views() const { return _views; }

    List<Vec3> PointData;

private:
    List<Handle<MergeExternalSpawnerView>> _views;
};

} // namespace Source
