// The sizes of the chests that guests leave in their rooms.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(RoomChestType, None = 0, Small = 1, Medium = 2, Large = 3);

} // namespace Source
