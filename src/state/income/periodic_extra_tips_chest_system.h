// Times and pays the chests of tips. Each location has one, and a second for subscribers. Nothing
// is saved: the timers restart with every run.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventRequestActivatePeriodicSoftCurrencyReward;

struct PeriodicExtraTipsChestData {
    void SetRewardActive(bool isActive);

    std::string Id;
    // On the scaled clock.
    float NextRewardTime = 0;
    // Its location is loaded.
    bool SpawnEnabled = false;
    bool IsExtraTips = false;
    bool RewardActive = false;
};

class PeriodicExtraTipsChestSystem : public Service {
public:
    // A chest's id is its location's id and one of these.
    static constexpr const char* DefaultPostfix = "Default";
    static constexpr const char* ExtraPostfix = "Extra";

    void Init() override;
    void Update(float deltaTime, float totalTime) override;

private:
    PeriodicExtraTipsChestData& ChestOf(const std::string& id);
    void SetSpawning(const std::string& locationId, bool isEnabled);
    void Check(const std::string& id);
    void OnCollect(const EventRequestActivatePeriodicSoftCurrencyReward& e);

    Map<std::string, PeriodicExtraTipsChestData> _chests;
    struct ChestIds {
        std::string Location, Default, Extra;
    };
    std::optional<ChestIds> _idsOfLocation;
};

} // namespace Source
