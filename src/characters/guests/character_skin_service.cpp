/*
 * On a guest's check-in, the room's team and the sex of the guest's current skin select a robe
 * prefab from the settings. It is spawned at the view's position and handed to the guest together
 * with the team. `Init` has to run first, as it makes the subscription.
 */
#include "characters/guests/character_skin_service.h"

#include "characters/guests/guest_character.h"
#include "characters/model/character_events.h"
#include "characters/views/guest_character_view.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "world/buildings/room_building.h"

namespace Source {

void CharacterSkinService::Init() { Subscribe(&CharacterSkinService::OnCheckin); }

void CharacterSkinService::OnCheckin(const EventGuestCharacterCheckin& e) {
    const TeamType team = e.HomeRoom->GetTeamType();
    if (team == TeamType::None) return;

    const GuestCharacterView& view = *e.Character->CurrentView();
    const bool isMale = EnumUtils::IsMaleSkin(view.SkinType());
    const auto* robe = Get::Settings().Prefabs->Visual.GuestCharacterSkinsWizardry.Find(
        [&](const WizardrySkinPrefabsPair& entry) {
            return entry.TeamType == team && EnumUtils::IsMaleSkin(entry.Type) == isMale;
        });
    // Without a matching prefab the guest keeps their former team type and look, and an error is
    // logged.
    if (!robe || !robe->Prefab) {
        return Log::Error(
            Format("Skin prefab for {0} and {1} was not found!", team, view.SkinType()));
    }
    e.Character->SetRoomTeamType(team, ObjectPoolExtensions::SpawnFrom<GuestCharacterSkin>(
                                           robe->Prefab, view.GetNode().Position()));
}

} // namespace Source
