#include "online/api_service.h"

namespace BackendApi {

// TODO(online): start the backend client, keep the credentials, and answer true once it exists.
bool ApiService::IsApiEnabled() const { return false; }

// TODO(online): read these from the stored credentials, and clear them.
std::string ApiService::Login() const { return {}; }
std::string ApiService::FacebookId() const { return {}; }
std::string ApiService::AppleSignInId() const { return {}; }
void ApiService::DeleteUser() {}

// TODO(online): ask the backend client.
std::string ApiService::Version() const { return {}; }

} // namespace BackendApi
