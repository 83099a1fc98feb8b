/*
 * Shows one chest and sends a purchase request when its button is pressed. Set copies what is
 * shown and keeps the chest for the button, while the markers are worked out from the slots'
 * chances and the card pool. The window neither spends gems nor rolls cards; it publishes an event
 * on the view bus and leaves both to the chest service.
 */
#include "cards/chests/card_chest_window.h"

#include "cards/model/card_events.h"
#include "core/events/buses.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/balance/global_economy.h"
#include "ui/localization/localization_utils.h"

namespace Source {

namespace {

// The sum is only compared with 0, so its scale does not matter: one slot with a chance for the
// rarity is enough to show its marker.
float WeightOf(const CardChestData& chest, RarityType rarity) {
    float sum = 0;
    for (const CardChanceData& slot : chest.Cards)
        for (const ChestRarityChanceData& chance : slot.CardsChance)
            if (chance.RarityType == rarity) sum += chance.Value;
    return sum;
}

// A card's group is read from its first upgrade level, and a card without levels counts for no
// group. An empty pool gives false for every group.
bool PoolHolds(const CardChestData& chest, CardTypeGroup group) {
    const GlobalEconomy& economy = Get::GlobalEconomy();
    return chest.PetsPool.Any([&](CardType type) {
        const auto levels = economy.GetCardUpgrades(type);
        return !levels.IsEmpty() && levels.First()->CardTypeGroup == group;
    });
}

} // namespace

void CardChestWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _chestImage, _titleBackground, _titleText, _shardCountText,
                    _contentsText, _priceButton, _commonMarker, _rareMarker, _epicMarker,
                    _legendaryMarker, _petMarker, _itemMarker, _visitorMarker, _supervisorMarker);
    fields("_titleColors", _titleColors);
}

void CardChestWindow::MapButtonClickCallbacks() {
    MapButton(_priceButton->Button(), {this, &CardChestWindow::Btn_Purchase});
}

void CardChestWindow::Set(const Shared<CardChestData>& chest) {
    if (!chest) return;
    // A copy of the flag at this moment: a chest that turns free while the window is open needs
    // another Set.
    _priceButton->IsFree = chest->IsFree.Value();
    _priceButton->Set(CurrencyType::Hard, static_cast<float>(chest->Price), 0,
                      chest->GetPriceText(), MidpointRounding::ToEven);

    _chest = chest;
    _chestImage->SetSprite(chest->Icon);
    Get::LocalizationUtils().SetLocalizeText(_titleText, chest->GetTitleLocationPair());
    Get::LocalizationUtils().SetLocalizeText(_contentsText, chest->GetCardsDescriptionText());
    _shardCountText->SetText(Format("{0}", chest->TotalShards));

    const int rarity = static_cast<int>(chest->RarityType);
    const Color* color = _titleColors.Find(rarity);
    // A rarity without a colour of its own takes the entry for -1, or white if that is missing
    // too.
    _titleBackground->SetColor(color ? *color : _titleColors.GetOr(-1, Color::White()));

    _commonMarker->SetActive(WeightOf(*chest, RarityType::Common) != 0);
    _rareMarker->SetActive(WeightOf(*chest, RarityType::Rare) != 0);
    _epicMarker->SetActive(WeightOf(*chest, RarityType::Epic) != 0);
    _legendaryMarker->SetActive(WeightOf(*chest, RarityType::Legendary) != 0);
    _petMarker->SetActive(true);
    _itemMarker->SetActive(true);
    _visitorMarker->SetActive(PoolHolds(*chest, CardTypeGroup::Visitor));
    _supervisorMarker->SetActive(PoolHolds(*chest, CardTypeGroup::Supervisor));
}

void CardChestWindow::Btn_Purchase() {
    // Before the first Set there is no chest, and a press does nothing.
    if (!_chest) return;
    // The shop opens at the gems over this window; it must not be waiting beneath when the shop
    // closes.
    if (_priceButton->AskForShortfall("CardChest", _chest->StoreId)) return Hide();
    // Only the shop id travels, so the service looks the chest up again and decides for itself
    // whether it is free or can be paid.
    ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = _chest->StoreId});
}

} // namespace Source
