// Shows one character for each bought manager offer, in the locations that have points for it.
#pragma once

#include "core/services/service.h"
#include "state/model/manager_offer_type.h"

namespace Source {

class PaidOfferCharacter;

class PaidOfferCharactersSystem : public Service {
public:
    void Init() override;

    // A character that is out stays until the location unloads.
    void OnOfferActive(ManagerOfferType type, bool active);
    // None when that character is out already, or cannot appear here.
    Shared<PaidOfferCharacter> TrySpawn(ManagerOfferType type);
    void TrySpawnAll();
    void DestroyAll();
    List<Shared<PaidOfferCharacter>> SpawnedCharacters() const {
        return _typeCharacterLookup.Values();
    }

private:
    void OnActiveOffersChanged(const List<ManagerOfferType>& offers);

    // In the order of their creation.
    Map<ManagerOfferType, Shared<PaidOfferCharacter>> _typeCharacterLookup;
    Map<ManagerOfferType, bool> _characterNeedLookup;
};

} // namespace Source
