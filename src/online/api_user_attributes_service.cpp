#include "online/api_user_attributes_service.h"

namespace BackendApi {

void ApiUserAttributesService::UpdateUserPropertiesAsync(const Map<std::string, std::string>&) {
    // TODO(online): send the attributes once the player is logged in.
}

} // namespace BackendApi
