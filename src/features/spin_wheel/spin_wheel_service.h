// The spin wheel's rules: it opens at a number of stars over all inns, chooses the slot that a
// spin stops on, starts the video that buys an extra spin, and pays the prize.
#pragma once

#include "core/services/service.h"
#include "features/spin_wheel/spin_wheel_events.h"

namespace Source {
class RewardDataEntity;
class SpinWheelEconomy;
struct EventRequestShowPopup;
} // namespace Source

namespace Source::SpinWheel {

class SpinWheelProgressService;

class SpinWheelService : public Service {
public:
    void Init() override;

    // One reward a slot.
    const List<Shared<RewardDataEntity>>& GetRewards() const { return _rewards; }
    static std::string GetSpinWheelAnalyticType(Data::SpinType spinType);
    // The slots a spin may stop on now.
    List<int> Candidates() const;

private:
    void OnProgressLoaded();
    void OnRequestShowPopup(const EventRequestShowPopup& e);
    void OnSpinButtonPressed();
    void OnAdsButtonPressed();
    void OnSpinRewardSelected(const Events::EventSpinRewardSelected& e);
    void OnGameHour();
    void UpdateAvailability();
    void RebuildRewards();

    Handle<SpinWheelProgressService> _progress;
    Shared<SpinWheelEconomy> _economy;
    List<Shared<RewardDataEntity>> _rewards;
    bool _isFreeSpinAvailable = false;
    // The spin under way, by which its prize's gems take their ids.
    std::string _spinKey;
};

} // namespace Source::SpinWheel

namespace Source {
using SpinWheel::SpinWheelService;
}
