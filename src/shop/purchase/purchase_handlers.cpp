/*
 * Opens and closes windows in answer to purchase and restore events. An initiated purchase opens
 * the connection popup, and a completed shop purchase or a failure closes it. A restore request
 * opens the loading popup, and its result closes it before the outcome is shown. The handlers keep
 * no state of their own, so each wait lasts until its closing event arrives.
 */
#include "shop/purchase/purchase_handlers.h"

#include "core/scene/coroutine_helper.h"
#include "core/utilities/misc_extensions.h"
#include "online/api_service.h"
#include "shop/purchase/purchase_popups.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr auto TitleColor = "#57BA4A";

PopupManager& Popups() { return *PopupManager::Instance(); }

// The popup is shown first and then looked up, because the text is set on the instance; if none is
// found, the text is dropped.
void ShowError(const LocalizationPair& text) {
    Popups().ShowPopup(PopupType::OperationFailedPopup);
    if (const auto popup =
            Popups().GetPopupByType<PurchaseErrorPopup>(PopupType::OperationFailedPopup))
        popup->Set(text);
}

} // namespace

void UIIapItemPurchaseHandler::Init() {
    Subscribe<EventIapItemPurchaseInitiated>(&UIIapItemPurchaseHandler::OnPurchaseInitiated);
    Subscribe<EventShopItemPurchased>(&UIIapItemPurchaseHandler::OnShopItemPurchased);
    Subscribe(&UIIapItemPurchaseHandler::OnPurchaseFailed);
}

void UIIapItemPurchaseHandler::OnPurchaseInitiated() {
    Popups().ShowPopup(PopupType::IapConnectionPopup);
}

// Runs on the event published after the rewards are granted, not on the store's own report, so the
// wait covers the grant too.
void UIIapItemPurchaseHandler::OnShopItemPurchased() {
    Popups().HidePopupByType(PopupType::IapConnectionPopup);
}

void UIIapItemPurchaseHandler::OnPurchaseFailed(const EventIapItemPurchaseFailed& e) {
    // Closed before the source is checked, so a failure from any source ends the wait.
    Popups().HidePopupByType(PopupType::IapConnectionPopup);
    if (e.Source != PurchaseFailedSource::Store) return;
    // A store that is not ready names no product: the title is then left out, colour and all,
    // and the texts read well without it.
    const std::string title =
        e.LocalizedTitle.empty() ? "" : MiscExtensions::SetColorTag(e.LocalizedTitle, TitleColor);
    const LocalizationPair text("PurchaseIapItem.Failed", ESheet::Interface, title, "Unknown");
    if (Get::Service<BackendApi::ApiService>()->IsApiEnabled()) {
        // The description is resolved to a plain string here, while `ShowError` below passes the
        // pair on unresolved.
        Popups().ShowPopup(
            PopupType::ConfirmWindow,
            ConfirmWindowArgs{.Title = Lang::Get("Purchase.Error.Title", ESheet::Interface),
                              .Description = text.Localized(),
                              .YesButtonText = Lang::Get("ContinueButton", ESheet::Interface),
                              .CanCanceled = false,
                              .IsForceTop = true,
                              .CatType = CatType::SadCat});
        return;
    }
    ShowError(text);
}

void UIRestorePurchaseHandler::Init() {
    // The request comes over the view bus, where the restore button publishes it; the result is
    // subscribed to separately.
    SubscribeOnView<EventRequestRestorePurchases>(&UIRestorePurchaseHandler::OnRequestRestore);
    Subscribe(&UIRestorePurchaseHandler::OnRestoreResult);
}

void UIRestorePurchaseHandler::OnRequestRestore() {
    Popups().ShowPopup(PopupType::GenericLoadingPopup);
}

void UIRestorePurchaseHandler::OnRestoreResult(const EventPurchaseRestoreResult& e) {
    const bool success = e.Success;
    // The answer may come while the request is still being delivered, before the loading popup is
    // open; waiting for the next update lets the hide follow the show. `success` is copied because
    // the event may be gone by then.
    CoroutineHelper::NextUpdate({this, [success] {
                                     Popups().HidePopupByType(PopupType::GenericLoadingPopup);
                                     ShowError(LocalizationPair(success ? "RestorePurchase.Success"
                                                                        : "RestorePurchase.Fail",
                                                                ESheet::Interface));
                                 }});
}

} // namespace Source
