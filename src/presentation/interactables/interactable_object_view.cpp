/*
 * Ties a spot in the scene to its view origin and passes the origin's state on. Loading settles
 * the id, the building and the parameters; SetOrigin then listens to the origin's two flags.
 * Occupation is forwarded as a signal, while interaction switches objects and runs the bound
 * calls. SetOrigin belongs after loading, because it registers the view with the building found
 * there.
 */
#include "presentation/interactables/interactable_object_view.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "presentation/buildings/building_view.h"
#include "presentation/locations/node_naming.h"

namespace Source {

Shared<CustomInteractableAnimationData> CustomInteractableAnimationData::Trigger(std::string key) {
    return Make<CustomInteractableAnimationData>(
        CustomInteractableAnimationData{.IsTrigger = true, .AnimationTriggerKey = std::move(key)});
}

// IsTrigger stays false, which is what tells the two kinds apart when the key is empty.
Shared<CustomInteractableAnimationData> CustomInteractableAnimationData::Bool(std::string key) {
    return Make<CustomInteractableAnimationData>(
        CustomInteractableAnimationData{.AnimationBoolKey = std::move(key)});
}

Handle<InteractableObjectView> InteractableObjectViewParam::OwnView() const {
    return GetNode().GetComponent<InteractableObjectView>();
}

void InteractableObjectQueueView::Describe(Fields& fields) { fields("QueuePlaces", QueuePlaces); }

void InteractableObjectQueueView::OnLoaded() {
    // Taken once at load, so children added later do not join the queue.
    if (QueuePlaces.IsEmpty()) QueuePlaces = GetNode().Children();
}

void InteractableObjectViewGroup::Cluster::Describe(Fields& fields) { fields("Views", Views); }

void InteractableObjectViewGroup::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, DelayBetweenInteracton, Clusters);
}

void InteractableObjectView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Queue, Group, OriginBuildingView, TeleportToRootOnInteract,
                    PlayTeleportFx, UseRootRotation, Params, OccupiedStateObjects, ExitPosition,
                    OnInteractionStart, OnInteractionEnd, Id, InteractAnimationBoolParam,
                    InteractPropId, InteractAnimationBlendParams);
    fields.Handler("TriggerCustomInteractionDelayed",
                   &InteractableObjectView::TriggerCustomInteractionDelayed);
}

void InteractableObjectView::OnLoaded() {
    ShareNameWithNode(Id, GetNode());
    if (!OriginBuildingView) OriginBuildingView = GetNode().GetComponentAbove<BuildingView>();
    // Parameters listed by the template keep their places at the front and the node's others
    // follow, each once. GetParam returns the first of a type, so a listed one wins over one
    // merely found on the node.
    for (const auto& param : GetNode().GetComponents<InteractableObjectViewParam>()) {
        if (!Params.Contains(param)) Params.Add(param);
    }
}

void InteractableObjectView::SetOrigin(Shared<InteractableObjectViewOrigin> origin) {
    // Must come before the assignment, as it needs the old origin to remove the listeners from.
    // The new origin may not be null.
    UnsubscribeFromOrigin();
    _viewOrigin = std::move(origin);
    if (OriginBuildingView) OriginBuildingView->AddInteractableObjectView(this);
    _viewOrigin->IsOccupied.AddListener(this, &InteractableObjectView::OnOccupiedChanged, true);
    _viewOrigin->IsInteracted.AddListener(this, &InteractableObjectView::OnInteractedChanged,
                                          false);
}

// Removes the listeners but keeps the origin, so GetViewOrigin still returns it afterwards.
void InteractableObjectView::UnsubscribeFromOrigin() {
    if (!_viewOrigin) return;
    _viewOrigin->IsOccupied.RemoveListenersOf(this);
    _viewOrigin->IsInteracted.RemoveListenersOf(this);
}

void InteractableObjectView::OnInteractedChanged(bool isInteracted) const {
    // The objects switch before the bound calls run, so those calls find them in their new state.
    for (const Handle<Node>& node : OccupiedStateObjects) SetActiveSafe(node, isInteracted);
    (isInteracted ? OnInteractionStart : OnInteractionEnd)();
}

void InteractableObjectView::TriggerCustomInteractionDelayed(float delay) {
    CoroutineHelper::After(delay, {this, [this] { CustomInteractionTrigger(); }});
}

} // namespace Source
