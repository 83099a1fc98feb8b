// Everything that the picture of a character may need. The character writes it and the view
// listens; neither calls the other.
#pragma once

#include "cards/model/card_type.h"
#include "characters/model/guest_character_skin_type.h"
#include "core/observables/event_variable.h"
#include "presentation/model/view_origin.h"
#include "state/model/currency_type.h"
#include "world/model/building_types.h"

namespace Source {

class GuestCharacterView;
class InteractableObjectView;
class MapWaypoint;
class TransportView;

struct InteractableObjectPathPoint;
struct InteractableStateParamsData;

// `None` is 1, not 0, so compare with `None` and not with zero.
ENGINE_ENUM(EmployeeCharacterFlags, None = 1, DrivingCleaningTruck = 2);

// Lasting state is held in event variables, which a view can read whenever it attaches. Momentary
// things are signals, and a view that was not listening at the time misses them.
class CharacterViewOrigin : public ViewOrigin {
public:
    void Destroy() const { OnDestroy(); }
    void AnimateIncome(float amount, bool isBoosted) const { OnAnimateIncome(amount, isBoosted); }
    void AnimateResource(ResourceType type, float amount) const { OnAnimateResource(type, amount); }
    void TriggerTalkBubble(const std::string& key) const { OnTalk(key); }

    // A plain field, so a change to it notifies no one.
    int Id = 0;
    EventVariable<bool> IsMoving;
    EventVariable<EmployeeCharacterFlags> Flags;
    EventVariable<int> WorkPlaceIndex;
    EventVariable<Vec3> Position;
    // From 0 to 1; empty while no action runs.
    EventVariable<std::optional<float>> InteractionProgress;
    EventVariable<std::string> DebugText;
    EventVariable<Handle<InteractableObjectView>> CurrentInteractedObject;
    EventVariable<Shared<InteractableObjectPathPoint>> CurrentInteractablePathPoint;
    EventVariable<Handle<MapWaypoint>> CurrentStartMapWaypoint;
    EventVariable<Handle<MapWaypoint>> CurrentEndMapWaypoint;
    EventVariable<Shared<InteractableStateParamsData>> CurrentInteractableActionState;

    Signal<> OnDestroy;
    Signal<float, bool> OnAnimateIncome;
    Signal<ResourceType, float> OnAnimateResource;
    // With a text key.
    Signal<std::string> OnTalk;

protected:
    // Only the derived origins can be created.
    CharacterViewOrigin() = default;
};

class GuestCharacterViewOrigin : public CharacterViewOrigin {
public:
    void TriggerNervous(BuildingServiceType serviceType) const { OnNervous(serviceType); }
    void TriggerNoParkingPlaces() const { OnNoParkingPlaces(); }

    EventVariable<bool> IsSleeping;
    EventVariable<Handle<TransportView>> CurrentTransport;
    // Holds the other guest's view, whereas `PairClusterAI` gives the guest's field of this name a
    // character.
    EventVariable<Handle<GuestCharacterView>> TargetToGoBeside;
    // `GuestCharactersSystem` copies it from the view after the spawn. It raises no event, so a
    // later change would go unnoticed.
    GuestCharacterSkinType SkinType{};
    // The factor on what a big spender pays.
    EventVariable<float> EpicMultiplayer{1};

    Signal<BuildingServiceType> OnNervous;
    Signal<> OnNoParkingPlaces;
};

// Adds nothing to the base, but gives employees an origin type of their own.
class EmployeeCharacterViewOrigin : public CharacterViewOrigin {};

class ManagerCharacterViewOrigin : public CharacterViewOrigin {
public:
    // Written by `ManagerCharacter::ToggleAngry`.
    EventVariable<bool> IsAngry;
};

class PaidOfferCharacterViewOrigin : public CharacterViewOrigin {
public:
    EventVariable<bool> CanPlaySpecialAnimation;
};

class RichGuyCharacterViewOrigin : public CharacterViewOrigin {};

class CardCharacterViewOrigin : public CharacterViewOrigin {
public:
    // The type is qualified because the member has the same name and hides it within the class.
    Source::CardType CardType{};
};

} // namespace Source
