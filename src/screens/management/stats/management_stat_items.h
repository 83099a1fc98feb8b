// One building's line in the accounts: how far it is upgraded, its energy, and its daily income.
#pragma once

#include "presentation/model/building_view_origin.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

class ManagementDefaultStatItem : public UIElement {
public:
    void Describe(Fields& fields) override;
    void PoolReset() override;

    virtual void Set(const Shared<BuildingViewOrigin>& origin);
    // Per game day, as of the last `Set`.
    float Income() const { return _income; }
    void SetMostProfitableState(bool isShown) { ShowMark(_mostProfitableState, isShown); }
    void SetLossState(bool isShown) { ShowMark(_lossState, isShown); }
    // Closes the window and selects the building.
    void OnGoButtonPressed();

protected:
    Handle<Text> _incomeText;

private:
    void OnInit() override;
    void ShowMark(const Handle<Node>& mark, bool isShown) const;

    Handle<Image> _icon;
    Handle<Text> _titleText;
    Handle<Text> _consumptionText;
    Color _incomePositiveColor{0, 1, 0, 1};
    Color _incomeNegativeColor{1, 0, 0, 1};
    Handle<Node> _mostProfitableState;
    // Makes room for either mark.
    Handle<Node> _space;
    Handle<Node> _lossState;
    Handle<Text> _buildProgressText;
    Handle<Image> _buildProgressFillImage;

    Shared<BuildingViewOrigin> _origin;
    float _income = 0;
};

class ManagementServiceBuildingStatItem : public ManagementDefaultStatItem {};

class ManagementRoomBuildingStatItem : public ManagementDefaultStatItem {
public:
    void Describe(Fields& fields) override;
    void Set(const Shared<BuildingViewOrigin>& origin) override;

private:
    Handle<Text> _descriptionText;
};

// Shows its production in place of an income.
class ManagementProductionServiceBuildingStatItem : public ManagementDefaultStatItem {
public:
    void Set(const Shared<BuildingViewOrigin>& origin) override;
};

// Shows its capacity in place of an income.
class ManagementStorageBuildingStatItem : public ManagementDefaultStatItem {
public:
    void Set(const Shared<BuildingViewOrigin>& origin) override;
};

class ManagementBreweryServiceBuildingStatItem : public ManagementDefaultStatItem {
public:
    void Describe(Fields& fields) override;
    void Set(const Shared<BuildingViewOrigin>& origin) override;

private:
    Handle<Text> _beerAmountText;
    Handle<Text> _beerCostText;
};

class ManagementFishingServiceBuildingStatItem : public ManagementDefaultStatItem {
public:
    void Describe(Fields& fields) override;
    void Set(const Shared<BuildingViewOrigin>& origin) override;

private:
    Handle<Text> _breadAmountText;
    Handle<Text> _fishGeneratedText;
};

class ManagementWizardryServiceBuildingStatItem : public ManagementDefaultStatItem {
public:
    void Describe(Fields& fields) override;
    void Set(const Shared<BuildingViewOrigin>& origin) override;

private:
    Handle<Text> _wizardryPointsAmountText;
};

} // namespace Source
