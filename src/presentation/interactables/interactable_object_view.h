// The scene side of an interaction point. It shows what its view origin says, and holds the
// settings by which characters use the spot.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "engine/assets/bound_calls.h"
#include "presentation/model/interactable_object_view_origin.h"

namespace Source {

class BuildingView;
class InteractableObjectView;

// A command of the spot to the animators of the characters who use it.
struct CustomInteractableAnimationData {
    static Shared<CustomInteractableAnimationData> Trigger(std::string key);
    // An empty key only releases the previous flag.
    static Shared<CustomInteractableAnimationData> Bool(std::string key);

    bool IsTrigger = false;
    std::string AnimationTriggerKey;
    std::string AnimationBoolKey;
};

// The base of the components, on the same node as a view, that say more about how it is used.
class InteractableObjectViewParam : public Component {
public:
    virtual void OnInteraction(bool /*isActive*/) {}

protected:
    Handle<InteractableObjectView> OwnView() const;
};

class InteractableObjectQueueView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    // From the front; the node's children unless the template lists others.
    List<Handle<Node>> QueuePlaces;
};

// Spots between whose clusters a guest wanders during one visit.
class InteractableObjectViewGroup : public Component {
public:
    struct Cluster {
        List<Handle<InteractableObjectView>> Views;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    // Seconds.
    float DelayBetweenInteracton = 6;
    List<Cluster> Clusters;
};

class InteractableObjectView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    void SetOrigin(Shared<InteractableObjectViewOrigin> origin);
    void UnsubscribeFromOrigin();
    const Shared<InteractableObjectViewOrigin>& GetViewOrigin() const { return _viewOrigin; }

    template <class T> Handle<T> GetParam() const {
        return Params.FirstOrDefault([](const auto& param) { return !!param.template As<T>(); })
            .template As<T>();
    }
    void TriggerCustomInteractionDelayed(float delay);

    // The name of a place in the balance data; the node's name unless the template gives another.
    std::string Id;
    // The building above the view unless the template names another.
    Handle<BuildingView> OriginBuildingView;
    Handle<InteractableObjectQueueView> Queue;
    Handle<InteractableObjectViewGroup> Group;
    bool TeleportToRootOnInteract = true;
    bool PlayTeleportFx = false;
    bool UseRootRotation = true;
    List<Handle<InteractableObjectViewParam>> Params;
    // Shown while the spot is in use, not while it is merely reserved.
    List<Handle<Node>> OccupiedStateObjects;
    Handle<Node> ExitPosition;
    BoundCalls OnInteractionStart;
    BoundCalls OnInteractionEnd;
    // What the character holds, sets and carries while using the spot.
    std::string InteractAnimationBoolParam;
    StringIntDictionary InteractAnimationBlendParams;
    std::string InteractPropId;

    Signal<bool> OccupiedStateChanged;
    Signal<> CustomInteractionTrigger;
    EventVariable<Shared<CustomInteractableAnimationData>> CustomAnimationKey;

private:
    void OnOccupiedChanged(bool isOccupied) const { OccupiedStateChanged(isOccupied); }
    void OnInteractedChanged(bool isInteracted) const;

    Shared<InteractableObjectViewOrigin> _viewOrigin;
};

} // namespace Source
