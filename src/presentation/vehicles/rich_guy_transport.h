// The rich visitor's car. Its animator drives it up to its node and away again.
#pragma once

#include "core/pools/scene_pool_object.h"

namespace Engine {
class Animator;
}

namespace Source {

class RichGuyTransport : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    // Seconds until the visitor steps out.
    float GetCharacterSpawnDelay() const { return _richGuySpawnDelay; }
    Vec3 GetCharacterExitPos() const { return _characterExitPos->Position(); }
    // Drives off, and then goes back to the pool.
    void Escape();

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override { SetLeaving(false); }

private:
    void SetLeaving(bool isLeaving);

    Handle<Animator> _animator;
    float _richGuySpawnDelay = 0;
    float _escapeReleaseDelay = 0;
    Handle<Node> _characterExitPos;
    bool _isLeaving = false;
};

} // namespace Source
