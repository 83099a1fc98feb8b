// The pinata that a landmark unlocks: each tap pays some days of the location's base income, a few
// times a day in each location. The counters of every location start again on the first check
// after the UTC day that follows the last hit anywhere has begun.
#pragma once

#include "core/services/service.h"

namespace Source {
class LocationView;
struct EventLocationLoaded;
} // namespace Source

namespace Source::Pinata {

class PinataService : public Service {
public:
    // The entry of the last hit's time in the progress's action times.
    static constexpr auto PinataFreeCoins = "PinataFreeCoins";

    void Init() override;

private:
    void OnLocationLoaded(const EventLocationLoaded& e);
    void UpdateStatus();
    void OnGameTimeHour();
    void CheckAvailability();
    void OnPinataClick();
    bool IsFeatureEnabled() const;
    int HitsToday() const;

    List<float> _pinataData;
    Handle<LocationView> _locationView;
    bool _listensToClock = false;
};

} // namespace Source::Pinata

namespace Source {
using Pinata::PinataService;
}
