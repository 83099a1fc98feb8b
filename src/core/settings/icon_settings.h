// The icons of the screens, by id or by enumeration value: `IconOf(icons.CurrencyIcons, type)`.
#pragma once

#include "cards/model/card_type.h"
#include "characters/model/guest_character_skin_type.h"
#include "core/collections/serializable_dictionary.h"
#include "core/settings/pair_list.h"
#include "presentation/model/location_info.h"
#include "state/model/currency_type.h"
#include "state/model/token_type.h"

namespace Source {

template <class Key> struct TypeIconPair {
    Key Type{};
    Sprite Icon;

    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, Icon); }
};

using PetTypeIconPair = TypeIconPair<CardType>;
using CardTypeGroupIconPair = TypeIconPair<CardTypeGroup>;
// By the number of a rarity.
using InventoryItemRarityBackgroundPair = TypeIconPair<int>;
using PetChestIconsPair = TypeIconPair<RarityType>;
using CurrencyIconsPair = TypeIconPair<CurrencyType>;
using TokenIconsPair = TypeIconPair<TokenType>;
using SoftCurrencyInHIconsPair = TypeIconPair<int>;
using GuestSkinIconPair = TypeIconPair<GuestCharacterSkinType>;
// By store id. A bundle whose icon is empty has no button on the HUD.
using BundleHudButtonIconsPair = TypeIconPair<std::string>;

struct ResourceInHIconsPair {
    Source::ResourceType ResourceType{};
    Sprite Icon;

    void Describe(Fields& fields);
};

struct SpecialCardsIcons {
    std::string Id;
    Sprite CardIcon;
    Sprite PreviewIcon;

    void Describe(Fields& fields);
};

using PetTypeIconsList = List<PetTypeIconPair>;
using CardTypeGroupIconsList = List<CardTypeGroupIconPair>;
using InventoryItemRarityBackgroundList = List<InventoryItemRarityBackgroundPair>;
using CurrencyIconsList = List<CurrencyIconsPair>;
using TokenIconsList = List<TokenIconsPair>;
using PetChestIconsList = List<PetChestIconsPair>;
using ResourceInHIconsList = List<ResourceInHIconsPair>;
using GuestTypeIconsList = List<GuestSkinIconPair>;
using EventIconList = IdIconsList;
using ResourcesTypeSpriteDictionary = SerializableDictionary<ResourceType, Sprite>;
using ServiceTypeIconsDictionary = SerializableDictionary<BuildingServiceType, Sprite>;

struct BundleHudButtonIconsList : PairList<BundleHudButtonIconsPair> {
    // The first pair's icon for a bundle that is not listed.
    Sprite GetBundleButtonIcon(const std::string& storeId) const;
};

// Each is empty when no pair has the key.
Sprite IconOf(const IdIconsList& icons, const std::string& id);
Sprite IconOf(const ResourceInHIconsList& icons, ResourceType type);
template <class Key>
Sprite IconOf(const List<TypeIconPair<Key>>& icons, const std::type_identity_t<Key>& type) {
    return ValueOf(icons, &TypeIconPair<Key>::Type, type, &TypeIconPair<Key>::Icon);
}

class IconSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    // The loaded location's own icon for that staff goes before the common one.
    Sprite GetServiceTypeIcon(BuildingServiceType type) const;

    Sprite RandomGuestReward;
    IdIconsList ShopIcons;
    // Of every card, not only the pets.
    PetTypeIconsList PetIcons;
    CardTypeGroupIconsList CardTypeGroupIcons;
    // By mentor name.
    IdIconsList QuestBookGuestIcons;
    IdIconsList QuestBookLocationIcons;
    InventoryItemRarityBackgroundList RewardRarityBackgrounds;
    CurrencyIconsList CurrencyIcons;
    TokenIconsList TokenIcons;
    PetChestIconsList PetChestIcons;
    // For rewards that are measured in hours of income or of production.
    Sprite SoftCurrencyInHIcon;
    ResourceInHIconsList ResourceInHIcons;
    Source::BundleHudButtonIconsList BundleHudButtonIconsList;
    IdIconsList CollectiblesIcons;
    GuestTypeIconsList GuestIcons;
    List<SpecialCardsIcons> SpecialCardsIconsList;
    ResourcesTypeSpriteDictionary ResourcesTypeIcons;
    ServiceTypeIconsDictionary EmployeeIcons;
    EventIconList EventIcons;
};

} // namespace Source
