// Keeps the cloud copy of the player's progress.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

// TODO(online): the cloud copy itself, which a pause starts unless `SaveDisabled` is set.
class ApiProgressService : public Service {
public:
    // Set while something outside the game has the screen, such as a video.
    bool SaveDisabled = false;
};

} // namespace BackendApi
