// Chooses what an arriving guest looks like, so that guests in a row differ.
#pragma once

#include "characters/model/guest_character_skin_type.h"
#include "core/services/service.h"
#include "world/model/interactable_types.h"

namespace Source {

class GuestCharacterView;

class GuestViewSpawnService : public Service {
public:
    void Init() override;

    Handle<GuestCharacterView> SpawnGuestView(Vec3 spawnPos, InteractableObjectActorType actorType);
    bool IsSkinAvailableOnLocation(GuestCharacterSkinType type) const;

private:
    void AddUnlockedVisitorSkins();
    // `None` when no skin qualifies.
    GuestCharacterSkinType PickSkin() const;
    void RememberUse(GuestCharacterSkinType skin);

    int _varietyPoolLength = 4;
    // The skins used last, oldest first.
    List<GuestCharacterSkinType> _varietyPool;
    List<GuestCharacterSkinType> _skinVarieties;
};

} // namespace Source
