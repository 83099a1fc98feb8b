/*
 * Lists a pet's states, the guest's without `InQueue`, `Sleeping` and `Following`.
 */
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(PetCharacterState, Idle, Waiting, Traveling, Interacting);

} // namespace Source
