/*
 * Sends the frame's scaled step and running time to OnTick's listeners.
 */
#include "core/services/service_ticker.h"

#include "engine/base/clock.h"

namespace Source {

void ServiceTicker::Update() { OnTick(Clock::DeltaTime(), Clock::Time()); }

} // namespace Source
