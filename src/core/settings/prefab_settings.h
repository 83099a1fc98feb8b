// The templates of characters, signs, effects and widgets, each built when first used. One whose
// class belongs to another subject is held by its root node, on which its user finds the component.
#pragma once

#include "cards/model/card_type.h"
#include "characters/model/guest_character_skin_type.h"
#include "core/collections/serializable_dictionary.h"
#include "core/pools/scene_pool_object.h"
#include "core/settings/pair_list.h"
#include "engine/assets/lazy_template.h"
#include "state/model/currency_type.h"
#include "state/model/manager_offer_type.h"
#include "world/model/building_types.h"

namespace Source {

// Declared only, so code that uses the members of an effect has to include
// core/effects/simple_vfx.h itself.
class SimpleVFX;

struct GuestSkinPrefabsPair {
    // The braces give a new pair the enumerator whose value is zero instead of an undefined one.
    GuestCharacterSkinType Type{};
    LazyTemplate<Node> Prefab;

    void Describe(Fields& fields);
};

// Two of these pairs may share a Type and differ in TeamType, so a search by Type alone finds only
// the first of them.
struct WizardrySkinPrefabsPair : GuestSkinPrefabsPair {
    // The member has the name of its type, so the type needs the Source prefix here. The same
    // holds for ResourceType below.
    Source::TeamType TeamType{};

    // Hides the base's version and does not override it.
    void Describe(Fields& fields);
};

// Lists exclusions, so an empty list bars the skin from no location.
struct GuestSkinLockedLocationsMap {
    GuestCharacterSkinType Type{};
    // The ids of the locations in which the skin is not used.
    List<std::string> LockedLocations;

    void Describe(Fields& fields);
};

struct RichGuyLocationTransport {
    std::string LocationId;
    LazyTemplate<Node> RichGuyTransport;

    void Describe(Fields& fields);
};

// The skins are split over three lists. A search through one of them says nothing about the other
// two.
struct VisualPrefabs {
    LazyTemplate<Node> EpicServiceInteractableVFX;
    LazyTemplate<Node> EpicSpenderVFX;

    // Held by its component, unlike the other signs, so its user need not look for that on a node.
    LazyTemplate<SimpleScenePoolObject> BuildingSelectSign;
    LazyTemplate<Node> NeedEmployeeSign;
    LazyTemplate<Node> EmployeesAwaySign;
    LazyTemplate<Node> UnconstructedBuildingSign;

    List<GuestSkinPrefabsPair> GuestCharacterSkinsRegular;
    List<GuestSkinPrefabsPair> GuestCharacterSkinsUnlockable;
    List<WizardrySkinPrefabsPair> GuestCharacterSkinsWizardry;
    List<GuestSkinLockedLocationsMap> GuestSkinLockedLocationMaps;

    LazyTemplate<SimpleVFX> FX_GuestInteractTeleport;
    LazyTemplate<SimpleVFX> FX_CharacterIncome;
    LazyTemplate<SimpleVFX> FX_BuildingUpgrade;
    LazyTemplate<SimpleVFX> FX_BuildingCreation;
    LazyTemplate<SimpleVFX> FX_HireEmployee;
    LazyTemplate<SimpleVFX> FX_RoomCleaned;
    LazyTemplate<SimpleVFX> FX_RobeWeared;

    // The list below is a plain one without a lookup of its own, so the code that searches it
    // decides when to use this default.
    LazyTemplate<Node> DefaultRichGuyTransport;
    List<RichGuyLocationTransport> RichGuyTransportOnLocations;

    void Describe(Fields& fields);
};

// Type is a skin tone here, not a character skin as in GuestSkinPrefabsPair.
struct GuestCharacterPair {
    SkinToneType Type{};
    LazyTemplate<Node> View;

    void Describe(Fields& fields);
};

struct ServiceBuildingEmployeePrefabs {
    LazyTemplate<Node> DefaultPrefab;

    void Describe(Fields& fields);
};

struct PetPrefabsPair {
    CardType PetType{};
    LazyTemplate<Node> Prefab;

    void Describe(Fields& fields);
};

struct PaidOfferCharacterPrefabsPair {
    ManagerOfferType Type{};
    LazyTemplate<Node> Prefab;

    void Describe(Fields& fields);
};

// The spelling "Resorce" is part of the name, here and in GetResorceInHWidgetPrefab, so a search
// for "Resource" misses both.
struct ResorceInHWidgetPrefabsPair {
    Source::ResourceType ResourceType{};
    LazyTemplate<Node> Prefab;

    void Describe(Fields& fields);
};

using GuestCharacterSkinToneList = List<GuestCharacterPair>;
using EmployeePrefabsDictionary =
    SerializableDictionary<BuildingServiceType, ServiceBuildingEmployeePrefabs>;
using IntEmployeeCharacterDictionary = SerializableDictionary<int, LazyTemplate<Node>>;
using LocationManagersDictionary = SerializableDictionary<std::string, LazyTemplate<Node>>;

// PairList makes the codec treat this as a plain list of pairs, so a data member added here would
// not be stored. Put the pair that suits unknown resources first.
struct ResourceInHWidgetPrefabsList : PairList<ResorceInHWidgetPrefabsPair> {
    // The first pair's template for a resource that is not listed.
    Handle<Node> GetResorceInHWidgetPrefab(ResourceType resourceType) const;
};

struct GameplayPrefabs {
    GuestCharacterSkinToneList GuestCharacterMale;
    GuestCharacterSkinToneList GuestCharacterFemale;
    // Keyed by service type, with one record for each type.
    EmployeePrefabsDictionary EmployeeCharacterViews;
    LazyTemplate<Node> RichGuyCharacterView;
    LazyTemplate<Node> ManagerCharacterView;
    // A plain list: ValueOf gives an empty template for a pet that is not listed, and no first
    // pair stands in.
    List<PetPrefabsPair> PetCharacterViews;
    List<PaidOfferCharacterPrefabsPair> PaidOfferCharacterViews;

    LazyTemplate<Node> ExtraCoinsChestView;
    LazyTemplate<Node> ExtraCoinsChestViewInterior;
    LazyTemplate<Node> InventoryDraggableItem;
    LazyTemplate<Node> InventoryDraggableItemInHour;
    LazyTemplate<Node> RoomChestView;
    LazyTemplate<Node> SCInHWidgetPrefab;
    ResourceInHWidgetPrefabsList ResourceInHWidgetPrefabs;
    LazyTemplate<Node> MergeExternalSpawner;
    LazyTemplate<Node> MergeInventoryDraggableItem;

    void Describe(Fields& fields);
};

// Both groups are held by value, so a reference to one of their templates must not outlive the
// asset.
class PrefabSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    VisualPrefabs Visual;
    GameplayPrefabs Gameplay;
};

} // namespace Source
