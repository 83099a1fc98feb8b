#pragma once

#include "core/services/service.h"

namespace Source {

// Has a place in the service table but no work: `TransportSystem` keeps the vehicles.
class VehiclesSystem : public Service {};

} // namespace Source
