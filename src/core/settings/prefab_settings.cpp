/*
 * Describes the stored fields of the templates, from single pairs up to the two groups of
 * PrefabSettings, and finds the widget of a resource. Each record describes its own members, and
 * the groups pass on lists of such records.
 */
#include "core/settings/prefab_settings.h"

#include "core/effects/simple_vfx.h"
#include "engine/data/codec.h"

namespace Source {

void GuestSkinPrefabsPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, Prefab); }

// The base describes Type and Prefab, and only the team is added here. Describe is not virtual in
// these pairs, so a call through a GuestSkinPrefabsPair reference would leave TeamType out.
void WizardrySkinPrefabsPair::Describe(Fields& fields) {
    GuestSkinPrefabsPair::Describe(fields);
    fields("TeamType", TeamType);
}

void GuestSkinLockedLocationsMap::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Type, LockedLocations);
}

void RichGuyLocationTransport::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationId, RichGuyTransport);
}

// The header only declares SimpleVFX, so its full definition is included above, before the FX_
// templates are described.
void VisualPrefabs::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, EpicServiceInteractableVFX, EpicSpenderVFX, BuildingSelectSign,
                    NeedEmployeeSign, EmployeesAwaySign, UnconstructedBuildingSign,
                    GuestCharacterSkinsRegular, GuestCharacterSkinsUnlockable,
                    GuestCharacterSkinsWizardry, GuestSkinLockedLocationMaps,
                    FX_GuestInteractTeleport, FX_CharacterIncome, FX_BuildingUpgrade,
                    FX_BuildingCreation, FX_HireEmployee, FX_RoomCleaned, FX_RobeWeared,
                    DefaultRichGuyTransport, RichGuyTransportOnLocations);
}

void GuestCharacterPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, View); }

// The template sits under a name of its own, so an entry of EmployeeCharacterViews is stored as a
// record and not as a bare template.
void ServiceBuildingEmployeePrefabs::Describe(Fields& fields) {
    fields("DefaultPrefab", DefaultPrefab);
}

void PetPrefabsPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, PetType, Prefab); }

void PaidOfferCharacterPrefabsPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Type, Prefab);
}

void ResorceInHWidgetPrefabsPair::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ResourceType, Prefab);
}

void GameplayPrefabs::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, GuestCharacterMale, GuestCharacterFemale, EmployeeCharacterViews,
                    RichGuyCharacterView, ManagerCharacterView, PetCharacterViews,
                    PaidOfferCharacterViews, ExtraCoinsChestView, ExtraCoinsChestViewInterior,
                    InventoryDraggableItem, InventoryDraggableItemInHour, RoomChestView,
                    SCInHWidgetPrefab, ResourceInHWidgetPrefabs, MergeExternalSpawner,
                    MergeInventoryDraggableItem);
}

void PrefabSettings::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Visual, Gameplay); }

// For a resource that is not listed, FindIndex gives a negative index, which ValueOrFirst raises
// to 0, the first pair. The handle is empty if the list is empty or the chosen template is.
Handle<Node>
ResourceInHWidgetPrefabsList::GetResorceInHWidgetPrefab(ResourceType resourceType) const {
    return ValueOrFirst(*this, &value_type::ResourceType, resourceType, &value_type::Prefab);
}

} // namespace Source
