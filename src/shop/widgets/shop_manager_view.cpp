/*
 * Decides which manager offers are visible, how each looks and what its button does. UpdateView
 * works out the whole tile from ViewCommonVars and the player's progress, and ShopManagerBar calls
 * it for each of its tiles. Between those calls an enabled tile follows ActiveManagerOffers
 * through its listener. A press publishes a purchase request, which the consumable kind may hold
 * back behind a confirmation window.
 */
#include "shop/widgets/shop_manager_view.h"

#include "core/events/buses.h"
#include "core/text/time_span_utils.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "state/progress/progress_storage_service.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr int WarningWindowHeight = 645;

// Without progress data no bundle counts as open, so UpdateView hides the offers that are not yet
// bought.
bool IsOpenAsBundle(const std::string& storeId) {
    const auto& progress = Get::Service<ProgressStorageService>()->ProgressData();
    return progress && progress->ActiveIapsModel.Any([&](const Shared<ActiveIapModel>& bundle) {
        return bundle->StoreId == storeId;
    });
}

} // namespace

void ShopManagerView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, Object, PurchaseButton);
    fields.Optional("OfferPanel", OfferPanel);
    HARTHOLD_FIELDS(fields.Required, StoreID, PriceText, PurchasedImage, Type);
}

void ShopManagerView::UpdateView() {
    auto& vars = Get::ViewVars();
    const bool purchased = vars.ActiveManagerOffers.Value().Contains(Type);
    SetPurchasedState(purchased);
    if (!purchased && !IsOpenAsBundle(StoreID)) {
        Object->SetActive(false);
        return;
    }
    const List<LocationType>* locations = vars.ManagerMapping.Value().Find(Type);
    // A manager type without a mapping is hidden, even when it was bought.
    Object->SetActive(locations && locations->Contains(vars.CurrentLocationType.Value()));
    const Shared<IAPItemInfo> item = vars.IapItems.Value().FirstOrDefault(
        [&](const Shared<IAPItemInfo>& entry) { return entry->StoreId() == StoreID; });
    // When the store has no such item, the price text stays as it was.
    if (item) PriceText->SetText(item->LocalizePriceWithCurrencyCode());
}

// Only a bought tile is moved; going back to not bought restores the button, but not the tile's
// former place. Without an OfferPanel the button's own node is hidden instead.
void ShopManagerView::SetPurchasedState(bool purchased) {
    if (purchased) Object->SetAsLastSibling();
    (OfferPanel ? *OfferPanel : PurchaseButton->GetNode()).SetActive(!purchased);
    PurchasedImage->SetActive(purchased);
}

// Changes only the bought look. Whether the tile is visible at all is settled by the next
// UpdateView.
void ShopManagerView::UpdatePurchaseState(const List<ManagerOfferType>& purchased) {
    SetPurchasedState(purchased.Contains(Type));
}

void ShopManagerView::OnEnable() {
    // The returned listener is kept because OnDisable needs it to remove this one subscription.
    _listener = Get::ViewVars().ActiveManagerOffers.AddListener(
        this, &ShopManagerView::UpdatePurchaseState, true);
    PurchaseButton->Clicked.Add(this, &ShopManagerView::Btn_PurchaseManager);
}

void ShopManagerView::OnDisable() {
    PurchaseButton->Clicked.Remove(this, &ShopManagerView::Btn_PurchaseManager);
    Get::ViewVars().ActiveManagerOffers.RemoveListener(_listener);
}

void ShopManagerView::Btn_PurchaseManager() {
    ViewEventBus::Publish(
        EventRequestPurchaseIapItem{.ItemId = StoreID, .AdditionalAction = OnIapSuccess});
}

void ShopConsumableManagerView::Describe(Fields& fields) {
    ShopManagerView::Describe(fields);
    fields.Required("_locationType", _locationType);
}

void ShopConsumableManagerView::Btn_PurchaseManager() {
    const auto event = Get::ViewVars().EventLocations.Value().FirstOrDefault(
        [&](const auto& origin) { return origin->LocationType == _locationType; });
    // The warning comes only in the last third of the event. With a total of 9000 seconds, 3000
    // left still buys at once, while 2999 left asks first. If no event is found for the location,
    // the purchase also goes straight through.
    if (!event || event->EventLocationLeftSeconds >= event->EventLocationTotalDuration / 3) {
        ShopManagerView::Btn_PurchaseManager();
        return;
    }
    // Written once in a sentence, not ticking: "5 h 10 min" rather than a countdown's "05 h 10
    // min".
    const std::string timeLeft = TimeSpanUtils::TimeSpanToShortFormatLocalized(
        TimeSpan::FromSeconds(static_cast<double>(event->EventLocationLeftSeconds)), true);
    // The confirm action names the base class method outright; a plain call would come back to
    // this override and ask again. No action is given for the other button.
    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{
            .Title = Lang::Get("Inventory.Confirmation", ESheet::Interface),
            .Description =
                Format(Lang::Get("consumable_managers_warning_popup", ESheet::Bundles), timeLeft),
            .YesButtonText = Lang::Get("Button.Yes.Upper", ESheet::Interface),
            .NoButtonText = Lang::Get("Button.No.Upper", ESheet::Interface),
            .ConfirmAction = {this, [this] { ShopManagerView::Btn_PurchaseManager(); }},
            .CatType = CatType::StarCat,
            .Size = WarningWindowHeight});
}

void ShopManagerBar::Describe(Fields& fields) { fields.Required("_managerBars", _managerBars); }

void ShopManagerBar::Init() { UpdateView(); }

void ShopManagerBar::UpdateView() {
    for (const Handle<ShopManagerView>& view : _managerBars) view->UpdateView();
}

} // namespace Source
