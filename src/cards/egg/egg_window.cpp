/*
 * Runs the egg popup as a follower of the shared egg state. OnShow clears the last visit and
 * subscribes ApplyState, which lays out the window for the state it is given. Update adds up the
 * hold and animates the egg, and Click counts taps; both publish through Report and leave the
 * state alone, so a new state arrives through the listener. Opened starts Burst, which locks the
 * window and then closes it. The egg's tweens all move the cold image's node, and a null handle
 * means that no such tween is running.
 */
#include "cards/egg/egg_window.h"

#include "cards/model/egg_events.h"
#include "cards/model/egg_show_params.h"
#include "core/effects/effect_components.h"
#include "core/events/buses.h"
#include "core/text/time_span_utils.h"
#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/stage/particle_system.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/model/view_common_vars.h"
#include "ui/localization/localization_utils.h"

namespace Source {

namespace {

LocalizationPair InterfaceText(std::string key) {
    return LocalizationPair(std::move(key), Localization::ESheet::Interface);
}

} // namespace

void EggVfxPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Key, Effect, SubParticle); }

void EggWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _titleText, _helpText, _timerText, _progressBar, _headBar,
                    _hideButton, _progressImage, _coldEggImage, _warmEggImage);
    HARTHOLD_FIELDS(fields, _eggTemperatures, _eggParts, _vfx);
    HARTHOLD_FIELDS(fields.Required, _helpImage_TapAndHold, _helpImage_Crack, _audioCrack,
                    _audioWarm);
    fields("_eggPartsOriginPosition", _eggPartsOriginPosition);
    // The template finds these three methods by the quoted names, so a rename has to be made in
    // both places.
    fields.Handler("BeginHold", &EggWindow::BeginHold);
    fields.Handler("EndHold", &EggWindow::EndHold);
    fields.Handler("Click", &EggWindow::Click);
}

void EggWindow::MapButtonClickCallbacks() {
    MapButton(_hideButton, {this, &EggWindow::HandleCloseButton});
}

// The title that a window opened on a warm egg keeps. The window sets it itself, so that the
// template's own text cannot overwrite a state's title when it first appears.
void EggWindow::OnAwake() {
    Get::LocalizationUtils().SetLocalizeText(_titleText, InterfaceText("EggFeature.Title"));
}

void EggWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // An opening without an EggShowParams falls back to a default one.
    _holdTimeNeeded = args.Or<EggShowParams>({}).EggHoldTime;
    // Held seconds and taps do not outlive a visit: closing the window halfway through warming
    // starts the hold again from zero.
    _secondsHeld = 0;
    _tapCount = 0;
    _progressImage->SetFillAmount(0);
    _isHolding = false;
    _isLocked = false;
    _hideButton->GetNode().SetActive(true);
    _coldEggImage->SetEnabled(true);
    _warmEggImage->SetEnabled(true);
    // The empty key stops the effects of every pair, whichever state the last visit ended in.
    ShowEffect("", false);
    _coldEggImage->GetNode().SetLocalRotation({});
    for (int i = 0; i < _eggParts.Count(); ++i) {
        Node& piece = _eggParts[i]->GetNode();
        // Burst plays the pieces' animations, so their places are restored for the next egg. A
        // piece without a stored origin stays where it is.
        if (i < _eggPartsOriginPosition.Count()) piece.SetLocalPosition(_eggPartsOriginPosition[i]);
        piece.SetActive(false);
    }
    Get::ViewVars().EggOpeningState.AddListener(
        Showing(), [this](EggOpeningStates state) { ApplyState(state); }, true);
    // Until this is cleared, Update and Click do nothing.
    _isHidden = false;
}

void EggWindow::OnHide() {
    AbstractPopupBase::OnHide();
    LocalizationUtils& texts = Get::LocalizationUtils();
    texts.RemoveLocalizeText(_titleText);
    texts.RemoveLocalizeText(_helpText);
    texts.RemoveLocalizeText(_timerText);
    const ViewCommonVars& vars = Get::ViewVars();
    vars.EggOpeningTime.RemoveListenersOf(this);
    _isHidden = true;
    // The handles must end up null: RockWarm and ShiverCold refuse to start while theirs is set,
    // and the egg would stay still on the next visit.
    StopTweens();
    _audioWarm->GetNode().SetActive(false);
}

void EggWindow::Update() {
    if (_isHidden || _isLocked) return;
    const EggOpeningStates state = Get::ViewVars().EggOpeningState.Value();
    if (state == EggOpeningStates::Opening) {
        RockWarm();
        return;
    }
    if (state != EggOpeningStates::TapAndHold) return;
    // Time is added only while pressed but never taken away, so the player may warm the egg in
    // several holds.
    if (_isHolding) _secondsHeld += Clock::DeltaTime();
    // With 4 seconds needed, 1 second held gives 0.25. A need of zero or less counts as full at
    // once, which also avoids the division.
    const float fill =
        _holdTimeNeeded > 0 ? std::clamp(_secondsHeld / _holdTimeNeeded, 0.0f, 1.0f) : 1.0f;
    _progressImage->SetFillAmount(fill);
    _warmEggImage->SetAlpha(fill);
    SetTemperature(fill);
    // The egg shivers only until the first bit of warmth; after that it rocks, even while
    // released.
    if (fill > 0)
        RockWarm();
    else
        ShiverCold();
    // Sent each frame in this state, pressed or not.
    Report();
}

void EggWindow::BeginHold() {
    if (Get::ViewVars().EggOpeningState.Value() != EggOpeningStates::TapAndHold) return;
    _isHolding = true;
    _audioWarm->GetNode().SetActive(true);
    ShowEffect("WarmingUp", true);
}

void EggWindow::EndHold() {
    // Once the state has moved on to Opening, ApplyState has turned the warm sound on for good;
    // without this check, lifting the finger would silence it.
    if (Get::ViewVars().EggOpeningState.Value() != EggOpeningStates::TapAndHold) return;
    _isHolding = false;
    _audioWarm->GetNode().SetActive(false);
    ShowEffect("WarmingUp", false);
}

void EggWindow::Click() {
    if (_isHidden || Get::ViewVars().EggOpeningState.Value() != EggOpeningStates::TapToCrack)
        return;
    _audioCrack->PlaySound();
    ++_tapCount;
    Report();
    ShowShellPieces();

    const int r = Random::Range(5, 10);
    // The first and third taps tilt the egg one way, the second the other way, and a later one
    // sets it upright.
    const float angle = _tapCount == 1 || _tapCount == 3 ? static_cast<float>(r)
                        : _tapCount == 2                 ? static_cast<float>(-r)
                                                         : 0.0f;
    const Handle<Node> egg = Handle<Node>(&_coldEggImage->GetNode());
    // The old tween is killed before its handle is replaced, so that two tweens never pull at the
    // same rotation.
    _rotateTween.Kill();
    _rotateTween = Tweens::LocalRotate(egg, {0, 0, angle}, 0.35f)
                       .SetEase(Ease::OutCubic)
                       .OnComplete({this, [this] { _rotateTween = nullptr; }});
    _scaleTween.Kill();
    _scaleTween = Tweens::PunchScale(egg, {-0.1f, -0.1f, -0.1f}, 0.2f, 10)
                      .SetEase(Ease::OutCubic)
                      .OnComplete({this, [this] { _scaleTween = nullptr; }});
}

// Sends totals since the window was shown, not steps: after a second tap TapAmount is 2. A
// receiver must not add them up.
void EggWindow::Report() const {
    ViewEventBus::Publish(EventEggPopupParams{.TapAmount = _tapCount, .HoldTime = _secondsHeld});
}

// Reveals pieces from the end of the list, two more with each tap. With seven pieces, no tap shows
// piece 6, one tap shows 4 to 6, and three taps show all of them.
void EggWindow::ShowShellPieces() {
    const int n = _eggParts.Count();
    for (int i = 0; i < n; ++i) _eggParts[n - 1 - i]->GetNode().SetActive(2 * _tapCount >= i);
}

// An empty key means all pairs, but only for stopping; asking to show with it does nothing.
void EggWindow::ShowEffect(const std::string& key, bool isShown) {
    if (key.empty() && isShown) return;
    for (const EggVfxPair& pair : _vfx) {
        if (!key.empty() && pair.Key != key) continue;
        // One local list takes the sub-particles and the main effect, so a single loop serves both
        // and skips the unset ones.
        List<Handle<ParticleSystem>> systems = pair.SubParticle;
        systems.Add(pair.Effect);
        for (const Handle<ParticleSystem>& system : systems) {
            if (!system) continue;
            if (isShown)
                system->Play(false);
            else
                system->Stop(false);
        }
    }
}

void EggWindow::SetTemperature(float value) {
    for (const Handle<EggTemperatureAnimHelper>& indicator : _eggTemperatures)
        if (indicator) indicator->SetValue(value);
}

// Makes one swing of a second and flips the direction when it ends, so the egg leans to 5, then
// -5, then 5. Update calls this each frame; the check on the handle lets a new swing begin only
// after the last one.
void EggWindow::RockWarm() {
    if (_rotateTween) return;
    _rotateTween = Tweens::LocalRotate(Handle<Node>(&_coldEggImage->GetNode()), _rockDirection, 1)
                       .SetEase(Ease::InOutSine)
                       .OnComplete({this, [this] {
                                        _rotateTween = nullptr;
                                        _rockDirection = -_rockDirection;
                                    }});
}

// Each shiver draws a new random push on all three axes, and the next waits until this one
// completes.
void EggWindow::ShiverCold() {
    if (_shakeTween) return;
    const Vec3 punch{static_cast<float>(Random::Range(-5, 5)),
                     static_cast<float>(Random::Range(-5, 5)),
                     static_cast<float>(Random::Range(-5, 5))};
    _shakeTween = Tweens::PunchPosition(Handle<Node>(&_coldEggImage->GetNode()), punch, 1, 5)
                      .SetEase(Ease::Linear)
                      .OnComplete({this, [this] { _shakeTween = nullptr; }});
}

void EggWindow::StopTweens() {
    for (Tween* tween : {&_shakeTween, &_scaleTween, &_rotateTween}) {
        tween->Kill();
        *tween = nullptr;
    }
}

void EggWindow::ShowTimer(std::int64_t secondsLeft) {
    // A negative count is shown as zero.
    const std::string time = TimeSpanUtils::TimeSpanToHhMmLocalized(
        TimeSpan::FromSeconds(static_cast<double>(std::max<std::int64_t>(secondsLeft, 0))));
    Get::LocalizationUtils().SetLocalizeText(
        _timerText, LocalizationPair("EggFeature.TimerInfo", Localization::ESheet::Interface,
                                     "<color=green>" + time + "</color>"));
}

// Each case sets both help images, both bars and the help and timer texts, so the layout does not
// depend on the state before it. A window may open on an egg that is already warm.
void EggWindow::ApplyState(EggOpeningStates state) {
    LocalizationUtils& texts = Get::LocalizationUtils();
    const ViewCommonVars& vars = Get::ViewVars();
    switch (state) {
    case EggOpeningStates::TapAndHold:
        _helpImage_TapAndHold->GetNode().SetActive(true);
        _helpImage_Crack->GetNode().SetActive(false);
        ShowEffect("Cold", true);
        _warmEggImage->SetAlpha(0);
        SetTemperature(0);
        _headBar->SetActive(true);
        _progressBar->SetActive(true);
        _helpText->GetNode().SetActive(true);
        _timerText->GetNode().SetActive(false);
        texts.SetLocalizeText(_titleText, InterfaceText("EggFeature.Title"));
        texts.SetLocalizeText(_helpText, InterfaceText("EggFeature.TapAndHold"));
        break;
    case EggOpeningStates::Opening:
        _helpImage_TapAndHold->GetNode().SetActive(false);
        _helpImage_Crack->GetNode().SetActive(false);
        // Stops the cold effect and the WarmingUp one, which may still play because the finger can
        // be down when the state changes.
        ShowEffect("", false);
        ShowEffect("WarmIdle", true);
        // Replaces the partial alpha that Update gave the warm image during the hold.
        _warmEggImage->SetColor(Color::White());
        SetTemperature(1);
        _headBar->SetActive(true);
        _progressBar->SetActive(false);
        _helpText->GetNode().SetActive(false);
        _timerText->GetNode().SetActive(true);
        texts.SetLocalizeText(_titleText, InterfaceText("EggFeature.WellDone"));
        RockWarm();
        // Removing first keeps a single ShowTimer listener if this state is applied again.
        vars.EggOpeningTime.RemoveListenersOf(this);
        vars.EggOpeningTime.AddListener(this, &EggWindow::ShowTimer, true);
        _audioWarm->GetNode().SetActive(true);
        break;
    case EggOpeningStates::TapToCrack: {
        _helpImage_TapAndHold->GetNode().SetActive(false);
        _helpImage_Crack->GetNode().SetActive(true);
        ShowEffect("", false);
        ShowEffect("WarmIdle", true);
        _warmEggImage->SetColor(Color::White());
        SetTemperature(1);
        // With no taps yet this already shows the last piece.
        ShowShellPieces();
        _headBar->SetActive(false);
        _progressBar->SetActive(false);
        _helpText->GetNode().SetActive(true);
        _timerText->GetNode().SetActive(false);
        texts.SetLocalizeText(_helpText, InterfaceText("EggFeature.Crack"));
        vars.EggOpeningTime.RemoveListenersOf(this);
        // Ends the rocking before the short wobble below, which turns the same node. Update starts
        // no new swing in this state.
        _rotateTween.Kill();
        _rotateTween = nullptr;
        _shakeTween.Kill();
        _shakeTween =
            Tweens::PunchRotation(Handle<Node>(&_coldEggImage->GetNode()), {0, 0, -3.5f}, 0.5f, 10)
                .SetEase(Ease::OutCubic)
                .OnComplete({this, [this] { _shakeTween = nullptr; }});
        _audioWarm->GetNode().SetActive(false);
        break;
    }
    case EggOpeningStates::Opened:
        _helpImage_TapAndHold->GetNode().SetActive(false);
        _helpImage_Crack->GetNode().SetActive(false);
        _headBar->SetActive(false);
        _progressBar->SetActive(false);
        _helpText->GetNode().SetActive(false);
        _timerText->GetNode().SetActive(false);
        // The window now closes by itself; OnShow brings the button back.
        _hideButton->GetNode().SetActive(false);
        StartRoutine(Burst());
        break;
    }
}

Routine EggWindow::Burst() {
    // Keeps Update from animating the egg during the burst.
    _isLocked = true;
    _coldEggImage->SetEnabled(false);
    _warmEggImage->SetEnabled(false);
    for (const Handle<TweenAnimation>& piece : _eggParts) {
        piece->GetNode().SetActive(true);
        piece->Restart();
    }
    ShowEffect("Open", true);
    // Leaves the pieces and the Open effect a moment on screen before the window goes.
    co_await Seconds(0.2f);
    Hide();
}

} // namespace Source
