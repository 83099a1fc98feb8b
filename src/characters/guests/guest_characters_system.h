// Creates guests with their views and cars, and keeps the list of those who are here.
#pragma once

#include "core/services/service.h"
#include "engine/scene/node.h"
#include "world/model/interactable_types.h"

namespace Source {

class GuestCharacter;
class GuestCharacterView;
class Transport;

class GuestCharactersSystem : public Service {
public:
    // In the order of creation.
    const List<Shared<GuestCharacter>>& GuestCharacters() const { return _guestCharacters; }
    int GetSettledGuestsCount() const;

    // A new guest does nothing until the `InitAction` of their AI.
    Shared<GuestCharacter> CreateGuest(Vec3 position, InteractableObjectActorType actorType);
    // The car is the guest's `OwnedTransport`.
    Shared<GuestCharacter> CreateMountedGuest(const std::string& transportId, Vec3 position,
                                              InteractableObjectActorType actorType);
    // With the view of that template instead of a random skin.
    Shared<GuestCharacter> CreateCustomGuest(Vec3 position, const Handle<Node>& customPrefab);
    void DestroyAllGuests();

private:
    Shared<GuestCharacter> CreateGuestBase(Vec3 position, InteractableObjectActorType actorType,
                                           const Handle<GuestCharacterView>& view);

    List<Shared<GuestCharacter>> _guestCharacters;
};

} // namespace Source
