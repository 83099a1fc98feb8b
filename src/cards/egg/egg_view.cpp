/*
 * Swaps the egg's two looks by state and turns a tap into an EventEggShowPopup on the view bus,
 * where a listener decides what follows.
 */
#include "cards/egg/egg_view.h"

#include "cards/model/egg_events.h"
#include "core/events/buses.h"
#include "core/text/string_utils.h"

namespace Source {

void EggView::Describe(Fields& fields) { HARTHOLD_FIELDS(fields.Required, _coldStage, _warmStage); }

void EggView::OnSpawnFromPool() {
    Log::Info(StringUtils::AddColorTag("EggView Spawned!", "FF00FF"));
}

void EggView::OnReturnToPool() {
    Log::Info(StringUtils::AddColorTag("EggView Return to pool!", "FF00FF"));
}

void EggView::OnClick() { ViewEventBus::Publish(EventEggShowPopup{}); }

void EggView::UpdateStage(EggOpeningStates state) {
    // Only TapAndHold is cold, so Opening and TapToCrack look the same here.
    const bool isCold = state == EggOpeningStates::TapAndHold;
    _coldStage->SetActive(isCold);
    _warmStage->SetActive(!isCold);
}

} // namespace Source
