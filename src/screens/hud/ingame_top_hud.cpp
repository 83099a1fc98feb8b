/*
 * Binds a strip's parts to its template and switches the collectibles button with a view variable
 * while the strip is enabled. OnEnable and OnDisable bracket that listening. A tap on the event
 * button goes out as a request on the view bus, so the strip opens no window itself.
 */
#include "screens/hud/ingame_top_hud.h"

#include "core/scene/engine_object_extensions.h"
#include "engine/data/codec.h"
#include "events/model/live_events.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void IngameTopHud::Describe(Fields& fields) {
    fields("LocationType", LocationType);
    fields.Required("GameTimeWidgetRoot", GameTimeWidgetRoot);
    fields.Required("ControlButtonsRoot", ControlButtonsRoot);
    fields.Required("CurrencySoftRewardPoint", CurrencySoftRewardPoint);
    fields.Required("CurrencyHardRewardPoint", CurrencyHardRewardPoint);
    fields.Required("SecondaryPanels", SecondaryPanels);
    fields.Optional("TopLeftNotifications", TopLeftNotifications);
    fields.Optional("HudEventMilestonePanel", HudEventMilestonePanel);
    fields.Optional("CollectiblesButton", CollectiblesButton);
    fields.Optional("TutorialBlocker", TutorialBlocker);
    fields.Handler("OnClickShowEventWindowButton", &IngameTopHud::OnClickShowEventWindowButton);
}

void IngameTopHud::SetTutorialBlockerActive(bool isBlocked) {
    // The part is optional in a template, so it is switched through SetActiveSafe and not through
    // the handle.
    SetActiveSafe(TutorialBlocker, isBlocked);
}

void IngameTopHud::OnClickShowEventWindowButton() {
    // The current location's id doubles as the event's id, read at the moment of the tap.
    ViewEventBus::Publish(
        EventRequestShowMilestoneEventWindow{.EventId = Get::ViewVars().CurrentLocationId.Value()});
}

void IngameTopHud::OnEnable() {
    Get::ViewVars().IsCollectiblesButtonAvailable.AddListener(
        this, &IngameTopHud::ShowCollectiblesButton, true);
}

void IngameTopHud::OnDisable() {
    // Removal goes by owner, so a strip enabled again does not listen twice.
    Get::ViewVars().IsCollectiblesButtonAvailable.RemoveListenersOf(this);
}

void IngameTopHud::ShowCollectiblesButton(bool isAvailable) {
    SetActiveSafe(CollectiblesButton, isAvailable);
}

} // namespace Source
