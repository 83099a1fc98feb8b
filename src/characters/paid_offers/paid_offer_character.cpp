/*
 * Walks a character among the walkable points its offer type has in the current location, with the
 * special animation off while it walks and on once it arrives. The constructor builds the AI and
 * starts it at once; from then on the stroll's two signals drive the animation.
 */
#include "characters/paid_offers/paid_offer_character.h"

#include "presentation/locations/location_view.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

constexpr float PerformanceSeconds = 4;

} // namespace

// Needs a loaded location, as the view is used unchecked; TrySpawn tests for one before it asks.
Handle<CharacterSpecialPointsContainer> PaidOfferPointsOf(ManagerOfferType type) {
    const auto& location = Get::Service<LocationLoadService>()->CurrentLocationView();
    return location->GetCharacterSpecialPoints(Format("PaidOffer_{0}", type));
}

PaidOfferCharacter::PaidOfferCharacter(int id, Vec3 startPos, ManagerOfferType offerType)
    : BaseCharacter(id, startPos), OfferType(offerType), _ai(Make<PaidOfferCharacterAI>(*this)) {
    _ai->Start();
}

void PaidOfferCharacter::ToggleSpecialAnim(bool active) {
    Guarded([&] { ViewOrigin->CanPlaySpecialAnimation.SetValue(active); });
}

PaidOfferCharacterAI::PaidOfferCharacterAI(PaidOfferCharacter& character)
    : CharacterAIModule(character), _stroll(character.Movement, PerformanceSeconds) {
    _stroll.OnSetOff.Add(this, [this] { Character->ToggleSpecialAnim(false); });
    _stroll.OnArrived.Add(this, [this] { Character->ToggleSpecialAnim(true); });
    // Ties the end of the stroll to the character's destruction; nothing else here stops it.
    character.OnNextDestroy.Add(&_stroll, &Stroll::Stop);
}

void PaidOfferCharacterAI::Start() {
    if (const auto points = PaidOfferPointsOf(Character->OfferType))
        _stroll.Start(points->WalkablePoints);
}

} // namespace Source
