// The game's connection to its backend.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class ApiService : public Service {
public:
    // While it is false, callers skip backend work or use their local replacements.
    bool IsApiEnabled() const;
};

} // namespace BackendApi
