// The fixed mappings between skins, visitor cards, ad offers, their windows and their counters.
#pragma once

#include "cards/model/card_type.h"
#include "characters/model/guest_character_skin_type.h"
#include "features/model/ads_bonus_type.h"
#include "services/model/ads_offer_type.h"
#include "ui/model/popup_type.h"
#include "world/model/location_type.h"

namespace Source::EnumUtils {

bool IsMaleSkin(GuestCharacterSkinType skinType);
bool IsRegularSkin(GuestCharacterSkinType skinType);
SkinToneType GetSkinTone(GuestCharacterSkinType skinType);

// `Random` for a card that shows no rare visitor.
GuestCharacterSkinType GetSkinTypeFromCardType(CardType cardType);
// `None` for a skin without a card.
CardType GetCardTypeFromSkinType(GuestCharacterSkinType skinType);

// `None` for an offer without a window of its own.
PopupType GetPopupType(AdsOfferType offerType);
AdsBonusType GetAdsBonusType(AdsOfferType offerType, LocationType locationType);

} // namespace Source::EnumUtils
