// The spin wheel: its slot rewards, the spin and video buttons, the pool of video spins, and the
// spin itself, which turns the wheel several times, ticks the pointer and shows the prize large.
// Its argument is a `SpinWheelWindowArgs`; `SpinWheelButtonsService` sets its buttons and texts.
#pragma once

#include "engine/data/media.h"
#include "engine/tween/tween.h"
#include "features/spin_wheel/spin_wheel_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class AlphaGroup;
class Image;
class Text;
class TweenAnimation;
} // namespace Engine

namespace Source::SpinWheel::View {

class SpinWheelRewardView;

class SpinWheelWindow : public AbstractPopupBase {
public:
    static constexpr float AnimationDuration = 0.3f;
    // How far the controls below the wheel fade while it spins: they still say what comes next,
    // and the window stays whole, but they take no tap.
    static constexpr float SpinningHudAlpha = 0.5f;
    static constexpr int SlotCount = 8;

    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::SpinWheelWindow; }
    // Not while the wheel turns, as the close button is not either.
    bool IsBackButtonAvailable() const override { return !_isInTransition; }

    SpinWheelWindowArgs& WheelArgs() { return _args; }
    bool IsInTransition() const { return _isInTransition; }

    // Turns the wheel to that slot, shows the prize and then has it paid.
    void Spin(int rewardIndex);
    void EnableButtons(bool isFreeSpinButtonEnabled, bool isSpinButtonInteractable);
    void EnableTexts(bool isClaimTextEnabled);
    void SetSpinButtonText(const std::string& text);
    void SetClaimDescriptionText(const std::string& text);
    void UpdateSpinCountText(const std::string& spinCount, const std::string& nextSpin);
    void UpdateArgs(Data::SpinType spinType, int spinCount, DateTime nextAdsSpinTime);
    void SetHUDVisibility(bool visible);

    // The angle that brings the slot under the pointer after that many whole turns.
    static float WheelAngle(int turns, int rewardIndex);
    // How often the pointer swings to and fro in `duration` at `speed` seconds a swing.
    static int PointerSwings(float duration, float speed);

private:
    void OnShow(const PopupArgument& args) override;
    void MapButtonClickCallbacks() override;
    void OnSpinPressed();
    void OnAdsPressed();
    Tween CreatePointerAnimation(float duration, float speed);
    Routine Reveal();
    void EndSpin();

    List<Handle<SpinWheelRewardView>> _rewards;
    Handle<SpinWheelRewardView> _winningReward;
    Handle<Node> _winningRewardHolder, _wheelTransform, _pointer, _spinningeffect;
    Handle<AlphaGroup> _spinWheelHud;
    Handle<Button> _closeButton, _spinButton, _adsButton;
    Handle<TweenAnimation> _wheelAnimation;
    Handle<Image> _spinButtonImage;
    Sprite _activeSprite, _inactiveSprite;
    Handle<Text> _spinButtonText, _adsButtonText, _claimSpinDescription, _spinCountText,
        _nextSpinText;
    Handle<Node> _adsButtonHolder, _adsSpinDescription, _spinsCountHolder;

    SpinWheelWindowArgs _args;
    int _rewardIndex = 0;
    Tween _pointerAnimation;
    bool _isInTransition = false;
    bool _isSpinButtonInteractable = true;
};

} // namespace Source::SpinWheel::View

namespace Source {
using SpinWheel::View::SpinWheelWindow;
}
