// The argument of the locations window: which entry it scrolls to.
#pragma once

#include "core/prelude.h"

namespace Source {

// `LastOpen` is the last location that was bought.
ENGINE_ENUM(OpenType, Default, LastOpen);

} // namespace Source
