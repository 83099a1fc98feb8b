/*
 * Shows one of three chest nodes by the size of the bound origin's chest and writes the origin's
 * time left into the timer text.
 */
#include "features/room_chests/room_chest_view.h"

#include "core/text/time_span_utils.h"
#include "engine/widgets/text.h"
#include "features/model/room_chest_view_origin.h"
#include "state/model/balance/feature_economies.h"

namespace Source {

void RoomChestView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _timerText, _smallChest, _mediumChest, _largeChest);
}

void RoomChestView::OnReturnToPool() {
    if (_origin) _origin->TimeLeft.RemoveListenersOf(this);
    _origin = nullptr;
}

void RoomChestView::Bind(const Shared<RoomChestViewOrigin>& origin) {
    // The old listener goes before the new origin is stored. Otherwise a view bound twice would
    // stay on the first chest's timer, and `OnReturnToPool` could no longer reach it to remove it.
    OnReturnToPool();
    _origin = origin;
    const RoomChestType size = origin->ChestEconomy->RoomChestType;
    _smallChest->SetActive(size == RoomChestType::Small);
    _mediumChest->SetActive(size == RoomChestType::Medium);
    _largeChest->SetActive(size == RoomChestType::Large);
    origin->TimeLeft.AddListener(this, &RoomChestView::OnTimeLeftChanged, true);
}

std::string RoomChestView::RoomChestId() const { return _origin ? _origin->BuildingId : ""; }

void RoomChestView::OnTimeLeftChanged(float seconds) {
    _timerText->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(
        TimeSpan::FromSeconds(static_cast<double>(seconds))));
}

} // namespace Source
