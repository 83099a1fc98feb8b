/*
 * Answers lookups between enums from fixed tables, switches and numeric ranges, and keeps no
 * state. Skins and visitor cards are matched in both directions through one table of pairs. An ad
 * offer leads to its window by a switch, and to its bonus counter by a list that the location's
 * number indexes. Input without an entry gets a fallback value instead of an error, so callers
 * must expect Random, None or a default counter.
 */
#include "core/utilities/enum_utils.h"

namespace Source::EnumUtils {

namespace {

struct VisitorCard {
    int Skin;
    int Card;
};

// The numbers are cast to and from the enums, so they must match the enumerators' values. No skin
// and no card appears twice, which makes the two lookups each other's inverse: 512 gives 55, and
// 55 gives 512. A duplicate would be hidden behind the first match.
constexpr VisitorCard VisitorCards[] = {
    {501, 41}, {502, 42},  {503, 43},  {504, 44},  {506, 45},  {507, 46},  {508, 47},
    {509, 48}, {510, 49},  {511, 50},  {512, 55},  {513, 56},  {514, 57},  {515, 85},
    {516, 90}, {517, 115}, {518, 116}, {519, 117}, {520, 118}, {521, 119}, {601, 51},
    {602, 58}, {603, 59},  {604, 60},  {605, 91},  {606, 92},  {607, 93},  {608, 114}};

// The counters of one offer, in the order of `LocationType`. Saves hold them by name, so the ones
// that are shared between offers stay shared.
List<AdsBonusType> BonusCountersOf(AdsOfferType offerType) {
    using enum AdsBonusType;
    switch (offerType) {
    case AdsOfferType::CleanRooms:
        return {Regular_CleanRooms, Regular_CleanRooms, Regular_CleanRooms, Regular_CleanRooms,
                Wizardry_CleanRooms};
    case AdsOfferType::RichGuy:
        return {Regular_RichGuy, Regular_RichGuy, Fishing_RichGuy, Regular_RichGuy,
                Wizardry_RichGuy};
    case AdsOfferType::SkipNight:
        return {Regular_SkipNight, Brewery_SkipNight, Fishing_SkipNight, Chocolate_SkipNight,
                Wizardry_SkipNight};
    // One counter serves all locations, because GetAdsBonusType falls back to the first entry.
    case AdsOfferType::Taxi: return {Regular_Taxi};
    case AdsOfferType::VipCampaign:
        return {Regular_VipCampaign, Brewery_VipCampaign, Fishing_VipCampaign,
                Chocolate_VipCampaign, Wizardry_VipCampaign};
    case AdsOfferType::TaxiEventGuest:
        return {Brewery_Taxi, Brewery_Taxi, Fishing_Taxi, Chocolate_Taxi, Wizardry_Taxi};
    case AdsOfferType::TaxiEventCart:
        // There is no fifth entry, so a location numbered 4 uses the first, Brewery_TaxiCarts.
        return {Brewery_TaxiCarts, Brewery_TaxiCarts, Brewery_TaxiCarts, Chocolate_TaxiCarts};
    case AdsOfferType::ImportResource:
        return {Brewery_ImportResource, Brewery_ImportResource, Fishing_ImportResource,
                Chocolate_ImportResource, Wizardry_CleanRooms};
    default: return {Regular_RichGuy};
    }
}

} // namespace

bool IsMaleSkin(GuestCharacterSkinType skinType) {
    const int value = static_cast<int>(skinType);
    // The bounds themselves are excluded: 1 to 99 and 501 to 599 pass, while 0, 100, 500 and 600
    // do not. Of the skins in the card table, those from 501 to 521 count as male and those from
    // 601 on do not.
    return (0 < value && value < 100) || (500 < value && value < 600);
}

bool IsRegularSkin(GuestCharacterSkinType skinType) {
    // Traveller is named apart so that it counts as regular whatever its number.
    return static_cast<int>(skinType) < 200 || skinType == GuestCharacterSkinType::Traveller;
}

SkinToneType GetSkinTone(GuestCharacterSkinType skinType) {
    const bool isAfro = skinType == GuestCharacterSkinType::Traveller ||
                        skinType == GuestCharacterSkinType::Fiddler;
    return isAfro ? SkinToneType::Afro : SkinToneType::White;
}

GuestCharacterSkinType GetSkinTypeFromCardType(CardType cardType) {
    for (const auto& [skin, card] : VisitorCards) {
        if (static_cast<CardType>(card) == cardType)
            return static_cast<GuestCharacterSkinType>(skin);
    }
    return GuestCharacterSkinType::Random;
}

CardType GetCardTypeFromSkinType(GuestCharacterSkinType skinType) {
    for (const auto& [skin, card] : VisitorCards) {
        if (static_cast<GuestCharacterSkinType>(skin) == skinType)
            return static_cast<CardType>(card);
    }
    return CardType::None;
}

PopupType GetPopupType(AdsOfferType offerType) {
    switch (offerType) {
    case AdsOfferType::CleanRooms: return PopupType::WatchAdsForCleanRoomsWindow;
    case AdsOfferType::RichGuy: return PopupType::WatchAdsForRichGuyWindow;
    case AdsOfferType::SkipNight: return PopupType::WatchAdsForSkipNightWindow;
    case AdsOfferType::Taxi:
    // Both taxi offers open the same window, though their bonus counters differ.
    case AdsOfferType::TaxiEventGuest: return PopupType::WatchAdsForSpawnGuestsWindow;
    case AdsOfferType::VipCampaign: return PopupType::VipCampaignWindow;
    case AdsOfferType::TaxiEventCart: return PopupType::WatchAdsForSpawnCartsWindow;
    case AdsOfferType::ImportResource: return PopupType::WatchAdsForImportResourceWindow;
    default: return PopupType::None;
    }
}

AdsBonusType GetAdsBonusType(AdsOfferType offerType, LocationType locationType) {
    const List<AdsBonusType> counters = BonusCountersOf(offerType);
    const int column = static_cast<int>(locationType);
    // The order of LocationType's values is part of this lookup: reordering them would pick other
    // counters. A number outside the list takes entry 0, so the lists must never be empty.
    return counters[counters.HasIndex(column) ? column : 0];
}

} // namespace Source::EnumUtils
