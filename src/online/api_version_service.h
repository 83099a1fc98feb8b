// Learns from the backend whether this build is current.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class ApiVersionService : public Service {
public:
    // The boot waits for this. It ends at once while the backend is off.
    Routine CheckVersion();
};

} // namespace BackendApi

namespace Source {
using BackendApi::ApiVersionService;
} // namespace Source
