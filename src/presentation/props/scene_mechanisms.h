// Small moving scenery. It holds no game state: the templates bind these operations to the events
// of interaction points and clips.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Animator;
}

namespace Source {

// Opens through its animator's "IsOpen", and closes again after a while.
struct Passage {
    void Describe(Fields& fields);
    void Open() const;

    Handle<Engine::Animator> Animator;
    float CloseDelay = 3;
};

class BridgeAnimatorController : public Component {
public:
    void Describe(Fields& fields) override;
    void OpenPassage() { _passage.Open(); }

private:
    Passage _passage;
};

class Location3SeaGatesAnimatorController : public Component {
public:
    void Describe(Fields& fields) override;
    // Only the gates that are active.
    void OpenPassage();

private:
    List<Passage> _items;
};

class CatapultLeverAnimatorController : public Component {
public:
    void Describe(Fields& fields) override;
    void PushLever(float delay);

private:
    Handle<Animator> _animator;
    std::string _triggerKey;
};

// Follows a knife across the table, at a height of its own.
class CookingKnifeFollower : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    Handle<Node> _knife;
    Vec3 _offset;
};

// Replays a hit effect twice in every cycle. The delays count from the cycle's start.
class DummyHitVfxSpawn : public Component {
public:
    void Describe(Fields& fields) override;
    void StartActivation(bool start);

private:
    Routine Hit();

    Handle<Node> _objectToActivate;
    float _firstHitDelay = 0, _secondHitDelay = 0, _afterHitDelay = 0;
    RoutineHandle _cycle;
};

class ExportLoadingBayBarrelAnimation : public Component {
public:
    void Describe(Fields& fields) override;
    void StartAnimationDelayed(float delay);

private:
    void OnEnable() override;

    Handle<Node> _barrel;
    Handle<Node> _targetForRoll;
    float _moveDuration = 4;
    Vec3 _startPos;
};

} // namespace Source
