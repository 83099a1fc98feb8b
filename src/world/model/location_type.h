/*
 * Tells regular locations apart from those of the four events.
 */
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(LocationType, Regular, BreweryEvent, FishingEvent, ChocolateEvent, WizardryEvent);

} // namespace Source
