// The tags that currency changes carry for analytics.
#pragma once

#include "state/model/currency_type.h"

namespace Source::ResourceMechanicsNaming {

// Gives the tags one spelling for senders and receivers to share. They are plain C strings, so
// compare them by content, for instance through std::string, because `==` on two pointers compares
// addresses.
inline constexpr const char* Type_Default = "Default";
inline constexpr const char* Type_Building = "Building";
inline constexpr const char* Type_Landmark = "Landmark";
inline constexpr const char* Type_PetChest = "PetChest";
inline constexpr const char* Type_Upgrade = "Upgrade";
inline constexpr const char* Type_Income = "Income";
// Receivers know this one with its prefix.
inline constexpr const char* Type_ExtraCoins = "Type_ExtraCoins";
inline constexpr const char* Type_PassiveSpending = "PassiveSpending";
inline constexpr const char* Type_MechanicPurchase = "MechanicPurchase";
inline constexpr const char* Type_MechanicUse = "MechanicUse";
inline constexpr const char* Type_Marketing = "Marketing";
inline constexpr const char* Type_Quest = "Quest";
inline constexpr const char* Type_NotEnoughCoinsPopup = "NotEnoughCoinsPopup";
inline constexpr const char* Type_MergeShopChest = "MergeShopChest";
inline constexpr const char* Type_MergeShopItem = "MergeShopItem";

// The tag is the enumerator's own name, such as "Soft" for CurrencyType::Soft, so renaming an
// enumerator also changes what receivers see.
inline std::string GetCurrencyName(CurrencyType currency) { return NameOf(currency); }

} // namespace Source::ResourceMechanicsNaming
