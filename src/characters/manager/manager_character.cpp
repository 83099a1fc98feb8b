/*
 * Starts the manager's stroll as soon as the character is constructed and rolls a new mood at each
 * arrival. The mood goes to the view origin as `IsAngry`.
 */
#include "characters/manager/manager_character.h"

#include "engine/base/random.h"
#include "presentation/locations/location_view.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

constexpr float ManagerPauseSeconds = 3.5f;
constexpr float AngerChance = 0.3f;

} // namespace

ManagerCharacter::ManagerCharacter(int id, Vec3 startPos)
    : BaseCharacter(id, startPos), _ai(Make<ManagerCharacterAI>(*this)) {
    _ai->Start();
}

void ManagerCharacter::ToggleAngry(bool active) {
    Guarded([&] { ViewOrigin->IsAngry.SetValue(active); });
}

ManagerCharacterAI::ManagerCharacterAI(ManagerCharacter& character)
    : CharacterAIModule(character), _stroll(character.Movement, ManagerPauseSeconds) {
    _stroll.OnArrived.Add(this, &ManagerCharacterAI::RollMood);
    character.OnNextDestroy.Add(&_stroll, &Stroll::Stop);
}

void ManagerCharacterAI::Start() {
    // Without a current location the manager just stands still.
    if (const auto& location = Get::Service<LocationLoadService>()->CurrentLocationView())
        _stroll.Start(location->ManagerCharacterPoints);
}

// A roll of 0.2 makes him angry and one of 0.8 calms him, so a mood lasts at least until the next
// arrival.
void ManagerCharacterAI::RollMood() { Character->ToggleAngry(Random::Value() <= AngerChance); }

} // namespace Source
