#pragma once

#include "core/prelude.h"

namespace Source {

// The argument of the locations window: where its list starts.
ENGINE_ENUM(OpenType, Default, LastOpen);

} // namespace Source
