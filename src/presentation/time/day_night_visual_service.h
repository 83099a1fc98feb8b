// Colours the map for the time of day, by tinting the shared outdoor materials.
#pragma once

#include "core/services/service.h"
#include "world/model/game_day_time.h"

namespace Source {

class LocationView;
struct EventLocationLoaded;

class DayNightVisualService : public Service {
public:
    static constexpr const char* PaletteTint = "_Palette_tint";

    void Init() override;
    void OnApplicationQuit() override;

    // From 0 at night to 1 by day, with a short fade after each of the two times.
    static float DayIntensity(TimeSpan gameTime, GameDayTime day, GameDayTime night);

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void Apply(TimeSpan gameTime, bool isForced);
    void ResetLocationMaterials();

    Handle<LocationView> _currentLocationView;
    float _previousIntensity = -1;
};

} // namespace Source
