#include "core/settings/prefab_settings.h"

#include "core/effects/simple_vfx.h"
#include "engine/data/codec.h"

namespace Source {

void GuestSkinPrefabsPair::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Prefab", Prefab);
}

void WizardrySkinPrefabsPair::Describe(Fields& fields) {
    GuestSkinPrefabsPair::Describe(fields);
    fields("TeamType", TeamType);
}

void GuestSkinLockedLocationsMap::Describe(Fields& fields) {
    fields("Type", Type);
    fields("LockedLocations", LockedLocations);
}

void RichGuyLocationTransport::Describe(Fields& fields) {
    fields("LocationId", LocationId);
    fields("RichGuyTransport", RichGuyTransport);
}

void VisualPrefabs::Describe(Fields& fields) {
    fields("EpicServiceInteractableVFX", EpicServiceInteractableVFX);
    fields("EpicSpenderVFX", EpicSpenderVFX);
    fields("BuildingSelectSign", BuildingSelectSign);
    fields("NeedEmployeeSign", NeedEmployeeSign);
    fields("EmployeesAwaySign", EmployeesAwaySign);
    fields("UnconstructedBuildingSign", UnconstructedBuildingSign);
    fields("GuestCharacterSkinsRegular", GuestCharacterSkinsRegular);
    fields("GuestCharacterSkinsUnlockable", GuestCharacterSkinsUnlockable);
    fields("GuestCharacterSkinsWizardry", GuestCharacterSkinsWizardry);
    fields("GuestSkinLockedLocationMaps", GuestSkinLockedLocationMaps);
    fields("FX_GuestInteractTeleport", FX_GuestInteractTeleport);
    fields("FX_CharacterIncome", FX_CharacterIncome);
    fields("FX_BuildingUpgrade", FX_BuildingUpgrade);
    fields("FX_BuildingCreation", FX_BuildingCreation);
    fields("FX_HireEmployee", FX_HireEmployee);
    fields("FX_RoomCleaned", FX_RoomCleaned);
    fields("FX_RobeWeared", FX_RobeWeared);
    fields("DefaultRichGuyTransport", DefaultRichGuyTransport);
    fields("RichGuyTransportOnLocations", RichGuyTransportOnLocations);
}

void GuestCharacterPair::Describe(Fields& fields) {
    fields("Type", Type);
    fields("View", View);
}

void ServiceBuildingEmployeePrefabs::Describe(Fields& fields) {
    fields("DefaultPrefab", DefaultPrefab);
}

void PetPrefabsPair::Describe(Fields& fields) {
    fields("PetType", PetType);
    fields("Prefab", Prefab);
}

void PaidOfferCharacterPrefabsPair::Describe(Fields& fields) {
    fields("Type", Type);
    fields("Prefab", Prefab);
}

void ResorceInHWidgetPrefabsPair::Describe(Fields& fields) {
    fields("ResourceType", ResourceType);
    fields("Prefab", Prefab);
}

void GameplayPrefabs::Describe(Fields& fields) {
    fields("GuestCharacterMale", GuestCharacterMale);
    fields("GuestCharacterFemale", GuestCharacterFemale);
    fields("EmployeeCharacterViews", EmployeeCharacterViews);
    fields("RichGuyCharacterView", RichGuyCharacterView);
    fields("ManagerCharacterView", ManagerCharacterView);
    fields("PetCharacterViews", PetCharacterViews);
    fields("PaidOfferCharacterViews", PaidOfferCharacterViews);
    fields("ExtraCoinsChestView", ExtraCoinsChestView);
    fields("ExtraCoinsChestViewInterior", ExtraCoinsChestViewInterior);
    fields("InventoryDraggableItem", InventoryDraggableItem);
    fields("InventoryDraggableItemInHour", InventoryDraggableItemInHour);
    fields("RoomChestView", RoomChestView);
    fields("SCInHWidgetPrefab", SCInHWidgetPrefab);
    fields("ResourceInHWidgetPrefabs", ResourceInHWidgetPrefabs);
    fields("MergeExternalSpawner", MergeExternalSpawner);
    fields("MergeInventoryDraggableItem", MergeInventoryDraggableItem);
}

void PrefabSettings::Describe(Fields& fields) {
    fields("Visual", Visual);
    fields("Gameplay", Gameplay);
}

Handle<Node>
ResourceInHWidgetPrefabsList::GetResorceInHWidgetPrefab(ResourceType resourceType) const {
    return ValueOrFirst(*this, &value_type::ResourceType, resourceType, &value_type::Prefab);
}

} // namespace Source
