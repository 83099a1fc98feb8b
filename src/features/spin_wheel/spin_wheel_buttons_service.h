// Chooses what the spin wheel window offers: the free spin, a video for an extra spin, the spin
// that a video bought, or nothing until the pool refills; and its texts and spin count.
#pragma once

#include "core/services/service.h"
#include "features/spin_wheel/spin_wheel_events.h"

namespace Source {
class SpinWheelEconomy;
struct SpinWheelModel;
struct EventRequestShowPopup;
} // namespace Source

namespace Source::SpinWheel {

class SpinWheelProgressService;

class SpinWheelButtonsService : public Service {
public:
    enum class SpinState { FreeSpin = 0, AdsSpin = 1, Spinning = 2, ExtraSpin = 3, NoSpins = 4 };

    static constexpr auto SpinKey = "SpinWheel.Spin";
    static constexpr auto FreeSpinKey = "SpinWheel.FreeSpin";
    static constexpr auto ExtraSpinKey = "SpinWheel.ExtraSpin";
    static constexpr auto NotReadyKey = "SpinWheel.NotReady";
    static constexpr auto ClaimDescriptionKey = "SpinWheel.ClaimDescription";
    static constexpr auto ExtraSpinDescriptionKey = "SpinWheel.ExtraSpinDescription";
    static constexpr auto NextSpinTimeKey = "SpinWheel.NextSpinTime";
    static constexpr auto SpinCountColor = "#FFB400";

    void Init() override;

    SpinState State() const { return _state; }

private:
    void OnProgressLoaded();
    void OnRequestShowPopup(const EventRequestShowPopup& e);
    void OnAnimationStateChanged(const Events::EventSpinAnimationStateChanged& e);
    void UpdateState();
    void ApplyState();
    SpinWheelModel& Model() const;

    Handle<SpinWheelProgressService> _progress;
    Shared<SpinWheelEconomy> _economy;
    SpinState _state = SpinState::FreeSpin;
    bool _isSpinning = false;
};

} // namespace Source::SpinWheel

namespace Source {
using SpinWheel::SpinWheelButtonsService;
}
