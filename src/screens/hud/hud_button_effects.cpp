/*
 * Ties two effects to game state: particles that play on a catch event while the component is
 * enabled, and a node switched by whether a building can be bought.
 */
#include "screens/hud/hud_button_effects.h"

#include "engine/data/codec.h"
#include "engine/stage/particle_system.h"
#include "presentation/model/view_common_vars.h"
#include "screens/model/screen_events.h"

namespace Source {

void HudCollectiblesButton::Describe(Fields& fields) { fields.Optional("_vfx", _vfx); }

void HudCollectiblesButton::OnEnable() {
    // The token is kept because OnDisable needs it to end this subscription.
    _subscription = ViewEventBus::Subscribe<EventRequestFishCatchIncomeWorldAnimation>(
        {this, &HudCollectiblesButton::OnCatch});
}

void HudCollectiblesButton::OnCatch(const EventRequestFishCatchIncomeWorldAnimation& e) {
    if (_vfx && e.CollectibleId.empty()) _vfx->Play();
}

void ManagementButtonVfxActivator::Describe(Fields& fields) { fields.Required("_effect", _effect); }

void ManagementButtonVfxActivator::Awake() {
    Get::ViewVars().IsBuyBuildingAvailable.AddListener(
        this, &ManagementButtonVfxActivator::ShowEffect, true);
}

} // namespace Source
