/*
 * A press only publishes an event here; the wheel turns when `Spin` is called with a slot. When
 * the wheel's tween completes, it starts the `Reveal` routine, which shows the prize, publishes it
 * as selected and finishes in `EndSpin`. `_isInTransition` is true from `Spin` to `EndSpin` and
 * holds back presses, while `EnableButtons` may still be called in between and has its answer kept
 * for the end.
 */
#include "features/spin_wheel/spin_wheel_window.h"

#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_tweens.h"
#include "features/spin_wheel/spin_wheel_events.h"
#include "features/spin_wheel/spin_wheel_reward_view.h"
#include "services/device/vibration_manager.h"
#include "state/model/rewards/reward_data_entity.h"

#include <cmath>

namespace Source::SpinWheel::View {

namespace {

// 8 slots make each one 45 degrees wide.
constexpr float SlotDegrees = 360.0f / SpinWheelWindow::SlotCount;
constexpr float PointerDegrees = 20;

} // namespace

void SpinWheelWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rewards, _winningReward, _winningRewardHolder,
                    _wheelTransform, _spinWheelHud, _closeButton, _wheelAnimation, _pointer,
                    _spinButton, _spinButtonImage, _activeSprite, _inactiveSprite, _spinButtonText,
                    _adsButtonHolder, _adsButton, _adsButtonText, _claimSpinDescription,
                    _adsSpinDescription, _spinsCountHolder, _spinCountText, _nextSpinText,
                    _spinningeffect);
}

void SpinWheelWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Without an argument of this type the list of rewards is empty, and the loop below hides each
    // slot view. With 5 rewards, views 0 to 4 show and the later ones are hidden; a null entry
    // hides its own view too.
    _args = args.Or<SpinWheelWindowArgs>({});
    for (int i = 0; i < _rewards.Count(); ++i) {
        const bool hasReward = i < _args.Rewards.Count() && _args.Rewards[i];
        _rewards[i]->GetNode().SetActive(hasReward);
        if (hasReward) _rewards[i]->Set(*_args.Rewards[i]);
    }
}

void SpinWheelWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &SpinWheelWindow::HandleCloseButton});
    MapButton(_spinButton, {this, &SpinWheelWindow::OnSpinPressed});
    MapButton(_adsButton, {this, &SpinWheelWindow::OnAdsPressed});
}

void SpinWheelWindow::OnSpinPressed() {
    // Tested besides the button's own state, so that a click arriving while the wheel turns asks
    // for no second spin.
    if (_isInTransition) return;
    ViewEventBus::Publish(EventSpinButtonPressed{.SpinType = _args.SpinType});
}

void SpinWheelWindow::OnAdsPressed() {
    if (_isInTransition) return;
    ViewEventBus::Publish(EventAdsButtonPressed{});
}

// Shows either the spin button or the video button's holder, not both. During a spin the wish is
// stored but the button stays untappable, and `EndSpin` applies the stored value; without that, an
// update in mid-turn would open the button too early.
void SpinWheelWindow::EnableButtons(bool isFreeSpinButtonEnabled, bool isSpinButtonInteractable) {
    _isSpinButtonInteractable = isSpinButtonInteractable;
    _spinButton->GetNode().SetActive(isFreeSpinButtonEnabled);
    _adsButtonHolder->SetActive(!isFreeSpinButtonEnabled);
    _spinButton->SetInteractable(isSpinButtonInteractable && !_isInTransition);
    _spinButtonImage->SetSprite(isSpinButtonInteractable ? _activeSprite : _inactiveSprite);
}

void SpinWheelWindow::EnableTexts(bool isClaimTextEnabled) {
    _claimSpinDescription->GetNode().SetActive(isClaimTextEnabled);
    _adsSpinDescription->SetActive(!isClaimTextEnabled);
    _spinsCountHolder->SetActive(!isClaimTextEnabled);
}

void SpinWheelWindow::SetSpinButtonText(const std::string& text) { _spinButtonText->SetText(text); }

void SpinWheelWindow::SetClaimDescriptionText(const std::string& text) {
    _claimSpinDescription->SetText(text);
}

void SpinWheelWindow::UpdateSpinCountText(const std::string& spinCount,
                                          const std::string& nextSpin) {
    _spinCountText->SetText(spinCount);
    // A text of blanks counts as none and hides the line.
    const bool hasNext = !Trim(nextSpin).empty();
    _nextSpinText->GetNode().SetActive(hasNext);
    if (hasNext) _nextSpinText->SetText(nextSpin);
}

void SpinWheelWindow::UpdateArgs(Data::SpinType spinType, int /*spinCount*/,
                                 DateTime /*nextAdsSpinTime*/) {
    _args.SpinType = spinType;
}

// `false` dims the controls to `SpinningHudAlpha` instead of hiding them. Taps are cut off or
// restored at once, without waiting for the fade.
void SpinWheelWindow::SetHUDVisibility(bool visible) {
    _closeButton->SetInteractable(visible);
    Tweens::Fade(_spinWheelHud, visible ? 1.0f : SpinningHudAlpha, AnimationDuration);
    _spinWheelHud->SetInteractable(visible);
}

// The half slot aims at the middle of a slot, not its edge. For 4 turns and slot 2: 1440 + 22.5 +
// 90 = 1552.5 degrees.
float SpinWheelWindow::WheelAngle(int turns, int rewardIndex) {
    return static_cast<float>(turns) * 360 + SlotDegrees / 2 + SlotDegrees * rewardIndex;
}

// One swing out and one back take twice `speed`, so 1 second at 0.05 gives 10 pairs. At 0.2 the
// quotient is 2.5, which rounds to the even 2 in the default rounding mode.
int SpinWheelWindow::PointerSwings(float duration, float speed) {
    return static_cast<int>(std::nearbyint(duration / (2 * speed)));
}

void SpinWheelWindow::Spin(int rewardIndex) {
    _rewardIndex = rewardIndex;
    // Set before the event goes out, so a listener that calls `EnableButtons` in answer cannot
    // make the button tappable again.
    _isInTransition = true;
    ViewEventBus::Publish(EventSpinAnimationStateChanged{.Active = true});
    // The lower bound matters to the pointer below: its first part lasts `turns - 3` seconds,
    // which must stay above zero.
    const int turns = Random::Range(4, 7);
    SetHUDVisibility(false);
    _spinButton->SetInteractable(false);
    _spinningeffect->SetActive(true);

    // The target lies several full circles away, hence `Beyond360`. The time grows with the turns:
    // 5 turns take 4 seconds.
    Tweens::LocalRotate(_wheelTransform, {0, 0, WheelAngle(turns, rewardIndex)},
                        static_cast<float>(turns - 1), RotateMode::Beyond360)
        .OnComplete({this, [this] {
                         StartRoutine(Reveal());
                         _spinningeffect->SetActive(false);
                     }});

    _pointerAnimation.Kill();
    // The three parts add up to the wheel's `turns - 1` seconds and slow down with it. For 5 turns
    // they last 2, 1 and 1 seconds, with 20, 5 and 2 pairs of swings.
    _pointerAnimation = Tweens::Sequence(this)
                            .Append(CreatePointerAnimation(static_cast<float>(turns - 3), 0.05f))
                            .Append(CreatePointerAnimation(1, 0.1f))
                            .Append(CreatePointerAnimation(1, 0.2f));
}

// `speed` is the seconds of a single swing, so a smaller number ticks faster. The phone is asked
// to vibrate on each update of both swings.
Tween SpinWheelWindow::CreatePointerAnimation(float duration, float speed) {
    const Action<> vibrate{this, [] { VibrationManager::HapticVibrate(); }};
    return Tweens::Sequence(this)
        .Append(Tweens::LocalRotate(_pointer, {0, 0, PointerDegrees}, speed).OnUpdate(vibrate))
        .Append(Tweens::LocalRotate(_pointer, {0, 0, 0}, speed).OnUpdate(vibrate))
        .SetLoops(PointerSwings(duration, speed));
}

Routine SpinWheelWindow::Reveal() {
    co_await Seconds(0.75f);
    // The sequence is stopped before the angle is reset, or it could tilt the pointer again.
    _pointerAnimation.Kill();
    _pointer->SetLocalEulerAngles({});
    _pointer->SetActive(false);
    // The prize is held here through the waits below. A slot past the end of the list gives null:
    // the animation still plays to its end, but no reward is published.
    const Shared<RewardDataEntity> prize =
        _rewardIndex < _args.Rewards.Count() ? _args.Rewards[_rewardIndex] : nullptr;
    _wheelAnimation->Restart();
    co_await Seconds(AnimationDuration);

    _winningRewardHolder->SetActive(true);
    if (prize) _winningReward->Set(*prize);
    const Handle<Node> prizeNode(&_winningReward->GetNode());
    // Shrunk to nothing first, so that the tween grows it from zero even after an earlier spin.
    prizeNode->SetLocalScale({0, 0, 0});
    Tweens::Scale(prizeNode, 1, AnimationDuration)
        .SetEase(Ease::OutBack)
        .OnUpdate({this, [] { VibrationManager::HapticVibrate(); }});
    // Counts from the start of the growth, so the prize stands at full size for about 2.7 seconds
    // before it is published.
    co_await Seconds(3);

    if (prize) {
        ViewEventBus::Publish(EventSpinRewardSelected{
            .RewardIndex = _rewardIndex, .Reward = prize, .SpinType = _args.SpinType});
    }
    Tweens::Scale(prizeNode, 0, AnimationDuration).SetEase(Ease::Linear);
    co_await Seconds(AnimationDuration);
    co_await Seconds(0.75f);
    EndSpin();
}

// Undoes what `Spin` and `Reveal` changed. The flag falls before the button takes its stored
// state, and the event comes last, so its listeners find a window that is ready for the next spin.
void SpinWheelWindow::EndSpin() {
    _winningRewardHolder->SetActive(false);
    _wheelAnimation->Rewind();
    _pointer->SetActive(true);
    SetHUDVisibility(true);
    _isInTransition = false;
    _spinButton->SetInteractable(_isSpinButtonInteractable);
    ViewEventBus::Publish(EventSpinAnimationStateChanged{.Active = false});
}

} // namespace Source::SpinWheel::View
