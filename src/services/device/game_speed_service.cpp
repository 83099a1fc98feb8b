/*
 * Clamps a changed factor and passes the new product to the engine at once; setting an equal value
 * does nothing.
 */
#include "services/device/game_speed_service.h"

#include "engine/base/clock.h"

namespace Source {
namespace {
// Limits each factor by itself, so two factors of 10 give a time scale of 100.
constexpr float MaxSpeedFactor = 10;
}

void GameSpeedService::UpdateTimeScale() const {
    Clock::SetTimeScale(_factor * _serviceSpeedFactor);
}

void GameSpeedService::Change(float& factor, float value) {
    if (value == factor) return;
    factor = std::clamp(value, 0.0f, MaxSpeedFactor);
    UpdateTimeScale();
}

} // namespace Source
