/*
 * Decides whether a location may be bought and announces the purchase by an event, without setting
 * the purchased mark itself. Requests from the game and from the views share one handler, while
 * the start location is granted whenever progress is loaded.
 */
#include "world/locations/location_purchasing_system.h"

#include "core/settings/settings_linker.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/location_model.h"
#include "state/progress/progress_surfing_service.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"

namespace Source {

void LocationPurchasingSystem::Init() {
    Subscribe(&LocationPurchasingSystem::OnPurchaseRequest);
    SubscribeOnView(&LocationPurchasingSystem::OnPurchaseRequest);
    Subscribe<EventProgressLoaded>(&LocationPurchasingSystem::PurchaseStartLocation);
}

void LocationPurchasingSystem::ForceUnlockAllLocations() {
    for (const Shared<GlobalLocationItem>& item : Get::Service<LocationsSystem>()->Locations()) {
        // Sent for owned locations as well, and without the availability check.
        Publish(EventLocationPurchased{.LocationId = item->LocationId});
    }
}

void LocationPurchasingSystem::OnPurchaseRequest(const EventRequestLocationPurchase& e) {
    const auto item = Get::Service<LocationsSystem>()->GetLocation(e.LocationId);
    // An unknown, owned or unavailable location is refused silently; the requester gets no answer.
    if (!item || item->IsPurchased || !item->IsAvailableForPurchase) return;
    Publish(EventLocationPurchased{.LocationId = e.LocationId});
}

void LocationPurchasingSystem::PurchaseStartLocation() {
    const std::string& id = Get::Settings().Economy->StartLocationId;
    // Once the location is marked as purchased, later loads of the progress announce nothing.
    if (Get::Service<ProgressSurfingService>()->GetOrCreateLocation(id)->IsPurchased) return;
    Publish(EventLocationPurchased{.LocationId = id});
}

} // namespace Source
