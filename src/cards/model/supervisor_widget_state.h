// The three sizes of a supervisor widget.
#pragma once

#include "core/prelude.h"

namespace Source {

// `Full`: the building's supervisor in the choice window; `Big`: the same in the building menu;
// `Slim`: a candidate in the choice window's list.
ENGINE_ENUM(SupervisorWidgetState, Full = 0, Big = 1, Slim = 2);

} // namespace Source
