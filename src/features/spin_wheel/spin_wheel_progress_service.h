// The saved state of the spin wheel: the free spin's cooldown, the pool of spins that videos buy,
// the spin a watched video left waiting, and the recent wins that keep a prize from coming up too
// often.
#pragma once

#include "core/services/service.h"
#include "features/spin_wheel/spin_wheel_events.h"

namespace Source {
struct SpinData;
struct SpinWheelModel;
class SpinWheelEconomy;
class ProgressStorageService;
} // namespace Source

namespace Source::SpinWheel {

class SpinWheelProgressService : public Service {
public:
    void Init() override;

    bool IsFreeSpinAvailable() const;
    bool HasExtraSpin() const;
    DateTime NextFreeSpinTime() const;
    // The slots won `MaxRewardWinCount` times within the last `RewardTimeoutMinutes`.
    List<int> ForbiddenIndexes() const;

    // Stores the pool as it stands at that time.
    void CalculateSpinBalance(DateTime timestamp);
    // The spins in the pool at that time, and when the next one comes back.
    std::pair<int, DateTime> GetCurrentAdsSpinsBalance(DateTime now) const;
    void UpdateModel(const SpinData& spin);
    // Names the spin to come by what the saved spins hold before it: a spin played again after a
    // kill lost the first has the same name.
    std::string NextSpinName() const;

private:
    void OnProgressLoaded();
    void OnSpinRewardSelected(const Events::EventSpinRewardSelected& e);
    void OnRewardedVideoCompleted();
    SpinWheelModel& Model() const;

    Handle<ProgressStorageService> _storage;
    Shared<SpinWheelEconomy> _economy;
};

} // namespace Source::SpinWheel

namespace Source {
using SpinWheel::SpinWheelProgressService;
}
