// The entries of the locations window: one kind for the regular locations and one for the events.
#pragma once

#include "presentation/model/location_item_view_origin.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class GameTimeService;
class LandmarkLocationWindowWidget;

// What both kinds show alike.
class LocationWindowItemBase : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Btn_Open();
    virtual void Btn_Travel();

protected:
    virtual const BaseLocationItemViewOrigin& Location() const = 0;
    void ShowLocation();
    // Switches the parts that depend on whether the location is bought, and is the current one.
    void UpdateRoots();
    void UpdateIncomeTime();

    Handle<Text> _titleText, _descriptionText;
    Handle<Node> _buttonTravelRoot, _buttonOpenRoot, _starsRequiredRoot;

private:
    Handle<Node> _backAvailable, _backInactive, _backSelected;
    Handle<Image> _iconImage;
    Handle<Node> _incomeLockOpen, _incomeLockClosed;
    Handle<Text> _currencyAmountText, _leftTimeText, _starsRequiredText;
    Handle<Node> _youAreHereRoot, _timePanelRoot, _currencyPanelRoot, _exclamationMarkRoot;
    Color _leftTimeColorPositive = Color::White(), _leftTimeColorNegative{1, 0, 0, 1};
};

class LocationWindowItemWidget : public LocationWindowItemBase {
public:
    void Describe(Fields& fields) override;
    void PoolReset() override;

    void Set(Shared<RegularLocationItemViewOrigin> origin);
    // Where the tutorial points.
    RectTransform& ActionRectTransform() const;
    // A tap on an inn that the stars have not opened yet says how many are still missing.
    void Btn_Locked();

    Shared<RegularLocationItemViewOrigin> Origin;

private:
    const BaseLocationItemViewOrigin& Location() const override { return *Origin; }
    void Update() override;
    void ShowPurchaseState();

    Handle<Node> _starsPanel;
    List<Handle<Node>> _stars;
    Handle<LandmarkLocationWindowWidget> _landmarkWidget;
    Handle<Node> _locationNotification;
    Handle<Text> _starsToGoText;
    bool _isPurchased = false;
};

class LocationWindowItemWidget_Event : public LocationWindowItemBase {
public:
    void Describe(Fields& fields) override;
    void OnReturnToPool() override;
    void Btn_Travel() override;

    void Set(Shared<EventLocationItemViewOrigin> origin);

    Shared<EventLocationItemViewOrigin> Origin;

private:
    const BaseLocationItemViewOrigin& Location() const override { return *Origin; }
    void UpdateTimes();

    Handle<Text> _timeText;
    Color _descrColorActive{0, 0, 1, 1}, _descrColorUnActive = Color::White();
    Handle<GameTimeService> _gameTimeService;
};

} // namespace Source
