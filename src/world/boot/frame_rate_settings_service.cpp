/*
 * Applies fixed display settings once, at service start; vertical sync is turned off so that the
 * target frame rate sets the pace.
 */
#include "world/boot/frame_rate_settings_service.h"

#include "engine/platform/application.h"

namespace Source {

namespace {

constexpr int TargetFrameRate = 60;
constexpr int SleepTimeoutSeconds = 120;

} // namespace

void FrameRateSettingsService::Init() {
    Application& application = Outside<Application>();
    application.VSyncCount = 0;
    application.TargetFrameRate = TargetFrameRate;
    application.SleepTimeout = SleepTimeoutSeconds;
}

} // namespace Source
