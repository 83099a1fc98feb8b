/*
 * Takes a widget through its opening and closing. Open and Close set the transitional state, raise
 * the start events, start the transition and pass the call on to the child elements; the end
 * callback sets the final state and raises the end events. With neither a container nor a custom
 * duration the callback runs at once, inside StartTransition, so the end events come before the
 * children's turn. Init sets up the components below and then forces the first toggle.
 */
#include "ui/elements/ui_element.h"

#include "core/scene/coroutine_helper.h"
#include "engine/widgets/rect_transform.h"
#include "screens/hud/ingame_hud.h"
#include "ui/animations/ui_animation_container.h"
#include "ui/windows/popup_manager.h"

namespace Source::UI {
namespace {

void ClearIfUnchanged(Signal<>& oneShot, const Signal<>& before) {
    // A handler that subscribed during the raise has changed the signal, and clearing it would
    // lose that new subscription.
    if (oneShot == before) oneShot.Clear();
}

void RaiseEndEvents(const Signal<>& persistent, const BoundCalls& bound, Signal<>& oneShot) {
    const Signal<> before = oneShot;
    Guarded([&] {
        persistent();
        bound();
        oneShot();
    });
    ClearIfUnchanged(oneShot, before);
}

} // namespace

void UIElement::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, OpenedInitially, BlocksHudPanels, ChildElements, AnimationContainer,
                    UOnStartOpen, UOnStartClose, UOnEndOpen, UOnEndClose);
    fields.Handler("Open", &UIElement::OpenAnimated);
    fields.Handler("Close", &UIElement::CloseAnimated);
    fields.Handler("Toggle", &UIElement::ToggleAnimated);
    fields.Handler("AutoToggle", &UIElement::AutoToggleAnimated);
    fields.Handler("_SoftClose", &UIElement::SoftClose);
}

void UIElement::Init() {
    // Set before the work starts, so a repeated or nested call returns at once.
    if (std::exchange(_initialized, true)) return;
    for (const auto& initable : GetNode().GetComponentsBelow<IInitable>(Inactive::Include)) {
        initable->Init();
    }
    // Starting from the opposite state makes the first toggle run in full.
    _state = OpenedInitially ? UIElementState::Closed : UIElementState::Opened;
    Toggle(OpenedInitially, true);
    OnInit();
}

void UIElement::Open(bool instantly) {
    if (IsActive()) return;
    _state = UIElementState::TransitionOpen;
    GetNode().SetActive(true);

    const Signal<> oneShot = OnNextStartOpen;
    const bool wereRaised = Guarded([this] {
        OnStartOpen();
        OnNextStartOpen();
        UOnStartOpen();
    });
    // A start handler closed the widget again, and Close has already dealt with it; going on would
    // start the opening over that.
    if (wereRaised && !IsActive()) return;
    ClearIfUnchanged(OnNextStartOpen, oneShot);

    StartTransition(UITransitionTrigger::Open, instantly, {this, &UIElement::OnOpenTransitionEnd});
    for (const Handle<UIElement>& child : ChildElements) child->Open(instantly);
    if (BlocksHudPanels) SetHudPanelsBlocked(true);
    VOpen(instantly);
    _isSoftClose = false;
}

void UIElement::Close(bool instantly) {
    if (!IsActive()) return;
    _state = UIElementState::TransitionClose;

    const Signal<> oneShot = OnNextStartClose;
    const bool wereRaised = Guarded([this] {
        OnStartClose();
        UOnStartClose();
        OnNextStartClose();
    });
    if (wereRaised && IsActive()) return;
    ClearIfUnchanged(OnNextStartClose, oneShot);

    StartTransition(UITransitionTrigger::Close, instantly,
                    {this, &UIElement::OnCloseTransitionEnd});
    for (const Handle<UIElement>& child : ChildElements) child->Close(instantly);
    if (BlocksHudPanels) SetHudPanelsBlocked(false);
    VClose(instantly);
    _isSoftClose = false;
}

void UIElement::Toggle(bool open, bool instantly) { open ? Open(instantly) : Close(instantly); }

void UIElement::AutoToggle(bool instantly) { Toggle(!IsActive(), instantly); }

bool UIElement::SoftClose() {
    // Set ahead of the closing, so that code run by it can tell the soft kind; Close resets it at
    // its end.
    _isSoftClose = true;
    return TrySoftClose();
}

bool UIElement::TrySoftClose() {
    Close();
    return true;
}

RectTransform& UIElement::GetRectTransform() const { return RectTransform::Of(GetNode()); }

void UIElement::PoolReset() { ReleaseAllSubscriptions(); }

void UIElement::StartTransition(UITransitionTrigger trigger, bool instantly,
                                const Action<>& onEnd) {
    // A delayed end left over from the previous transition would otherwise set the wrong state,
    // such as Opened in the middle of closing.
    std::exchange(_delayedEnd, {}).Stop();
    const std::optional<float> customDuration = GetCustomTransitionDuration(trigger);
    if (AnimationContainer) {
        AnimationContainer->Trigger(trigger, instantly, onEnd, customDuration);
    } else if (customDuration) {
        _delayedEnd = CoroutineExtensions::After(this, *customDuration, onEnd);
    } else {
        onEnd();
    }
}

void UIElement::OnOpenTransitionEnd() {
    _state = UIElementState::Opened;
    RaiseEndEvents(OnEndOpen, UOnEndOpen, OnNextEndOpen);
}

void UIElement::OnCloseTransitionEnd() {
    _state = UIElementState::Closed;
    // The node goes off at the end and not at the start, so the closing animation can be seen. It
    // goes off before the events, so a handler that opens the widget again is not undone.
    GetNode().SetActive(false);
    RaiseEndEvents(OnEndClose, UOnEndClose, OnNextEndClose);
}

void UIElement::SetHudPanelsBlocked(bool isBlocked) {
    const Handle<PopupManager> windows = PopupManager::Instance();
    const auto hud = windows ? windows->GetPopupByType<IngameHud>(PopupType::IngameHud) : nullptr;
    // Without a window manager or a HUD there is nothing to block.
    if (!hud) return;
    isBlocked ? hud->BlockSecondaryPanels(this) : hud->UnblockSecondaryPanels(this);
}

} // namespace Source::UI
