/*
 * Keeps who holds a point and whether it is active, and mirrors both to the view. A change is
 * stored first, then signalled, then shown, so a listener that reads the point back sees the new
 * state. Several sources can hold one point: each new one is announced, but the point counts as
 * free only after the last has left.
 */
#include "world/interactables/interactable_object.h"

#include "presentation/interactables/interactable_animation_params.h"
#include "state/model/balance/location_records.h"
#include "world/interactables/view_guard.h"

namespace Source {

namespace {

Shared<InteractableObjectQueue> QueueOf(const Handle<InteractableObjectView>& view,
                                        InteractableObject::QueueTable& queues) {
    if (!view || !view->Queue || view->Queue->QueuePlaces.IsEmpty()) return nullptr;
    Shared<InteractableObjectQueue>& queue = queues.GetOrAdd(view->Queue);
    // The reference leads into the table, so the line made here is found by the next point with
    // the same queue view.
    if (!queue) {
        queue = Make<InteractableObjectQueue>(
            view->Queue->QueuePlaces.Select([](const auto& place) { return place->Position(); }));
    }
    return queue;
}

std::optional<float> CustomDurationOf(const InteractableObjectEconomy& eco) {
    // A negative duration stands for none; 0 is kept as a real duration.
    const float duration = eco.CustomInteractionDuration;
    return duration >= 0 ? std::optional(duration) : std::nullopt;
}

} // namespace

// The line is built from the member View, as the parameter has been moved from by then. That
// relies on View being declared before Queue in the class.
InteractableObject::InteractableObject(std::string id, const InteractableObjectEconomy& eco,
                                       std::string originUpgradeId, int requiredOriginUpgradeLevel,
                                       Handle<InteractableObjectView> view, QueueTable& queues)
    : Id(std::move(id)), ActorTypes(eco.ActorType), ActionType(eco.ActionType),
      OriginUpgradeId(std::move(originUpgradeId)),
      RequiredOriginUpgradeLevel(requiredOriginUpgradeLevel), View(std::move(view)),
      Queue(QueueOf(View, queues)), CustomInteractionDuration(CustomDurationOf(eco)),
      Weight(eco.Weight) {
    if (!View) return;
    if (View->ExitPosition) ExitPosition = View->ExitPosition->Position();
    _pairParam = View->GetParam<InteractableObjectParam_RequiredPairInteractable>();
}

Vec3 InteractableObject::Position() const { return View ? View->GetNode().Position() : Vec3{}; }

bool InteractableObject::TeleportToRootOnInteract() const {
    return View && View->TeleportToRootOnInteract;
}

bool InteractableObject::Allows(InteractableObjectActorType actorType) const {
    return ActorTypes.Contains(actorType);
}

bool InteractableObject::IsActive() const {
    return _isActive && (!_pairParam || _pairParam->IsPairOccupied());
}

// Signals even when the value stays the same. The view gets this flag alone, without the partner's
// condition that IsActive adds.
void InteractableObject::SetActive(bool active) {
    _isActive = active;
    OnActivated(this, active);
    GuardView([&] { ViewOrigin->IsActive.SetValue(active); });
}

void InteractableObject::Occupy(const Handle<Object>& source) {
    // Adding a source that already holds the point fails, so a repeated call announces nothing.
    if (!source || !_occupiers.Add(source)) return;
    OnOccupied(this);
    ShowOccupation();
}

void InteractableObject::Free(const Handle<Object>& source, bool silent) {
    _occupiers.Remove(source);
    if (IsOccupied()) return;
    if (!silent) OnFreed(this);
    ShowOccupation();
}

void InteractableObject::ForceFree() {
    _occupiers.Clear();
    // The set is empty by now, so removing null changes nothing and Free goes on to announce, even
    // for a point nobody held.
    Free(nullptr);
}

// Reads the state anew: someone who waited may have taken the point while it was announced free.
void InteractableObject::ShowOccupation() {
    GuardView([&] { ViewOrigin->IsOccupied.SetValue(IsOccupied()); });
}

void InteractableObject::ToggleInteraction(bool active) {
    GuardView([&] {
        ViewOrigin->IsInteracted.SetValue(active);
        // The origin takes the new state even without a view; the pair and the other parameters
        // are played only while the view exists.
        if (!View) return;
        if (_pairParam) _pairParam->PlayInteractionForPair(active);
        for (const auto& param : View->Params) param->OnInteraction(active);
    });
}

} // namespace Source
