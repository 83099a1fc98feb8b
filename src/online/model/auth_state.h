// How far the install's login at the backend has come.
#pragma once

#include "core/prelude.h"

namespace BackendApi {

ENGINE_ENUM(AuthState, Default = 0, Authorizing = 1, Authorized = 2, AuthorizationFailed = 3);

} // namespace BackendApi
