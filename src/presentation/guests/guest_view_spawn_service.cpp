/*
 * Builds a guest from two pooled parts, a body chosen by sex and skin tone and a skin model put on
 * it. The skin is drawn at random from `_skinVarieties`, leaving out the recently used ones in
 * `_varietyPool` and those locked at the current location. A location can bypass all this with its
 * own views for a type of actor. Init has to run before the first spawn, because it fills the list
 * of skins.
 */
#include "presentation/guests/guest_view_spawn_service.h"

#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "characters/views/guest_character_view.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "core/utilities/misc_extensions.h"
#include "core/utilities/random_util.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "world/locations/location_load_service.h"

namespace Source {

namespace {

const VisualPrefabs& SkinSettings() { return Get::Settings().Prefabs->Visual; }

Handle<Node> SkinModelOf(GuestCharacterSkinType skin) {
    const auto& models = EnumUtils::IsRegularSkin(skin)
                             ? SkinSettings().GuestCharacterSkinsRegular
                             : SkinSettings().GuestCharacterSkinsUnlockable;
    return ValueOf(models, &GuestSkinPrefabsPair::Type, skin, &GuestSkinPrefabsPair::Prefab);
}

Handle<Node> BaseModelOf(bool isMale, SkinToneType tone) {
    const GameplayPrefabs& models = Get::Settings().Prefabs->Gameplay;
    return ValueOf(isMale ? models.GuestCharacterMale : models.GuestCharacterFemale,
                   &GuestCharacterPair::Type, tone, &GuestCharacterPair::View);
}

} // namespace

void GuestViewSpawnService::Init() {
    _skinVarieties = SkinSettings().GuestCharacterSkinsRegular.Select(
        [](const GuestSkinPrefabsPair& pair) { return pair.Type; });
    // The history holds at least one skin if the configured length is zero or negative, and
    // otherwise no more than there are regular skins. Skins unlocked later do not lengthen it.
    _varietyPoolLength =
        _varietyPoolLength <= 0 ? 1 : std::min(_varietyPoolLength, _skinVarieties.Count());
    Subscribe<EventPetBonusUpdated>(&GuestViewSpawnService::AddUnlockedVisitorSkins);
}

void GuestViewSpawnService::AddUnlockedVisitorSkins() {
    // The event can come repeatedly, so only skins that are not yet listed are added.
    MiscExtensions::AddRangeUnique(_skinVarieties,
                                   Get::Service<CardService>()->GetUnlockedVisitorSkins());
}

Handle<GuestCharacterView>
GuestViewSpawnService::SpawnGuestView(Vec3 spawnPos, InteractableObjectActorType actorType) {
    using ObjectPoolExtensions::SpawnFrom;
    const auto& location = Get::Service<LocationLoadService>()->CurrentLocationInfo();
    // A custom view comes complete: it gets no separate skin and leaves the history as it is.
    if (const auto* custom = location->GuestSettings.CustomGuestCharacterView.Find(actorType))
        return SpawnFrom<GuestCharacterView>(RandomUtil::GetRandom(custom->Views), spawnPos);

    const GuestCharacterSkinType skin = PickSkin();
    bool isMale = EnumUtils::IsMaleSkin(skin);
    Handle<Node> skinModel = SkinModelOf(skin);
    if (!skinModel) {
        Log::Error(Format("Skin prefab for {0} was not found!", skin));
        // Only the model and the sex fall back to the first regular skin. The tone, the history
        // and the type given to the view still come from the skin that was picked.
        skinModel = SkinSettings().GuestCharacterSkinsRegular.First().Prefab;
        isMale = true;
    }
    const Handle<Node> baseModel = BaseModelOf(isMale, EnumUtils::GetSkinTone(skin));
    RememberUse(skin);

    const auto view = SpawnFrom<GuestCharacterView>(baseModel, spawnPos);
    view->SetSkin(SpawnFrom<GuestCharacterSkin>(skinModel, spawnPos));
    view->SetSkinType(skin);
    return view;
}

bool GuestViewSpawnService::IsSkinAvailableOnLocation(GuestCharacterSkinType type) const {
    using Lock = GuestSkinLockedLocationsMap;
    // The settings list the locations where a skin is locked, hence the negation.
    return !ValueOf(SkinSettings().GuestSkinLockedLocationMaps, &Lock::Type, type,
                    &Lock::LockedLocations)
                .Contains(Get::ViewVars().CurrentLocationId.Value());
}

GuestCharacterSkinType GuestViewSpawnService::PickSkin() const {
    return MiscExtensions::GetRandom(_skinVarieties, [this](GuestCharacterSkinType skin) {
        return !_varietyPool.Contains(skin) && IsSkinAvailableOnLocation(skin);
    });
}

void GuestViewSpawnService::RememberUse(GuestCharacterSkinType skin) {
    _varietyPool.Add(skin);
    // One skin goes for each one added beyond the length: with a length of 4, the fifth guest's
    // skin pushes out the first.
    if (_varietyPool.Count() > _varietyPoolLength) _varietyPool.RemoveAt(0);
}

} // namespace Source
