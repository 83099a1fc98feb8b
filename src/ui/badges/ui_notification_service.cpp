/*
 * Writes badge flags into the shared table and derives the one for a further location on sale. A
 * location becoming available and a purchase both end in UpdateNextLocationBadge, which works the
 * answer out anew from the whole list, so repeated signals do no harm. A change of the list renews
 * the watch on its locations.
 */
#include "ui/badges/ui_notification_service.h"

#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"
#include "world/model/events/location_events.h"

namespace Source {

void UINotificationService::Init() {
    _gameStatisticService = Get::Service<Data::GameStatisticService>();
    Get::ViewVars().AllLocations.AddListener(this, &UINotificationService::WatchLocations, true);
    Subscribe<EventLocationPurchased>(&UINotificationService::UpdateNextLocationBadge);
    UpdateNextLocationBadge();
}

void UINotificationService::SetNotificationStatus(UINotificationType type, bool value) {
    auto& badges = Get::ViewVars().UINotifications;
    // TryAdd succeeds for a new kind, which ends the call without an event; when it fails, At is
    // sure to find the kind. A repeated value stops here too, so listeners are not called for
    // nothing.
    if (badges.Edit().TryAdd(type, value) || badges.Value().At(type) == value) return;
    badges.Edit().Set(type, value);
    badges.ForceEvent();
}

void UINotificationService::SetUINotificationViewedState(UINotificationType type, bool value) {
    _gameStatisticService->GetGeneralStatistic()->UINotificationViewed.Set(type, value);
    _gameStatisticService->Save();
}

void UINotificationService::WatchLocations() {
    for (const auto& location : Get::ViewVars().AllLocations.Value()) {
        const auto& isAvailable = location->IsAvailableForPurchase;
        // This runs again when the list changes, so the old listener goes first to keep one per
        // location.
        isAvailable.RemoveListenersOf(this);
        isAvailable.AddListener(this, &UINotificationService::OnAvailableForPurchaseChanged, true);
    }
}

void UINotificationService::OnAvailableForPurchaseChanged(bool isAvailable) {
    if (isAvailable) UpdateNextLocationBadge();
}

void UINotificationService::UpdateNextLocationBadge() {
    const bool canBuy = Get::ViewVars().AllLocations.Value().Any([](const auto& location) {
        return location->IsAvailableForPurchase.Value() && !location->IsPurchased.Value();
    });
    SetNotificationStatus(UINotificationType::NextLocationAvailable, canBuy);
}

} // namespace Source
