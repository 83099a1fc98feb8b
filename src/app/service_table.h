#pragma once

#include "core/services/service_locator.h"

namespace Source {

// Every service of the game, in the order in which they are called.
ServiceTable MakeServiceTable();

} // namespace Source
