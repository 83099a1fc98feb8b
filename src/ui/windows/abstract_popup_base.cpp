/*
 * Carries a window through opening and closing, with _state deciding what each step may do. Show
 * runs OnShow, which connects the buttons and starts the open transition, then guards against
 * stray taps, activates the panel, calls OnShowLate and reports the window. Hide and Close run
 * OnHide, which starts the close transition, and the panel goes inactive when that ends. An
 * override of OnShow or OnHide must call the base, or the state does not move. By default a
 * language switch repeats the showing with the saved argument.
 */
#include "ui/windows/abstract_popup_base.h"

#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "engine/base/process.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/input/pointer_system.h"
#include "engine/widgets/input/tap_guard.h"
#include "presentation/model/view_events.h"
#include "ui/animations/ui_animation_container.h"
#include "ui/localization/lang.h"

namespace Corvane::PopupSystem {
namespace {

Handle<Node> ChildNamed(const Node& parent, std::string_view name) {
    return parent.Children().FirstOrDefault(
        [&](const auto& child) { return child->Name() == name; });
}

// A count, so that scopes can nest: when the inner of two ends, the depth falls from 2 to 1 and
// the outer still holds.
struct OpeningByItselfDepth {
    int Depth = 0;
};

} // namespace

OpeningByItself::OpeningByItself() { ++Global<OpeningByItselfDepth>().Depth; }

OpeningByItself::~OpeningByItself() { --Global<OpeningByItselfDepth>().Depth; }

bool OpeningByItself::IsActive() {
    // While no pointer event is being handled, no tap can have asked for the window, so it counts
    // as opening by itself even outside a scope.
    return Global<OpeningByItselfDepth>().Depth > 0 ||
           !Engine::PointerSystem::Current().IsHandlingPointer();
}

void AbstractPopupBase::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _panel, _darkBackground, _playOpenSound, _playCloseSound,
                    AnimationContainer);
    fields.Handler("HandleCloseButton", &AbstractPopupBase::HandleCloseButton);
    fields.Handler("Hide", &AbstractPopupBase::Hide);
    fields.Handler("Close", &AbstractPopupBase::Close);
}

// The frames name their parts alike, which spares every window from pointing at them.
void AbstractPopupBase::OnLoaded() {
    // Parts set in the asset win; the search by name only fills the gaps.
    if (!_panel) _panel = ChildNamed(GetNode(), "Panel");
    if (!_panel) throw FormatError("A window needs a \"_panel\" or a child named \"Panel\"");
    const Handle<Node> shade = ChildNamed(GetNode(), "Shade");
    if (!_darkBackground && shade) _darkBackground = shade->GetComponent<Button>();
    if (!AnimationContainer) AnimationContainer = GetNode().GetComponent<UIAnimationContainer>();
    OnValidate();
}

void AbstractPopupBase::Awake() {
    // Inactive components are included, and all are initialised before OnAwake, which may rely on
    // them.
    for (const auto& initable : GetNode().GetComponentsBelow<IInitable>(Inactive::Include)) {
        initable->Init();
    }
    OnAwake();
    DisableView();
}

void AbstractPopupBase::Start() {
    OnStart();
    GetNode().SetLocalPosition({});
}

template <class Steps> void AbstractPopupBase::RunShowing(const Steps& steps) {
    try {
        steps();
    } catch (...) {
        // Reset on failure too, or a later showing would pass for a repeated one.
        _isShownAgain = false;
        throw;
    }
    _isShownAgain = false;
}

void AbstractPopupBase::Show(PopupArgument args) {
    // Both answers are taken before OnShow, which moves the state on.
    const bool isOpening = !IsOpenOrOpening(_state);
    const bool isOpeningByItself = isOpening && OpeningByItself::IsActive();
    _args = args;
    // A window open already ends what its last showing listened to, and reports nothing again.
    if (isOpening) {
        _showing = Make<Object>();
    } else {
        EndShowing();
    }
    _isShownAgain = !isOpening;
    const auto showing = [&] {
        OnShow(args);
        // OnShow may itself have hidden the window, and then there is nothing to guard.
        if (isOpening && IsOpenOrOpening(_state)) GuardTaps(isOpeningByItself);
        EnablePanel();
        OnShowLate();
    };
    RunShowing(showing);
    // Removed before it is added, so that showing an open window again leaves one listener, not
    // two.
    StopFollowingLanguage();
    Localization::Lang::OnSuccessSwitch().Add(this, &AbstractPopupBase::FollowLanguageSwitch);
    OnShowPopup(Type());
}

void AbstractPopupBase::OnLanguageSwitched() { ShowAgain(_args); }

// Fills an open window anew without the panel, sound, tap guard and report of Show. The base
// OnShow returns early while the window is open, so no second transition starts.
void AbstractPopupBase::ShowAgain(const PopupArgument& args) {
    EndShowing();
    _isShownAgain = true;
    RunShowing([&] {
        OnShow(args);
        OnShowLate();
    });
}

void AbstractPopupBase::EndShowing() {
    _showing = Make<Object>();
    ReleaseDisableSubscriptions();
}

void AbstractPopupBase::FollowLanguageSwitch() {
    if (IsOpenOrOpening(_state)) OnLanguageSwitched();
}

void AbstractPopupBase::OnDestroy() {
    StopFollowingLanguage();
    ReleaseAllSubscriptions();
}

void AbstractPopupBase::StopFollowingLanguage() {
    Localization::Lang::OnSuccessSwitch().Remove(this, &AbstractPopupBase::FollowLanguageSwitch);
}

void AbstractPopupBase::ShowWithTimer(float time, PopupArgument args) {
    Show(std::move(args));
    StartRoutine(CallAfter(Seconds(time), {this, &AbstractPopupBase::Hide}));
}

void AbstractPopupBase::Hide() {
    StopFollowingLanguage();
    try {
        UnsubscribeButtons();
        OnHide();
        EndShowing();
    } catch (const std::exception&) {
        // A window that was never shown may have nothing to clean up; the history must still hear.
    }
    OnClosePopup(Type());
}

// Unlike Hide, lets an exception from the cleanup reach the caller, and the closing is then not
// reported.
void AbstractPopupBase::Close() {
    StopFollowingLanguage();
    UnsubscribeButtons();
    OnHide();
    _showing = Make<Object>();
    OnClosePopup(Type());
}

void AbstractPopupBase::OnShow(const PopupArgument&) {
    // An open window keeps its buttons and its transition; mapping the buttons again would log
    // each as a duplicate.
    if (IsOpenOrOpening(_state)) return;
    MapButtonClickCallbacks();
    SubscribeButtons();
    // Set before the transition runs: without an animation container the end is called at once and
    // sets Opened, which a later assignment would undo.
    _state = UIElementState::TransitionOpen;
    RunTransition(UITransitionTrigger::Open, {this, &AbstractPopupBase::OnOpenTransitionEnd});
}

void AbstractPopupBase::OnHide() {
    if (!IsOpenOrOpening(_state)) return;
    // The second tap of a double tap that closed the window would press what lay under it.
    Engine::PointerSystem& pointer = Engine::PointerSystem::Current();
    if (IsLockInput() && pointer.IsHandlingPointer())
        pointer.SwallowPressesFor(TapGuard::DoubleTapSeconds);
    // Set first for the same reason, as the end may follow at once and set Closed.
    _state = UIElementState::TransitionClose;
    RunTransition(UITransitionTrigger::Close, {this, &AbstractPopupBase::OnCloseTransitionEnd});
}

void AbstractPopupBase::RunTransition(UITransitionTrigger trigger, const Action<>& onEnd) {
    AnimationContainer ? AnimationContainer->Trigger(trigger, false, onEnd) : onEnd();
}

void AbstractPopupBase::GuardTaps(bool isOpeningByItself) {
    TapGuard& guard = TapGuard::On(GetNode());
    guard.Clear();
    if (!IsLockInput()) return;
    // The second tap of a double tap would land on what the first one opened.
    if (!isOpeningByItself) return guard.GuardFor(TapGuard::DoubleTapSeconds);
    _shownByItselfAt = Clock::UnscaledTime();
    // The transition has already ended, so no later call would release a hold; a timed guard takes
    // its place.
    if (_state == UIElementState::Opened) return guard.GuardFor(OpeningByItself::GuardSeconds);
    // Taps stay blocked until OnOpenTransitionEnd releases the hold.
    guard.Hold();
}

void AbstractPopupBase::OnOpenTransitionEnd() {
    _state = UIElementState::Opened;
    const Handle<TapGuard> guard = GetNode().GetComponent<TapGuard>();
    // Only a window that opened by itself, with a transition still running, holds its guard.
    if (!guard || !guard->IsHeld()) return;
    guard->Release();
    // The time already spent opening counts towards the guard. If GuardSeconds were 1 and opening
    // took 0.4, 0.6 would remain, unless AfterOpenSeconds is longer.
    const float seen = Clock::UnscaledTime() - _shownByItselfAt;
    guard->GuardFor(
        std::max(OpeningByItself::AfterOpenSeconds, OpeningByItself::GuardSeconds - seen));
}

void AbstractPopupBase::OnCloseTransitionEnd() {
    _state = UIElementState::Closed;
    DisableView();
}

void AbstractPopupBase::EnablePanel() {
    if (IsTopMost()) _panel->Parent()->SetAsLastSibling();
    // Comes second, so a custom index wins over being topmost.
    if (IsCustomSiblingIndex()) _panel->Parent()->SetSiblingIndex(CustomSiblingIndex());
    SetViewActive(true);
    PlaySound(_playOpenSound, "sfx_ui_open");
}

void AbstractPopupBase::DisableView() {
    SetViewActive(false);
    PlaySound(_playCloseSound, "sfx_ui_close");
}

void AbstractPopupBase::SetViewActive(bool isActive) {
    _panel->SetActive(isActive);
    if (_darkBackground) _darkBackground->GetNode().SetActive(isActive);
}

void AbstractPopupBase::PlaySound(std::optional<bool> isWanted, const char* key) const {
    // Left unset, the choice follows the dark background: windows with one make the sound, others
    // stay silent.
    if (!isWanted.value_or(static_cast<bool>(_darkBackground))) return;
    ViewEventBus::Publish(EventAudioTrigger{.Key = key});
}

void AbstractPopupBase::MapButton(const Handle<Button>& button, Action<> callback) {
    // The first callback stays when a button is mapped twice.
    if (_buttonClickCallbacks.TryAdd(button, std::move(callback))) return;
    Log::Error(Format("You try twice subscribe on {0}", button->GetNode().Name()));
}

void AbstractPopupBase::UnmapButton(const Handle<Button>& button) {
    const Action<>* callback = _buttonClickCallbacks.Find(button);
    if (!callback) return Log::Error("You try twice unsubscribe from button");
    // Done before the entry is removed, because the callback pointer refers into the map. A button
    // that is gone still loses its entry.
    if (button) button->Clicked.Remove(*callback);
    _buttonClickCallbacks.Remove(button);
}

void AbstractPopupBase::SubscribeButtons() {
    for (const auto& [button, callback] : _buttonClickCallbacks) button->Clicked.Add(callback);
}

// Empties the map as well, so that the next opening can map the same buttons again.
void AbstractPopupBase::UnsubscribeButtons() {
    for (const Handle<Button>& button : _buttonClickCallbacks.Keys()) UnmapButton(button);
}

} // namespace Corvane::PopupSystem
