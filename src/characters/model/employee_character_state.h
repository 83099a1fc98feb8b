/*
 * Lists the states of an employee: at rest, under way or working.
 */
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(EmployeeCharacterState, Idle, Traveling, Working);

} // namespace Source
