// Shows one vehicle: it goes where its origin says, turns along its way, and seats its riders.
#pragma once

#include "core/pools/scene_pool_object.h"
#include "presentation/model/transport_view_origin.h"

namespace Engine {
class Animator;
}

namespace Source {

// Keeps the animator's "IsMoving" equal to the origin's.
class TransportAnimatorController : public Object {
public:
    explicit TransportAnimatorController(Handle<Animator> animator)
        : _animator(std::move(animator)) {}

    void SetOrigin(const TransportViewOrigin& origin);
    void Unsubscribe() { _subs.Dispose(); }

private:
    void OnMovingChanged(bool isMoving) const;

    Handle<Animator> _animator;
    Disposables _subs;
};

class TransportView : public Component, public IScenePoolObject {
public:
    void Describe(Fields& fields) override;

    void SetOrigin(Shared<TransportViewOrigin> origin);
    const Shared<TransportViewOrigin>& Origin() const { return _origin; }
    // Chooses the pose of the riders.
    int TransportType() const { return _transportType; }

    // When all seats are held, the occupier shares the first without holding it.
    Handle<Node> TryOccupySeatPlace(const Handle<Object>& occupier);
    void FreeSeatPlace(const Handle<Object>& occupier);

    void OnSpawnFromPool() override {}
    void OnReturnToPool() override;

private:
    void Awake() override;
    void Update() override;
    void UnsubscribeFromOrigin();
    void OnPositionChanged(Vec3 position);
    void ReturnToPool();

    float _rotationLerpSpeed = 5;
    int _transportType = 0;
    Handle<Animator> _animator;
    // The vehicle's own node when there are none.
    List<Handle<Node>> _seatPlaces;

    Shared<TransportAnimatorController> _animatorController;
    Vec3 _prevPosition;
    List<Handle<Object>> _seatPlacesOccupiers;
    Quat _targetRotation;
    Shared<TransportViewOrigin> _origin;
};

} // namespace Source
