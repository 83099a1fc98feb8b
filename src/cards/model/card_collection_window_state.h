// The view in which a card widget is shown.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(CardCollectionWindowState, Default = 0, Ordering = 1, Supervisor = 2);

} // namespace Source
