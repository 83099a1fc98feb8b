// Facts about the player that the backend keeps for its own analysis.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class ApiUserAttributesService : public Service {
public:
    // Dropped while nobody is logged in.
    void UpdateUserPropertiesAsync(const Map<std::string, std::string>& attributes);
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiUserAttributesService;
} // namespace Source
