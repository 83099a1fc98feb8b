// How long a location goes on earning while the player is away.
#pragma once

#include "core/services/service.h"
#include "world/model/location_type.h"

namespace Source {

class OfflineIncomeTimingService : public Service {
public:
    void Init() override;

    int DefaultOfflineTimeSeconds() const;
    int OfflineTimeWithManagersInHours() const;
    // Real seconds, with the cards' bonus.
    float FullOfflineSeconds(LocationType locationType) const;

    // The current location's window has changed, cards aside.
    Signal<> OnExtraTimeChanged;

private:
    void OnProgressLoaded();
    void OnRealTimeSecond();
    float OfflineSecondsWithoutBonus(LocationType locationType) const;
    // Also publishes the value for the offline income window.
    float GetPetBonus(LocationType locationType) const;

    float _totalTime = 0;
};

} // namespace Source
