/*
 * Checks the day and night curve as a plain function of time, then on a running map that the clock
 * reaches the outdoor materials and that the time scale stays at 0 until the last holder of a
 * pause lets go.
 */
#include "core/settings/settings_linker.h"
#include "engine/base/clock.h"
#include "engine/stage/material.h"
#include "presentation/map_test.h"
#include "presentation/time/day_night_visual_service.h"
#include "presentation/time/engine_time_scale_service.h"

namespace Testing {

TEST(DayIntensity, FadesAfterDawnAndAfterDusk) {
    // Each fade starts at its bound and lasts 28:48, or 1728 seconds, so 14:24 (864 seconds) gives
    // 0.5. Hour 36 wraps round to noon.
    const struct {
        int Hour, Minute, Second;
        float Intensity;
    } cases[] = {{3, 0, 0, 0},  {7, 0, 0, 0},  {7, 14, 24, 0.5f},  {7, 28, 48, 1},
                 {12, 0, 0, 1}, {22, 0, 0, 1}, {22, 14, 24, 0.5f}, {22, 28, 48, 0},
                 {23, 0, 0, 0}, {36, 0, 0, 1}};
    for (const auto& [hour, minute, second, intensity] : cases) {
        const TimeSpan time = TimeSpan::FromSeconds(hour * 3600 + minute * 60 + second);
        EXPECT_NEAR(DayNightVisualService::DayIntensity(time, {7, 0}, {22, 0}), intensity, 1e-4f)
            << hour << ":" << minute;
    }
}

using TimeOnTheMap = MapTest;

TEST_F(TimeOnTheMap, TheClockTintsTheOutdoors) {
    const VisualSettings& visuals = *Get::Settings().VisualSettings;
    const auto tint = [&] {
        return visuals.ExteriorSharedMaterials.First()->GetColor("_Palette_tint");
    };
    JumpTo(23);
    RunGameMinutes(1);
    EXPECT_EQ(tint(), visuals.ExteriorNightTint);
    JumpTo(12);
    RunGameMinutes(1);
    EXPECT_NEAR(tint().r, visuals.ExteriorDefaultTint.r, 1e-5f);
}

TEST_F(TimeOnTheMap, RunsAtNormalSpeedOnceNothingPausesIt) {
    EngineTimeScaleService& time = *Get::Service<EngineTimeScaleService>();
    // The addresses identify who pauses; the values play no part.
    const int advert = 0, network = 0;
    time.TogglePause(true, &advert);
    // A repeated pause by one holder counts once: a single release ends it, and only the network's
    // still stops the clock.
    time.TogglePause(true, &advert);
    time.TogglePause(true, &network);
    time.TogglePause(false, &advert);
    EXPECT_EQ(Clock::TimeScale(), 0);
    time.TogglePause(false, &network);
    EXPECT_EQ(Clock::TimeScale(), 1);

    // A release by someone who holds no pause still resets the scale, here from 2 to 1.
    Clock::SetTimeScale(2);
    time.TogglePause(false, &advert);
    EXPECT_EQ(Clock::TimeScale(), 1);
}

} // namespace Testing
