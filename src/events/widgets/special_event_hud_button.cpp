/*
 * Picks one event from the shared list of special events and hands it to the HUD button. Refresh
 * does all the work and is called on enabling, on a change of the list and on each second of the
 * game clock. The last event handed over is remembered, so the repeated calls cost little while it
 * stays the same.
 */
#include "events/widgets/special_event_hud_button.h"

#include "core/settings/event_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/scene/node.h"
#include "events/model/special_event_view_origin.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "presentation/model/view_common_vars.h"
#include "world/clock/game_time_service.h"

namespace Source {

void SpecialEventHudButton::Describe(Fields& fields) { fields.Required("_button", _button); }

void SpecialEventHudButton::OnEnable() {
    _gameTimeService = Get::Service<GameTimeService>();
    if (_gameTimeService)
        _gameTimeService->OnRealTimeSecond.Add(this, &SpecialEventHudButton::Refresh);
    _listener = Get::ViewVars().SpecialEvents.AddListener(
        this, [this](const List<Shared<EventGoalStateViewOrigin>>&) { Refresh(); }, false);
    // Sets the button right on enabling, without waiting for the next second or a change of the
    // list.
    Refresh();
}

void SpecialEventHudButton::OnDisable() {
    if (_gameTimeService) _gameTimeService->OnRealTimeSecond.RemoveAllOf(this);
    Get::ViewVars().SpecialEvents.RemoveListener(_listener);
}

// The visibility is asked every second: an event's origin drops its listeners when the event ends.
void SpecialEventHudButton::Refresh() {
    // The first visible event in list order wins when several are visible at once.
    const auto visible = Get::ViewVars().SpecialEvents.Value().FirstOrDefault(
        [](const auto& origin) { return origin->IsEventVisible.Value(); });
    // Comes before the early return, because visibility has to be applied on each call even when
    // the event is unchanged.
    _button->GetNode().SetActive(visible != nullptr);
    if (!visible || visible == _shown) return;
    _shown = visible;
    const auto special = visible.As<SpecialEventViewOrigin>();
    // An origin that is not a SpecialEventViewOrigin takes the icon of LocationEvent.
    const auto type = special ? special->SpecialEventType : SpecialEventType::LocationEvent;
    _button->Set(Get::Settings().EventSettings->GetTokenEventIcon(type), visible);
}

} // namespace Source
