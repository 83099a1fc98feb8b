/*
 * Lists a guest's states; `PairClusterAI` puts its follower in `Following`.
 */
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(GuestCharacterState, Idle, Waiting, Traveling, Interacting, InQueue, Sleeping,
            Following);

} // namespace Source
