// The operating system's clocks.
#pragma once

#include "engine/base/clock.h"

namespace Host {

using namespace Engine;

class SystemClock final : public IHostClock {
public:
    DateTime UtcNow() const override;
    TimeSpan LocalOffsetAt(DateTime utc) const override;
    TimeSpan Uptime() const override;
};

} // namespace Host
