// The picture of a character. It follows a view origin, turns the way the character goes, and
// gives itself back to the pool when the character is destroyed.
#pragma once

#include "characters/model/character_view_origin.h"
#include "core/pools/scene_pool_object.h"

namespace Engine {
class Animator;
}

namespace Source {

class BaseCharacterAnimatorController;

class ICharacterView {
public:
    virtual ~ICharacterView() = default;
    virtual Node& ViewNode() const = 0;
};

class ICharacterViewOriginListener {
public:
    virtual ~ICharacterViewOriginListener() = default;
    virtual const EventVariable<Shared<CharacterViewOrigin>>& BaseViewOrigin() const = 0;
};

class BaseCharacterView : public Component, public ICharacterView {
public:
    Node& ViewNode() const override { return GetNode(); }
};

// What `GenericCharacterView` does for every kind of origin.
class AnyCharacterView : public BaseCharacterView,
                         public IScenePoolObject,
                         public ICharacterViewOriginListener {
public:
    AnyCharacterView() { FetchAheadOfUpdates(); }
    void Describe(Fields& fields) override;

    // Keeps its value in the pool, until the next binding.
    const EventVariable<Shared<CharacterViewOrigin>>& BaseViewOrigin() const override {
        return _baseViewOrigin;
    }
    // The view's own idea of motion: it moved across the ground in the last frame.
    bool IsMoving() const { return _isMoving; }
    // Where bubbles and progress rings are anchored.
    virtual Vec3 GetWidgetPosition() const;

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override;

protected:
    void Bind(Shared<CharacterViewOrigin> origin);
    virtual void UnsubscribeFromOrigin();
    virtual void UpdatePosition(Vec3 originPos);
    virtual void UpdateRotation();
    virtual Shared<BaseCharacterAnimatorController> CreateAnimatorController() { return nullptr; }

    void EaseRotationTo(Quat rotation);
    // Heads along the way made since the last frame. False when there was none.
    bool HeadAlongLastStep();
    void HeadIdlyWhileStanding();

    Handle<Animator> _animator;
    Quat _targetRotation;

private:
    void Awake() override;
    void Update() override;
    void FetchForUpdate() const override;
    void HeadLike(const Handle<InteractableObjectView>& point);
    void ReturnToPool();

    float _rotationLerpSpeed = 5;
    Shared<BaseCharacterAnimatorController> _animatorController;
    Vec3 _prevPosition;
    bool _isMoving = false;
    EventVariable<Shared<CharacterViewOrigin>> _baseViewOrigin;
};

template <class TViewOrigin> class GenericCharacterView : public AnyCharacterView {
public:
    virtual void SetOrigin(Shared<TViewOrigin> origin) {
        UnsubscribeFromOrigin();
        _origin = origin;
        Bind(origin);
    }
    // Empty until the first binding.
    const Shared<TViewOrigin>& Origin() const { return _origin; }

private:
    Shared<TViewOrigin> _origin;
};

} // namespace Source
