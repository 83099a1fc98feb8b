// Calls bound in a template that are raised with one whole number: `OnStartUse(characterId)`.
#pragma once

#include "core/prelude.h"
#include "engine/assets/bound_calls.h"

namespace Source {

using IntSceneEvent = BoundCalls;

} // namespace Source
