// The window that stays open over the location during play. It holds what every location has; the
// strip of counters at its top is swapped for one that suits the kind of location.
#pragma once

#include "core/observables/event_variable.h"
#include "ui/windows/abstract_popup_base.h"
#include "world/model/game_day_time.h"
#include "world/model/location_type.h"

namespace Engine {
class RectTransform;
}

namespace Source::UI {
class UIElement;
class UIElementCaller;
} // namespace Source::UI

namespace Source {

class CrossPromoButtonWidget;
class HudEventMilestonePanel;
class IngameTopHud;
class MarketingButtonGroup;
class PiggyBankButtonWidget;
struct EventLocationLoaded;

class IngameHud : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::IngameHud; }
    bool IsLockInput() const override { return false; }
    bool IsCustomSiblingIndex() const override { return true; }

    // The secondary panels stay away while any blocker is registered. A blocker counts once.
    void BlockSecondaryPanels(const void* blocker);
    void UnblockSecondaryPanels(const void* blocker);

    void ToggleTimeWidgetRoot(bool active);
    void ToggleControlButtonsRoot(bool active);
    void ToggleManagementButtonsRoot(bool active);
    void ShowTopLeftNotifications(bool active);
    void UpdateStateManagerObjects();

    const Handle<PiggyBankButtonWidget>& PiggyBankButton() const { return _piggyBankButton; }
    // Where reward icons fly to.
    RectTransform& CurrencySoftRewardPoint() const;
    RectTransform& CurrencyHardRewardPoint() const;
    // Empty outside the event locations.
    Handle<Source::HudEventMilestonePanel> HudEventMilestonePanel() const;

    EventVariable<Handle<IngameTopHud>> TopHud;
    GameDayTimeInterval NightInterval{{0, 0}, {7, 0}};

private:
    void OnAwake() override { InstantiateTopHud(LocationType::Regular); }
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void OnLocationLoaded(const EventLocationLoaded& e);
    void InstantiateTopHud(LocationType type);
    void DestroyTopHud();
    void UpdateStateNightObjects(TimeSpan time);
    void UpdateSettingsWindow();
    void UpdateCrossPromoButton(bool isActive);
    void ToggleSecondaryPanels(bool active);
    void StopListening();

    void OnQuestsButtonClicked();
    void ShowEggWindow();
    void OnInventoryButtonPressed();

    Handle<UI::UIElement> _managementButtonsRoot;
    List<Handle<UI::UIElement>> _secondaryPanels;
    List<Handle<Node>> _workingAtNightObjects;
    Handle<PiggyBankButtonWidget> _piggyBankButton;
    Handle<Node> _eggButton;
    Handle<MarketingButtonGroup> _marketingButtonGroup;
    Handle<UI::UIElementCaller> _settingsButton;
    Handle<CrossPromoButtonWidget> _crossPromoButton;
    Handle<Node> _topHudContainer;
    Set<const void*> _secondaryPanelsBlockers;
};

} // namespace Source
