/*
 * Binds one chest at a time to the images, the title and the price button. Set drops the previous
 * chest, paints what stays fixed, and leaves the price to a listener on the chest's IsFree, so
 * that a change of that flag redraws it. A change of currency takes a separate path that only
 * updates the button. Both subscriptions are keyed by this widget, and OnDestroy removes them.
 */
#include "cards/ui/card_chest_widget.h"

#include "cards/chests/card_chest_window.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/balance/card_chest_data.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void PetChestRarityContent::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, RarityType, ItemBackSprite, ShineColor);
}

void CardChestWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _chestImage, _shineImage, _backImage, _titleText,
                    _priceButton);
    fields("_rarityContents", _rarityContents);
    fields.Handler("Btn_Purchase", &CardChestWidget::Btn_Purchase);
}

void CardChestWidget::OnInit() {
    Get::ViewVars().Currencies.KeyModified.Add(this, &CardChestWidget::OnCurrencyChanged);
}

// A null chest only unbinds: the pictures and texts drawn last stay as they were.
void CardChestWidget::Set(const Shared<CardChestData>& chest) {
    Unbind();
    _chest = chest;
    if (!_chest) return;
    _chestImage->SetSprite(_chest->Icon);
    Get::LocalizationUtils().SetLocalizeText(_titleText, _chest->GetTitleLocationPair());
    const RarityType rarity = _chest->RarityType;
    // A rarity without an entry keeps the back image and shine colour already there.
    if (const PetChestRarityContent* look = _rarityContents.Find(
            [rarity](const PetChestRarityContent& entry) { return entry.RarityType == rarity; })) {
        if (look->ItemBackSprite) _backImage->SetSprite(look->ItemBackSprite);
        _shineImage->SetColor(look->ShineColor);
    }
    // SetPrice has no other caller, so the first price comes through this listener too.
    _chest->IsFree.AddListener(this, &CardChestWidget::SetPrice, true);
}

void CardChestWidget::SetPrice(bool isFree) {
    if (!_chest) return;
    // Written first, so that the flag is in place when the button takes the price.
    _priceButton->IsFree = isFree;
    _priceButton->Set(CurrencyType::Hard, static_cast<float>(_chest->Price), 0,
                      _chest->GetPriceText(), MidpointRounding::ToEven);
}

void CardChestWidget::UpdatePurchaseButtonState() { _priceButton->UpdateButton(); }

void CardChestWidget::Btn_Purchase() {
    if (!_chest) return;
    const auto window =
        PopupManager::Instance()->GetPopupByType<CardChestWindow>(PopupType::CardChestWindow);
    if (!window) return;
    window->Show();
    window->Set(_chest);
}

void CardChestWidget::VClose(bool instantly) {
    UIElement::VClose(instantly);
    // The chest itself is kept; its price follows IsFree again after the next Set.
    if (_chest) _chest->IsFree.RemoveListenersOf(this);
}

void CardChestWidget::Unbind() {
    if (_chest) _chest->IsFree.RemoveListenersOf(this);
    _chest = nullptr;
}

void CardChestWidget::OnDestroy() {
    // The chest is shared and can outlive the widget, so its listener must go before the widget
    // does.
    Unbind();
    Get::ViewVars().Currencies.KeyModified.RemoveAllOf(this);
    UIElement::OnDestroy();
}

} // namespace Source
