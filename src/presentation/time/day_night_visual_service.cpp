/*
 * Works out a day intensity from 0 to 1 at every game time tick and blends the night and default
 * tints of the shared outdoor materials by it. The materials in the settings and those of the
 * current location get the same intensity. A location may bring its own day and night times.
 * Unloading puts the location's materials back to their default tint, and quitting does so for
 * both sets.
 */
#include "presentation/time/day_night_visual_service.h"

#include "core/settings/settings_linker.h"
#include "engine/stage/material.h"
#include "presentation/locations/location_view.h"
#include "world/clock/game_time_service.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

constexpr GameDayTime DefaultDay{7, 0};
constexpr GameDayTime DefaultNight{22, 0};
// A fade lasts this fraction of a day.
constexpr float FadeLength = 0.02f;
// One divided by FadeLength, so that a fade runs over exactly 0 to 1; change the two together.
constexpr float FadeRate = 50;

float FractionOfDay(TimeSpan time) { return static_cast<float>(time.TotalSeconds()) / 86400; }

// The settings and a location each have their materials and their two tints.
template <class Scheme> void TintExteriors(const Scheme& scheme, float intensity) {
    const Color tint = Lerp(scheme.ExteriorNightTint, scheme.ExteriorDefaultTint, intensity);
    for (const Shared<Material>& material : scheme.ExteriorSharedMaterials) {
        material->SetColor(DayNightVisualService::PaletteTint, tint);
    }
}

} // namespace

void DayNightVisualService::Init() {
    Get::Service<GameTimeService>()->OnGameTimeTick.Add(
        this, [this](TimeSpan gameTime, float) { Apply(gameTime, false); });
    Subscribe(&DayNightVisualService::OnLocationLoaded);
    Subscribe<EventLocationUnloaded>(&DayNightVisualService::ResetLocationMaterials);
}

void DayNightVisualService::OnApplicationQuit() {
    TintExteriors(*Get::Settings().VisualSettings, 1);
    ResetLocationMaterials();
}

// Expects day to come before night within the same day. With 7:00 and 22:00 a fade takes 28
// minutes 48 seconds: at 7:14:24 the result is 0.5, at noon 1, at 22:07:12 0.75, and from 22:28:48
// it is 0 until 7:00.
float DayNightVisualService::DayIntensity(TimeSpan gameTime, GameDayTime day, GameDayTime night) {
    const float now = FractionOfDay(WithinDay(gameTime));
    const float dawn = FractionOfDay(day), dusk = FractionOfDay(night);
    if (now <= dawn || now >= dusk + FadeLength) return 0;
    if (now <= dawn + FadeLength) return Clamp01((now - dawn) * FadeRate);
    return now >= dusk ? Clamp01(1 - (now - dusk) * FadeRate) : 1;
}

void DayNightVisualService::OnLocationLoaded(const EventLocationLoaded& e) {
    _currentLocationView = e.View;
    // Forced, because the new location's materials have to be tinted even if the intensity is the
    // same as before.
    Apply(Get::Service<GameTimeService>()->GameTime(), true);
}

void DayNightVisualService::Apply(TimeSpan gameTime, bool isForced) {
    const Handle<LocationView>& location = _currentLocationView;
    const float intensity = location && location->IsDayNightOverride
                                ? DayIntensity(gameTime, location->CustomDay, location->CustomNight)
                                : DayIntensity(gameTime, DefaultDay, DefaultNight);
    // Outside the fades the intensity stands still, so most ticks end here. The stored value
    // starts at -1, outside the range, so the first call gets through.
    if (!isForced && Approximately(intensity, _previousIntensity)) return;
    _previousIntensity = intensity;
    TintExteriors(*Get::Settings().VisualSettings, intensity);
    if (location) TintExteriors(*location, intensity);
}

void DayNightVisualService::ResetLocationMaterials() {
    if (_currentLocationView) TintExteriors(*_currentLocationView, 1);
}

} // namespace Source
