// Takes the player to another bought location, after fetching its content. Travels never overlap:
// the latest request waits for the running one to end.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventRequestLocationTravel;

class LocationTravelSystem : public Service {
public:
    void Init() override;

private:
    void OnTravelRequest(const EventRequestLocationTravel& e);
    Routine ServeRequests();
    Routine Travel(std::string locationId);
    Routine Enter(std::string locationId);

    std::optional<std::string> _requestedLocationId;
    bool _isTravelling = false;
};

} // namespace Source
