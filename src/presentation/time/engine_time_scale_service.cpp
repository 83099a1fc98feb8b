/*
 * Keeps the pause sources in a set, so a source that pauses twice has to resume only once.
 */
#include "presentation/time/engine_time_scale_service.h"

#include "engine/base/clock.h"

namespace Source {

void EngineTimeScaleService::TogglePause(bool pause, const void* source) {
    if (pause) {
        if (_pauseSources.Add(source)) Clock::SetTimeScale(0);
        return;
    }
    _pauseSources.Remove(source);
    if (_pauseSources.IsEmpty()) Clock::SetTimeScale(1);
}

} // namespace Source
