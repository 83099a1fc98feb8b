// One spot of a building where one character does one thing: a bed, a table, a parking space.
// Whoever holds it may keep it past the location's unload; it then announces nothing.
#pragma once

#include "presentation/model/interactable_object_view_origin.h"
#include "world/interactables/interactable_object_queue.h"

namespace Source {

class InteractableObjectParam_RequiredPairInteractable;
class InteractableObjectQueueView;
class InteractableObjectView;
struct InteractableObjectEconomy;

class InteractableObject : public Object {
public:
    // Points whose views name the same queue view share one line, found in or added to `queues`.
    using QueueTable = Map<Handle<InteractableObjectQueueView>, Shared<InteractableObjectQueue>>;

    InteractableObject(std::string id, const InteractableObjectEconomy& eco,
                       std::string originUpgradeId, int requiredOriginUpgradeLevel,
                       Handle<InteractableObjectView> view, QueueTable& queues);

    Vec3 Position() const;
    bool TeleportToRootOnInteract() const;
    bool Allows(InteractableObjectActorType actorType) const;

    // A point that needs a partner is active only while the partner is taken.
    bool IsActive() const;
    void SetActive(bool active);

    bool IsOccupied() const { return !_occupiers.IsEmpty(); }
    bool IsOccupiedBy(const Handle<Object>& source) const { return _occupiers.Contains(source); }
    void Occupy(const Handle<Object>& source);
    // Announces the point free whenever nobody is left, even if `source` did not hold it.
    void Free(const Handle<Object>& source, bool silent = false);
    void ForceFree();
    // Presentation only: starts or ends what the view shows while the point is used.
    void ToggleInteraction(bool active);

    const std::string Id;
    const List<InteractableObjectActorType> ActorTypes;
    const InteractableObjectActionType ActionType;
    // Empty for a point that is always there.
    const std::string OriginUpgradeId;
    const int RequiredOriginUpgradeLevel;
    const Handle<InteractableObjectView> View;
    const Shared<InteractableObjectViewOrigin> ViewOrigin = Make<InteractableObjectViewOrigin>();
    // None when nobody can wait here.
    const Shared<InteractableObjectQueue> Queue;
    const std::optional<float> CustomInteractionDuration;
    // By which a guest chooses among the points of their room.
    const float Weight;
    std::optional<Vec3> ExitPosition;
    // An employee is serving the occupier.
    bool IsServed = false;
    // A factor on the income of one use.
    float InteractionBonus = 1;

    Signal<Handle<InteractableObject>> OnOccupied;
    Signal<Handle<InteractableObject>> OnFreed;
    Signal<Handle<InteractableObject>, bool> OnActivated;

private:
    void ShowOccupation();

    Set<Handle<Object>> _occupiers;
    Handle<InteractableObjectParam_RequiredPairInteractable> _pairParam;
    bool _isActive = false;
};

} // namespace Source
