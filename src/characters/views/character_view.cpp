/*
 * Ties a pooled view to a character's origin and makes its node follow it. Bind attaches the
 * listeners and registers the view under the character's id; the origin's destruction releases the
 * view, and the return to the pool undoes both. Each update copies the position, derives a target
 * rotation from the last step or the object in use, and eases the node towards it.
 */
#include "characters/views/character_view.h"

#include "characters/animation/character_animator_controller.h"
#include "core/pools/object_pool_extensions.h"
#include "core/utilities/heading.h"
#include "engine/base/fetch.h"
#include "engine/stage/animator.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

namespace {

constexpr Vec3 IdleHeading{0, 45, 0};

} // namespace

void AnyCharacterView::Describe(Fields& fields) {
    fields("_rotationLerpSpeed", _rotationLerpSpeed);
    fields.Required("_animator", _animator);
}

// May yield no controller, which is why each use of it is tested.
void AnyCharacterView::Awake() { _animatorController = CreateAnimatorController(); }

void AnyCharacterView::Bind(Shared<CharacterViewOrigin> origin) {
    // A view from the pool remembers where its last character was.
    _prevPosition = GetNode().Position();
    origin->CurrentInteractedObject.AddListener(this, &AnyCharacterView::HeadLike, false);
    origin->OnDestroy.Add(this, &AnyCharacterView::ReturnToPool);
    _baseViewOrigin.SetValue(origin);
    // Entered under the origin's id; OnReturnToPool removes it by the same id, so the origin has
    // to stay in _baseViewOrigin until then.
    Get::ViewVars().CharacterViews.Add(origin->Id, this);
    if (_animatorController) _animatorController->SetOrigin(origin);
}

// A second destroy of the old character must not take the view from its next one.
void AnyCharacterView::UnsubscribeFromOrigin() {
    const Shared<CharacterViewOrigin>& origin = _baseViewOrigin.Value();
    if (!origin) return;
    origin->CurrentInteractedObject.RemoveListener(this, &AnyCharacterView::HeadLike);
    origin->OnDestroy.Remove(this, &AnyCharacterView::ReturnToPool);
    if (_animatorController) _animatorController->Unsubscribe();
}

// Only hands the view back; the listeners are taken off in OnReturnToPool, so a release from
// elsewhere can clean up in the same way.
void AnyCharacterView::ReturnToPool() { ObjectPoolExtensions::Release(this); }

void AnyCharacterView::OnReturnToPool() {
    UnsubscribeFromOrigin();
    if (const auto& origin = _baseViewOrigin.Value())
        Get::ViewVars().CharacterViews.Remove(origin->Id);
}

// Valid only after Bind, as the origin is used without a test.
Vec3 AnyCharacterView::GetWidgetPosition() const { return _baseViewOrigin.Value()->Position; }

// The view follows its origin and moves its node, both elsewhere in memory.
void AnyCharacterView::FetchForUpdate() const {
    FetchBytes(&GetNode(), sizeof(Node));
    if (const CharacterViewOrigin* origin = _baseViewOrigin.Value().Get()) {
        FetchBytes(&origin->Position, sizeof(origin->Position));
        FetchBytes(&origin->CurrentInteractedObject, sizeof(origin->CurrentInteractedObject));
    }
}

void AnyCharacterView::Update() {
    // Position goes first: it sets the heading of the step, which the rotation below may override
    // and then eases to.
    if (const auto& origin = _baseViewOrigin.Value()) UpdatePosition(origin->Position);
    UpdateRotation();
}

void AnyCharacterView::UpdatePosition(Vec3 originPos) {
    GetNode().SetPosition(originPos);
    // Moving here means that the last step gave a heading, not that the character has an order to
    // walk.
    _isMoving = HeadAlongLastStep();
}

void AnyCharacterView::UpdateRotation() {
    if (const auto& origin = _baseViewOrigin.Value()) {
        const Handle<InteractableObjectView>& point = origin->CurrentInteractedObject;
        // The listener sets the heading once, when the object changes. Points with UseRootRotation
        // are read again on each update, so the view keeps to them even if they turn or a step has
        // just set another heading.
        if (point && point->UseRootRotation) HeadLike(point);
    }
    EaseRotationTo(_targetRotation);
}

void AnyCharacterView::EaseRotationTo(Quat rotation) {
    Heading::EaseTo(GetNode(), rotation, _rotationLerpSpeed);
}

bool AnyCharacterView::HeadAlongLastStep() {
    const Vec3 position = GetNode().Position();
    // The previous position is replaced on every call, even without a heading, so each step is
    // measured from the last update.
    const std::optional<Quat> heading =
        Heading::OfStep(std::exchange(_prevPosition, position), position);
    // Without a heading the old target stays, and a character that stops keeps facing the way it
    // came.
    if (heading) _targetRotation = *heading;
    return heading.has_value();
}

void AnyCharacterView::HeadIdlyWhileStanding() {
    // Relies on _isMoving from UpdatePosition, so it has to run after that in the same update to
    // judge the current step.
    if (!_isMoving) _targetRotation = Quat::Euler(IdleHeading);
}

void AnyCharacterView::HeadLike(const Handle<InteractableObjectView>& point) {
    // When the character lets go of an object the point is null, and the last heading is kept.
    if (point) _targetRotation = point->GetNode().Rotation();
}

} // namespace Source
