// Who can speak to the player. A name is also the key of the character's name, portrait and voice.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(MentorType, Default = -1, Baron, Woman, John, Morgan, Biker, King, Fisherman, Duchess,
            Elle_Beach, Duchess_Peasant, King_Chocolate, Tomatula, Elle_Mama);

} // namespace Source
