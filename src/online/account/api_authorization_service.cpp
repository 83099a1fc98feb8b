#include "online/account/api_authorization_service.h"

namespace BackendApi {

// TODO(online): ask the backend, and clear the credentials and preferences only when it agrees.
void ApiAuthorizationService::DeleteAccount(Engine::Action<bool> callback) { callback(false); }

} // namespace BackendApi
