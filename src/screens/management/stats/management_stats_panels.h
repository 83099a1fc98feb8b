// The summary at the top of the stats tab: what the location earns and spends in a game day. Each
// kind of location has its own, and listens only while it is open.
#pragma once

#include "core/observables/event_variable.h"
#include "presentation/model/view_average_economics.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

// The parking's income, the salaries and the balance, which every location has.
class ManagementSummaryPanel : public UIElement {
public:
    void Describe(Fields& fields) override;

protected:
    void VOpen(bool instantly) override;
    void VClose(bool /*instantly*/) override { _subs.Dispose(); }
    virtual void SetIncome(const ViewAverageEconomics& avgEco) = 0;
    void FollowOccupancy(const Handle<Text>& label);

    Disposables _subs;

private:
    void OnEconomicsChanged(const Shared<ViewAverageEconomics>& avgEco);

    Handle<Text> _parkingIncomeText;
    Handle<Text> _salaryCostsText;
    Handle<Text> _dailyBalanceText;
    Handle<Image> _balancePanelBack;
    Color _balancePanelColorPositive;
    Color _balancePanelColorNegative;
};

class ManagementStatsPanel : public ManagementSummaryPanel {
public:
    void Describe(Fields& fields) override;

private:
    void VOpen(bool instantly) override;
    void SetIncome(const ViewAverageEconomics& avgEco) override;

    Handle<Text> _roomsIncomeText;
    Handle<Text> _serviceIncomeText;
    Handle<Text> _roomsOccupancyText;
};

// Also shows the daily production of the event's resource.
class ManagementEventStatsPanel : public ManagementSummaryPanel {
public:
    void Describe(Fields& fields) override;

protected:
    void VOpen(bool instantly) override;
    void SetIncome(const ViewAverageEconomics& avgEco) override;
    virtual ResourceType ShownResource() const = 0;

private:
    void OnResourcesChanged(const Map<ResourceType, float>& perDay) const;

    Handle<Text> _resourceProductionText;
    Handle<Text> _barIncomeText;
};

class ManagementBreweryEventStatsPanel : public ManagementEventStatsPanel {
public:
    void Describe(Fields& fields) override;

private:
    void SetIncome(const ViewAverageEconomics& avgEco) override;
    ResourceType ShownResource() const override { return _resourceType; }

    ResourceType _resourceType = ResourceType::Beer;
    Handle<Text> _exportIncomeText;
};

class ManagementFishingEventStatsPanel : public ManagementEventStatsPanel {
public:
    void Describe(Fields& fields) override;

private:
    void SetIncome(const ViewAverageEconomics& avgEco) override;
    ResourceType ShownResource() const override { return ResourceType::Bread; }

    Handle<Text> _restaurantIncomeText;
    Handle<Text> _fishingIncomeText;
};

class ManagementWizardryEventStatsPanel : public ManagementEventStatsPanel {
public:
    void Describe(Fields& fields) override;

private:
    void VOpen(bool instantly) override;
    void SetIncome(const ViewAverageEconomics& avgEco) override;
    ResourceType ShownResource() const override { return _resourceType; }

    ResourceType _resourceType = ResourceType::WizardryPoints;
    Handle<Text> _restaurantIncomeText;
    Handle<Text> _educationPointsDailyIncomeText;
    Handle<Text> _roomsIncomeText;
    Handle<Text> _roomsOccupancyText;
};

} // namespace Source
