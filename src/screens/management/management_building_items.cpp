/*
 * Fills a pooled entry with a building's icon, texts, price and energy need, and keeps it current
 * through listeners. Both kinds of entry go through Show, which stores the origin and starts the
 * shared listeners; each Set then adds what its kind needs for availability. Buying is just a
 * published request, so the entry changes when the values it listens to do. The listeners held in
 * _subs last until the entry is reset for its pool.
 */
#include "screens/management/management_building_items.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/hints/hint_click_element.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/signs/icon_service.h"
#include "screens/management/listed_buildings.h"
#include "shop/widgets/ui_purchase_button.h"
#include "state/model/events/currency_events.h"
#include "ui/localization/localization_utils.h"
#include "world/model/events/building_events.h"

namespace Source {

void ManagementBuildingItem::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _titleText, _descriptionText, _consumptionText,
                    _availableState, _purchasedState, _purchaseButton, _hintClickElement);
    fields("_uiResourcesTexts", _uiResourcesTexts);
    fields.Handler("Btn_PurchaseBuilding", &ManagementBuildingItem::Btn_PurchaseBuilding);
}

void ManagementBuildingItem::PoolReset() {
    UIElement::PoolReset();
    // These listeners point at this entry and its former building. Kept on, they would go on
    // changing an entry that has since been given to another building.
    _subs.Dispose();
}

void ManagementBuildingItem::Btn_PurchaseBuilding() {
    ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = _origin->EconomyId});
}

void ManagementBuildingItem::Show(Shared<BuildingViewOrigin> origin, const std::string& iconId,
                                  const std::string& titleKey) {
    // Stored before anything subscribes, because UpdatePrice and the purchase button read it.
    _origin = origin;
    _icon->SetSprite(Get::Service<IconService>()->GetBuildingIcon(iconId));
    Get::LocalizationUtils().SetLocalizeText(_titleText, {titleKey, ESheet::Buildings});
    Get::LocalizationUtils().SetLocalizeText(
        _descriptionText, {ListedBuildingDescription(*origin), ESheet::Buildings});
    const float energy = origin->BuildingPurchaseEnergy;
    _consumptionText->SetText(ToText(energy));
    for (const auto& text : _uiResourcesTexts) text->Set(CurrencyType::Soft, 0, energy);

    // The button is given the energy need along with the price, so a change in consumption or
    // supply has to refresh it as much as a change in currency.
    const Action<int> updatePrice(this, &ManagementBuildingItem::UpdatePrice);
    Get::ViewVars().TotalConsumption.AddListener(_subs, updatePrice, false);
    Get::ViewVars().TotalEnergy.AddListener(_subs, updatePrice, false);
    Subscribe<EventCurrencyChanged>([this](const auto& e) { OnCurrencyChanged(e); }, true);
    UpdatePrice();
    _hintClickElement->SetAndRegisterId(origin->EconomyId);
}

void ManagementBuildingItem::ShowAvailability(bool isAvailable) const {
    SetActiveSafe(_availableState, isAvailable);
    SetActiveSafe(_purchasedState, !isAvailable);
}

void ManagementBuildingItem::OnCurrencyChanged(const EventCurrencyChanged& e) const {
    // Building prices are set in soft currency, so a change in another currency cannot affect the
    // button.
    if (e.Type == CurrencyType::Soft) UpdatePrice();
}

void ManagementBuildingItem::UpdatePrice() const {
    _purchaseButton->Set(CurrencyType::Soft, _origin->BuildingPurchasePrice,
                         _origin->BuildingPurchaseEnergy, "", MidpointRounding::ToEven);
    for (const auto& text : _uiResourcesTexts) text->UpdateText();
}

void ManagementDefaultBuildingItem::Set(const Shared<BuildingViewOrigin>& origin) {
    Show(origin, origin->IconId, ListedBuildingName(*origin));
    const auto onState = [this](BuildingState state) {
        // Just a closed building is on offer; any other state shows the purchased panel.
        ShowAvailability(state == BuildingState::Closed);
    };
    origin->State.AddListener(_subs, {this, onState}, true);
}

void ManagementRoomBuildingItem::Describe(Fields& fields) {
    ManagementBuildingItem::Describe(fields);
    fields("_roomsCountText", _roomsCountText);
}

void ManagementRoomBuildingItem::Set(const Shared<RoomBuildingViewOrigin>& origin, int currentRooms,
                                     int maxRooms) {
    // A room without a team uses its own icon and its kind's name. With a team, the team's name
    // serves as the icon id and as a suffix of the title: kind "Room" and team "Red" give
    // "Room.Red". Either way the title skips the inn's own name, though the description from Show
    // still prefers the inn's.
    if (origin->TeamType == TeamType::None)
        Show(origin, origin->IconId, origin->EconomyId);
    else
        Show(origin, NameOf(origin->TeamType), origin->EconomyId + "." + NameOf(origin->TeamType));
    // The price of a room can change while its entry is shown, so this kind listens to it as well.
    // The subscription follows Show because UpdatePrice needs the stored origin.
    origin->BuildingPurchasePrice.AddListener(_subs, {this, [this] { UpdatePrice(); }}, false);
    if (_roomsCountText) _roomsCountText->SetText(Format("{0}/{1}", currentRooms, maxRooms));
    // With 2 of 3 rooms bought the entry is still on offer; at 3 of 3 it shows as purchased.
    ShowAvailability(currentRooms < maxRooms);
}

} // namespace Source
