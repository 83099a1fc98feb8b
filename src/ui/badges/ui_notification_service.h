// Switches the badges in the shared table, and works out one of them itself: whether a further
// location can be bought.
#pragma once

#include "core/services/service.h"
#include "ui/model/ui_notification_type.h"

namespace Data {
class GameStatisticService;
}

namespace Source {

class UINotificationService : public Service {
public:
    void Init() override;

    // A kind that the table has not seen yet is stored without a change event.
    static void SetNotificationStatus(UINotificationType type, bool value);
    void SetUINotificationViewedState(UINotificationType type, bool value);

    // By location id: whether its landmark needs attention.
    Map<std::string, bool> LandmarkLocationNotification;

private:
    void WatchLocations();
    void OnAvailableForPurchaseChanged(bool isAvailable);
    void UpdateNextLocationBadge();

    Handle<Data::GameStatisticService> _gameStatisticService;
};

} // namespace Source
