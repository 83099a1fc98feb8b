/*
 * Fills the texts of the purchase popups, keeps them in front while shown, and enables the restore
 * button only while a restore is available. A press just publishes a request on the view bus, and
 * its subscribers do the work.
 */
#include "shop/purchase/purchase_popups.h"

#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_events.h"
#include "ui/localization/localization_utils.h"

namespace Source {

void PurchaseErrorPopup::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_text", _text);
}

void PurchaseErrorPopup::Set(const LocalizationPair& customText) {
    Get::LocalizationUtils().SetLocalizeText(_text, customText);
}

void PurchaseErrorPopup::Update() {
    // Repeated on each update, since a sibling added later would be drawn over it. The parent is
    // moved because the order counts among its own siblings.
    if (IsShowed()) _panel->Parent()->SetAsLastSibling();
}

void PurchaseSuccessPopup::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    fields.Required("_text", _text);
}

// Takes finished text, not a localization pair, so the caller localizes it.
void PurchaseSuccessPopup::Set(const std::string& customText) { _text->SetText(customText); }

void PurchaseSuccessPopup::Update() {
    if (IsShowed()) _panel->Parent()->SetAsLastSibling();
}

void PurchaseRestoreButton::Describe(Fields& fields) {
    fields.Required("_button", _button);
    fields.Handler("Btn_RestorePurchases", &PurchaseRestoreButton::Btn_RestorePurchases);
}

void PurchaseRestoreButton::OnEnable() {
    _listener = Get::ViewVars().IsIapRestoreAvailable.AddListener(
        this, &PurchaseRestoreButton::OnRestoreAvailable, true);
}

void PurchaseRestoreButton::OnDisable() {
    // Needs the handle stored by `OnEnable`, so the two must stay paired.
    Get::ViewVars().IsIapRestoreAvailable.RemoveListener(_listener);
}

void PurchaseRestoreButton::OnRestoreAvailable(bool isAvailable) {
    _button->SetInteractable(isAvailable);
}

void PurchaseRestoreButton::Btn_RestorePurchases() {
    if (!_button->IsInteractable()) return;
    ViewEventBus::Publish(EventRequestRestorePurchases{});
}

} // namespace Source
