// Keeps the number of free parking spaces current for the views.
#pragma once

#include "core/services/service.h"

namespace Source {

class ParkingPlacesCalculationService : public Service {
public:
    void Init() override;
    void Recalculate();
};

} // namespace Source
