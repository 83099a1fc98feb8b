/*
 * Creates guests in three ways that all end in `CreateGuestBase`, which spawns the character for a
 * given view, links the two and puts the guest on the one list kept here. A mounted guest is an
 * ordinary guest that is given a car afterwards, and a custom one differs in where its view comes
 * from. The guest's own destroy signal takes it off the list, so code that wants a guest gone
 * destroys the guest and leaves the list alone.
 */
#include "characters/guests/guest_characters_system.h"

#include "characters/characters_system.h"
#include "characters/guests/guest_character.h"
#include "characters/views/guest_character_view.h"
#include "core/pools/object_pool_extensions.h"
#include "presentation/guests/guest_view_spawn_service.h"
#include "presentation/vehicles/transport_view_spawn_service.h"
#include "world/vehicles/transport_system.h"

namespace Source {

int GuestCharactersSystem::GetSettledGuestsCount() const {
    return _guestCharacters.CountIf([](const auto& guest) { return !!guest->HomeRoom.Value(); });
}

Shared<GuestCharacter> GuestCharactersSystem::CreateGuest(Vec3 position,
                                                          InteractableObjectActorType actorType) {
    const auto view = Get::Service<GuestViewSpawnService>()->SpawnGuestView(position, actorType);
    return CreateGuestBase(position, actorType, view);
}

Shared<GuestCharacter>
GuestCharactersSystem::CreateMountedGuest(const std::string& transportId, Vec3 position,
                                          InteractableObjectActorType actorType) {
    const Shared<GuestCharacter> guest = CreateGuest(position, actorType);
    const auto view =
        Get::Service<TransportViewSpawnService>()->SpawnTransport(transportId, position);
    const auto car = Get::Service<TransportSystem>()->SpawnTransport(position, transportId, view);
    // Without a car the guest is still returned, on foot and with an empty `OwnedTransport`.
    guest->OwnedTransport.SetValue(car);
    if (car) guest->UseTransportInstantly(car);
    return guest;
}

Shared<GuestCharacter> GuestCharactersSystem::CreateCustomGuest(Vec3 position,
                                                                const Handle<Node>& customPrefab) {
    const auto view = ObjectPoolExtensions::SpawnFrom<GuestCharacterView>(customPrefab, position);
    return CreateGuestBase(position, InteractableObjectActorType::Guest, view);
}

Shared<GuestCharacter>
GuestCharactersSystem::CreateGuestBase(Vec3 position, InteractableObjectActorType actorType,
                                       const Handle<GuestCharacterView>& view) {
    const auto guest =
        Get::Service<CharactersSystem>()->SpawnCharacter<GuestCharacter>(position, view, actorType);
    // The view is chosen before the character exists, so the skin is read back from it. The view
    // must not be null here.
    guest->ViewOrigin->SkinType = view->SkinType();
    view->GetNode().SetName(Format("GuestCharacter (id {0})", guest->Id()));
    _guestCharacters.Add(guest);
    // The handler keeps a plain pointer, since a `Shared` held by the guest's own signal would
    // keep the guest alive.
    guest->OnNextDestroy.Add(this,
                             [this, gone = guest.Get()] { _guestCharacters.Remove(Pin(gone)); });
    return guest;
}

// Each `Destroy` shortens the list through the handler set in `CreateGuestBase`, so the loop takes
// the first guest anew instead of iterating. A guest that stayed listed would make it run forever.
void GuestCharactersSystem::DestroyAllGuests() {
    while (!_guestCharacters.IsEmpty()) _guestCharacters.First()->Destroy();
}

} // namespace Source
