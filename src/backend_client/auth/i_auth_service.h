// The source of the user's bearer token, which the request service asks before each request that
// needs one.
#pragma once

#include "backend_client/records/global.h"
#include "backend_client/records/guild.h"
#include "backend_client/records/identity.h"
#include "backend_client/results/errors.h"
#include "backend_client/results/result.h"
#include "engine/async/completion.h"

namespace ApiClientSdk::Interfaces {

using TokenResult = Result<Shared<Corvane::Domain::Identity::TokenViewModel>, HttpResponseError>;

class IAuthService {
public:
    virtual ~IAuthService() = default;

    // Neither a success nor a failure when no token was asked for and none is cached yet.
    virtual Task<TokenResult> SetCredentialsAsync(std::optional<std::string> login,
                                                  std::optional<std::string> password,
                                                  bool isTestUser, bool forceRequestToken,
                                                  std::optional<std::string> deviceId,
                                                  std::optional<std::string> grantType) = 0;
    virtual Task<> SetTokenAsync(Shared<Corvane::Domain::Identity::TokenViewModel> model) = 0;
    virtual Task<TokenResult> GetTokenAsync(CancellationToken cancellationToken = {}) = 0;
    virtual Task<> InvalidateTokenAsync() = 0;
};

} // namespace ApiClientSdk::Interfaces
