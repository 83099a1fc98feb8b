/*
 * Switches between two nodes as the shared availability variable changes, listening only while
 * enabled. Enabling also publishes a refresh request, so the variable need not stay at an old
 * answer.
 */
#include "services/ads/ui_ads_button.h"

#include "core/events/buses.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "presentation/model/view_common_vars.h"
#include "services/model/ads_events.h"

namespace Source {

void UIAdsButton::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _availableState, _unavailableState);
}

void UIAdsButton::OnEnable() {
    ViewEventBus::Publish(EventRequestRewardedVideoRefresh{});
    Get::ViewVars().IsRewardedVideoAvailable.AddListener(this, &UIAdsButton::Show, true);
}

// Pairs with OnEnable, so that repeated enabling does not pile up listeners.
void UIAdsButton::OnDisable() { Get::ViewVars().IsRewardedVideoAvailable.RemoveListenersOf(this); }

void UIAdsButton::Show(bool isAvailable) {
    _availableState->SetActive(isAvailable);
    _unavailableState->SetActive(!isAvailable);
}

} // namespace Source
