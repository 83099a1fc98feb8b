// The argument of the window that presents a won guest skin.
#pragma once

#include "characters/model/guest_character_skin_type.h"
#include "engine/data/media.h"

namespace Source {

struct GuestSkinsRewardWindowArgs {
    GuestCharacterSkinType SkinType{};
    bool IsNewSkin = false;
    // Gems paid for a skin the player had already; 0 for none.
    int GemsCompensationAmount = 0;
    Sprite Icon;
};

} // namespace Source
