// Merge energy: spawning from a spawner costs a point, and a point comes back every refill period
// while the amount is below the maximum. The progress towards the next point is not saved.
#pragma once

#include "core/services/service.h"
#include "merge/model/merge_economy.h"

namespace Source {

struct EventMergeElementSpawned;
class MergeStorageService;
class MergeWindow;

class MergeEnergyService : public Service {
public:
    // The energy-full reminder is only set while the amount is below this.
    static constexpr int _minEnergyForPush = 60;
    // What the countdown event says while the energy is at or above the maximum.
    static constexpr const char* FullTimerText = "Full";

    void PreInit(EventVariable<int>& lockInteger) override;
    void Init() override;
    void Update(float deltaTime, float totalTime) override;
    void OnApplicationFocus(bool isFocused) override;

    // Called the first time the board shows in a run of the game: loads the saved amount and
    // the limits, and starts the clock.
    void InitMergeFeature(const MergeEconomy& economy);
    bool IsServiceInited() const { return _isServiceInited; }
    // The board window that the energy's views stand in; none before `InitMergeFeature`.
    const Handle<MergeWindow>& Window() const { return _mergeWindow; }

    int EnergyAmount() const { return _energy.Value(); }
    const EventVariable<int>& Energy() const { return _energy; }
    int MaxEnergy() const { return _maxEnergy; }
    float RefillPeriod() const { return _refillPeriod; }
    float RefillTimer() const { return _refillTimer.Value(); }
    bool HasEnergyForSpawn() const { return _energy.Value() > 0; }

    // No upper bound: a purchase may take the amount past the maximum.
    void AddEnergy(int add);
    // Catches up on that many seconds away, up to the maximum.
    void AddOfflineEnergy(int offlineTime);
    // At least the maximum afterwards.
    void SetTutorialEnergy();
    // The localised countdown to the next point; empty at or above the maximum.
    std::optional<std::string> TimerText() const;

    // When the energy will be full again, in local time, for the reminder; empty at 60 or more.
    // The part of the running period is not counted.
    std::optional<DateTime> EnergyFullNotificationDate() const;
    void UpdateEnergyNotification();

private:
    void OnSpawned(const EventMergeElementSpawned& e);
    void OnBoardLoaded();
    void OnAmountChanged(int amount);
    void OnTimerChanged(float timer);
    int SavedEnergy() const;

    Handle<MergeStorageService> _storage;
    Handle<MergeWindow> _mergeWindow;
    EventVariable<int> _energy{0};
    EventVariable<float> _refillTimer{0.0f};
    int _maxEnergy = 0;
    float _refillPeriod = 0;
    bool _isServiceInited = false;
};

} // namespace Source
