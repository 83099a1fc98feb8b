/*
 * Keeps a lookup from ids to controls, filled by registration events, and opens the hint window
 * for the control that a request names. There is one window for all hints, so `_isHintOnMagic`
 * tells whether the present one is to close by itself, which Update does when the timer runs out.
 */
#include "presentation/hints/hint_click_service.h"

#include "presentation/hints/hint_click_element.h"
#include "presentation/model/view_events.h"
#include "quests/model/hint_click_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

constexpr float EnergyHintSeconds = 2;

bool IsHintShowing() { return PopupManager::Instance()->IsPopupShowed(PopupType::HintClickWindow); }

Handle<IPopup> HintWindow() {
    return PopupManager::Instance()->GetPopupByType(PopupType::HintClickWindow);
}

} // namespace

void HintClickService::Init() {
    SubscribeOnView(&HintClickService::OnRegister);
    SubscribeOnView<EventRequestShowHintOnMagicPanel>(&HintClickService::ShowEnergyHint);
}

void HintClickService::Update(float deltaTime, float) {
    // The timer runs only while the window is showing.
    if (!_isHintOnMagic || !IsHintShowing()) return;
    _hintTimer -= deltaTime;
    if (_hintTimer <= 0) HintWindow()->Hide();
}

void HintClickService::ShowClickHint(const std::string& hintId) {
    // Cleared first, so that Update does not close an ordinary hint with the timer of an earlier
    // energy hint.
    _isHintOnMagic = false;
    if (const Handle<HintClickElement> element = _hintElementsLookup.GetOr(hintId)) {
        HintWindow()->Show(HintClickWindowArgs{.Element = element});
    }
}

void HintClickService::HideHint(HintClickElementType type) {
    if (!IsHintShowing()) return;
    const Handle<HintClickElement> element = HintWindow()->Args().As<HintClickWindowArgs>().Element;
    // The element may be gone while its hint is still open, so it is tested before its type is
    // read.
    if (element && element->Type() == type) HintWindow()->Hide();
}

// The first living element keeps an id.
void HintClickService::OnRegister(const EventRegisterHintClickElement& e) {
    if (!e.IsRegistering)
        _hintElementsLookup.Remove(e.HintClickId);
    else if (!_hintElementsLookup.GetOr(e.HintClickId))
        _hintElementsLookup.Set(e.HintClickId, e.HintClickElement);
}

void HintClickService::ShowEnergyHint() {
    // The flag and the timer are set before the early return: a request that comes while the
    // window is open restarts the two seconds instead of showing it again.
    _isHintOnMagic = true;
    _hintTimer = EnergyHintSeconds;
    const Handle<HintClickElement> element =
        _hintElementsLookup.GetOr(NameOf(HintClickElementType::NotEnoughMagic));
    if (!element || IsHintShowing()) return;
    HintWindow()->Show(
        HintClickWindowArgs{.Element = element, .ShowTapCircle = false, .FlipVertically = true});
}

} // namespace Source
