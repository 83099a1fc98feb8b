/*
 * Binds a pooled vehicle view to its origin and undoes that binding when the view goes back to the
 * pool. `SetOrigin` hooks up position, destruction and the animator, and registers the view under
 * the origin's id. Position changes move the node at once but only set a target rotation, which
 * `Update` eases towards. Riders' seats are tracked in a list parallel to the seat nodes.
 */
#include "presentation/vehicles/transport_view.h"

#include "core/pools/object_pool_extensions.h"
#include "core/utilities/heading.h"
#include "engine/stage/animator.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void TransportAnimatorController::SetOrigin(const TransportViewOrigin& origin) {
    origin.IsMoving.AddListener(_subs, {this, &TransportAnimatorController::OnMovingChanged}, true);
}

void TransportAnimatorController::OnMovingChanged(bool isMoving) const {
    _animator->SetBool("IsMoving", isMoving);
}

void TransportView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _rotationLerpSpeed, _transportType);
    fields.Required("_animator", _animator);
    fields("_seatPlaces", _seatPlaces);
}

void TransportView::Awake() {
    _animatorController = Make<TransportAnimatorController>(_animator);
    // Must come before the resize: the fallback gives at least one seat, and both lists then share
    // their indices.
    if (_seatPlaces.IsEmpty()) _seatPlaces.Add(&GetNode());
    _seatPlacesOccupiers.Resize(_seatPlaces.Count());
}

void TransportView::SetOrigin(Shared<TransportViewOrigin> origin) {
    UnsubscribeFromOrigin();
    _origin = origin;
    origin->Position.AddListener(this, &TransportView::OnPositionChanged, true);
    origin->OnDestroy.Add(this, &TransportView::ReturnToPool);
    _animatorController->SetOrigin(*origin);
    Get::ViewVars().TransportViews.Add(origin->Id, this);
}

// Leaves `_origin` set, since `OnReturnToPool` still needs its id to remove the view from the
// table.
void TransportView::UnsubscribeFromOrigin() {
    if (!_origin) return;
    _origin->Position.RemoveListener(this, &TransportView::OnPositionChanged);
    _origin->OnDestroy.Remove(this, &TransportView::ReturnToPool);
    _animatorController->Unsubscribe();
}

void TransportView::ReturnToPool() { ObjectPoolExtensions::Release(this); }

void TransportView::OnReturnToPool() {
    UnsubscribeFromOrigin();
    if (_origin) Get::ViewVars().TransportViews.Remove(_origin->Id);
    for (Handle<Object>& occupier : _seatPlacesOccupiers) occupier = nullptr;
}

void TransportView::OnPositionChanged(Vec3 position) {
    GetNode().SetPosition(position);
    const Vec3 previous = std::exchange(_prevPosition, position);
    // A step that yields no heading keeps the last target.
    _targetRotation = Heading::OfStep(previous, position).value_or(_targetRotation);
}

void TransportView::Update() {
    if (_origin) {
        // While parked, the place's rotation overrides the heading of travel.
        if (const auto& place = _origin->CurrentParkingPlace.Value())
            _targetRotation = place->GetNode().Rotation();
    }
    Heading::EaseTo(GetNode(), _targetRotation, _rotationLerpSpeed);
}

Handle<Node> TransportView::TryOccupySeatPlace(const Handle<Object>& occupier) {
    // An occupier that already holds a seat gets the same one again, so asking twice never takes
    // two.
    int seat = _seatPlacesOccupiers.IndexOf(occupier);
    if (seat < 0) seat = _seatPlacesOccupiers.FindIndex([](const auto& held) { return !held; });
    if (seat < 0) return _seatPlaces.First();
    _seatPlacesOccupiers[seat] = occupier;
    return _seatPlaces[seat];
}

void TransportView::FreeSeatPlace(const Handle<Object>& occupier) {
    const int seat = _seatPlacesOccupiers.IndexOf(occupier);
    if (seat >= 0) _seatPlacesOccupiers[seat] = nullptr;
}

} // namespace Source
