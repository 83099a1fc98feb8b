// Sets the frame rate and how soon the screen may sleep.
#pragma once

#include "core/services/service.h"

namespace Source {

class FrameRateSettingsService : public Service {
public:
    void Init() override;
};

} // namespace Source
