#include "online/api_service.h"

namespace BackendApi {

// TODO(online): start the backend client, keep the credentials, and answer true once it exists.
bool ApiService::IsApiEnabled() const { return false; }

// TODO(online): read both from the stored credentials.
std::string ApiService::Login() const { return {}; }
std::string ApiService::FacebookId() const { return {}; }

} // namespace BackendApi
