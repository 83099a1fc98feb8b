// Asks whether to leave the game when the back key has no window to close.
#pragma once

#include "core/services/service.h"

namespace Source {

class AppExitService : public Service {
public:
    void Update(float deltaTime, float totalTime) override;

private:
    bool _isExitRequested = false;
};

} // namespace Source
