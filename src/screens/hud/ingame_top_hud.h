// The HUD's upper strip. Each kind of location has a template of its own.
#pragma once

#include "engine/widgets/rect_transform.h"
#include "ui/elements/ui_element.h"
#include "world/model/location_type.h"

namespace Source {

class HudEventMilestonePanel;

class IngameTopHud : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTutorialBlockerActive(bool isBlocked);
    void OnClickShowEventWindowButton();

    Source::LocationType LocationType = Source::LocationType::Regular;
    Handle<UIElement> GameTimeWidgetRoot;
    Handle<UIElement> ControlButtonsRoot;
    Handle<RectTransform> CurrencySoftRewardPoint;
    Handle<RectTransform> CurrencyHardRewardPoint;
    Handle<Node> SecondaryPanels;
    // A strip may lack any of these.
    Handle<UIElement> TopLeftNotifications;
    Handle<Source::HudEventMilestonePanel> HudEventMilestonePanel;
    Handle<Node> CollectiblesButton;
    Handle<Node> TutorialBlocker;

private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowCollectiblesButton(bool isAvailable);
};

} // namespace Source
