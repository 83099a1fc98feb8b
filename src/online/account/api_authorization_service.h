// The player's account at the backend.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class ApiAuthorizationService : public Source::Service {
public:
    // `callback` hears whether the backend has deleted the account.
    void DeleteAccount(Engine::Action<bool> callback);
};

} // namespace BackendApi
