// Brings the service buildings' staff to work and sends them home.
#pragma once

#include "core/services/service.h"

namespace Source {

class ServiceBuilding;

// TODO(characters): the employees.
class EmployeeCharactersSystem : public Service {
public:
    void TrySpawnNeededEmployeesFor(const Shared<ServiceBuilding>& /*building*/, bool) {}
};

} // namespace Source
