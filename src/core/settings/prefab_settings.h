// The templates of characters, signs, effects and widgets. One whose class belongs to another
// subject is held by its root node, on which its user finds the component.
#pragma once

#include "cards/model/card_type.h"
#include "characters/model/guest_character_skin_type.h"
#include "core/collections/serializable_dictionary.h"
#include "core/pools/scene_pool_object.h"
#include "core/settings/pair_list.h"
#include "state/model/currency_type.h"
#include "state/model/manager_offer_type.h"
#include "world/model/building_types.h"

namespace Source {

class SimpleVFX;

struct GuestSkinPrefabsPair {
    GuestCharacterSkinType Type{};
    Handle<Node> Prefab;

    void Describe(Fields& fields);
};

struct WizardrySkinPrefabsPair : GuestSkinPrefabsPair {
    Source::TeamType TeamType{};

    void Describe(Fields& fields);
};

struct GuestSkinLockedLocationsMap {
    GuestCharacterSkinType Type{};
    // The ids of the locations in which the skin is not used.
    List<std::string> LockedLocations;

    void Describe(Fields& fields);
};

struct RichGuyLocationTransport {
    std::string LocationId;
    Handle<Node> RichGuyTransport;

    void Describe(Fields& fields);
};

struct VisualPrefabs {
    Handle<Node> EpicServiceInteractableVFX;
    Handle<Node> EpicSpenderVFX;

    Handle<SimpleScenePoolObject> BuildingSelectSign;
    Handle<Node> NeedEmployeeSign;
    Handle<Node> EmployeesAwaySign;
    Handle<Node> UnconstructedBuildingSign;

    List<GuestSkinPrefabsPair> GuestCharacterSkinsRegular;
    List<GuestSkinPrefabsPair> GuestCharacterSkinsUnlockable;
    List<WizardrySkinPrefabsPair> GuestCharacterSkinsWizardry;
    List<GuestSkinLockedLocationsMap> GuestSkinLockedLocationMaps;

    Handle<SimpleVFX> FX_GuestInteractTeleport;
    Handle<SimpleVFX> FX_CharacterIncome;
    Handle<SimpleVFX> FX_BuildingUpgrade;
    Handle<SimpleVFX> FX_BuildingCreation;
    Handle<SimpleVFX> FX_HireEmployee;
    Handle<SimpleVFX> FX_RoomCleaned;
    Handle<SimpleVFX> FX_RobeWeared;

    Handle<Node> DefaultRichGuyTransport;
    List<RichGuyLocationTransport> RichGuyTransportOnLocations;

    void Describe(Fields& fields);
};

struct GuestCharacterPair {
    SkinToneType Type{};
    Handle<Node> View;

    void Describe(Fields& fields);
};

struct ServiceBuildingEmployeePrefabs {
    Handle<Node> DefaultPrefab;

    void Describe(Fields& fields);
};

struct PetPrefabsPair {
    CardType PetType{};
    Handle<Node> Prefab;

    void Describe(Fields& fields);
};

struct PaidOfferCharacterPrefabsPair {
    ManagerOfferType Type{};
    Handle<Node> Prefab;

    void Describe(Fields& fields);
};

struct ResorceInHWidgetPrefabsPair {
    Source::ResourceType ResourceType{};
    Handle<Node> Prefab;

    void Describe(Fields& fields);
};

using GuestCharacterSkinToneList = List<GuestCharacterPair>;
using EmployeePrefabsDictionary =
    SerializableDictionary<BuildingServiceType, ServiceBuildingEmployeePrefabs>;
using IntEmployeeCharacterDictionary = SerializableDictionary<int, Handle<Node>>;
using LocationManagersDictionary = SerializableDictionary<std::string, Handle<Node>>;

struct ResourceInHWidgetPrefabsList : PairList<ResorceInHWidgetPrefabsPair> {
    // The first pair's template for a resource that is not listed.
    Handle<Node> GetResorceInHWidgetPrefab(ResourceType resourceType) const;
};

struct GameplayPrefabs {
    GuestCharacterSkinToneList GuestCharacterMale;
    GuestCharacterSkinToneList GuestCharacterFemale;
    EmployeePrefabsDictionary EmployeeCharacterViews;
    Handle<Node> RichGuyCharacterView;
    Handle<Node> ManagerCharacterView;
    List<PetPrefabsPair> PetCharacterViews;
    List<PaidOfferCharacterPrefabsPair> PaidOfferCharacterViews;

    Handle<Node> ExtraCoinsChestView;
    Handle<Node> ExtraCoinsChestViewInterior;
    Handle<Node> InventoryDraggableItem;
    Handle<Node> InventoryDraggableItemInHour;
    Handle<Node> RoomChestView;
    Handle<Node> SCInHWidgetPrefab;
    ResourceInHWidgetPrefabsList ResourceInHWidgetPrefabs;
    Handle<Node> MergeExternalSpawner;
    Handle<Node> MergeInventoryDraggableItem;

    void Describe(Fields& fields);
};

class PrefabSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    VisualPrefabs Visual;
    GameplayPrefabs Gameplay;
};

} // namespace Source
