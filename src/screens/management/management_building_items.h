// The entries of the buildings tab: something to buy, with its price and its need for energy.
#pragma once

#include "presentation/model/building_view_origin.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class HintClickElement;
class UIPurchaseButton;
class UIResourcesText;
struct EventCurrencyChanged;

// What the two kinds of entry share.
class ManagementBuildingItem : public UIElement {
public:
    void Describe(Fields& fields) override;
    void PoolReset() override;

    void Btn_PurchaseBuilding();

protected:
    void Show(Shared<BuildingViewOrigin> origin, const std::string& iconId,
              const std::string& titleKey);
    void ShowAvailability(bool isAvailable) const;
    void UpdatePrice() const;

    Disposables _subs;

private:
    void OnCurrencyChanged(const EventCurrencyChanged& e) const;

    Handle<Image> _icon;
    Handle<Text> _titleText;
    Handle<Text> _descriptionText;
    Handle<Text> _consumptionText;
    Handle<Node> _availableState;
    Handle<Node> _purchasedState;
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<HintClickElement> _hintClickElement;
    List<Handle<UIResourcesText>> _uiResourcesTexts;
    Shared<BuildingViewOrigin> _origin;
};

class ManagementDefaultBuildingItem : public ManagementBuildingItem {
public:
    void Set(const Shared<BuildingViewOrigin>& origin);
};

// Stands for all rooms of one kind.
class ManagementRoomBuildingItem : public ManagementBuildingItem {
public:
    void Describe(Fields& fields) override;
    void Set(const Shared<RoomBuildingViewOrigin>& origin, int currentRooms, int maxRooms);

private:
    Handle<Text> _roomsCountText;
};

} // namespace Source
