// Sets the engine's time scale to the product of two factors: one for the player's speed-up button
// and one for the tutorial.
#pragma once

#include "core/services/service.h"

namespace Source {

class GameSpeedService : public Service {
public:
    float TimeFactor() const { return _factor; }
    void SetTimeFactor(float value) { Change(_factor, value); }
    float ServiceSpeedFactor() const { return _serviceSpeedFactor; }
    void SetServiceSpeedFactor(float value) { Change(_serviceSpeedFactor, value); }

    void UpdateTimeScale() const;

private:
    void Change(float& factor, float value);

    float _factor = 1;
    float _serviceSpeedFactor = 1;
};

} // namespace Source
