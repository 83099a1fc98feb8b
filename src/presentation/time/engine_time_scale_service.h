// Freezes the game while something outside it has the screen, until the last such source is gone.
#pragma once

#include "core/services/service.h"

namespace Source {

class EngineTimeScaleService : public Service {
public:
    // Resuming sets the time scale to 1, whatever it was before.
    void TogglePause(bool pause, const void* source);

private:
    Set<const void*> _pauseSources;
};

} // namespace Source
