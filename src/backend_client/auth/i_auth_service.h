// The source of the user's bearer token, which the request service asks before each request that
// needs one.
#pragma once

#include "backend_client/records/global.h"
#include "backend_client/records/guild.h"
#include "backend_client/records/identity.h"
#include "backend_client/results/errors.h"
#include "backend_client/results/result.h"
#include "engine/async/completion.h"

#include <functional>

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
    // The token of the user that a provider link handed over: once it runs out, the next one is
    // asked through the same link, which hands that user over again, and never with the
    // credentials alone, which speak for the install's own user. Should the link no longer hand
    // over that user, the renewal fails rather than speak for another.
    virtual Task<>
    SetHandedOverTokenAsync(Shared<Corvane::Domain::Identity::TokenViewModel> model,
                            Corvane::Domain::Identity::ChangeProviderAccountEditModel link) = 0;
    // That provider account's link is gone: the token is renewed with the credentials again.
    virtual Task<> ForgetHandOverAsync(Corvane::Domain::Identity::ProviderAccountType type,
                                       std::string providerId) = 0;
    // The backend made this link for the user that the requests speak for, or kept it there (the
    // answer handed nobody over). When a link had handed that user over and is gone since, as a
    // switch of provider accounts unlinks the old one before it links the new, the token is
    // renewed through this link from now on: renewed with the credentials, it would speak for
    // the install's own user in the middle of a run, while the game still shows and changes the
    // gems of the user handed over.
    virtual Task<>
    KeepHandOverThroughAsync(Corvane::Domain::Identity::ChangeProviderAccountEditModel link) = 0;
    // Whether the token is renewed through that provider account's link, which handed over the
    // user of the requests or was kept for it (see `KeepHandOverThroughAsync`). False once the
    // token is renewed with the credentials: a token that ran out, or was refused, between a
    // switch's unlink and its link speaks for the install's own user, and the link is then made
    // for that user.
    virtual Task<bool> IsRenewedThroughAsync(Corvane::Domain::Identity::ProviderAccountType type,
                                             std::string providerId) = 0;
    // Called when a renewal through a link found that it no longer hands over its user, so that
    // the game can find out whom it speaks for now; until it logs in or links again, every
    // request that needs a token fails.
    virtual void SetHandOverEndedCallback(std::function<void()> callback) = 0;
    // Where the user of each login is kept from one start to the next: a login's own token names
    // its user, always the same one. Once a login's user is known (from its sign-up's answer, or
    // the first token taken for it), a token answer for that login that names another user is not
    // taken: the requests would speak for a user whom the game does not play, spending and
    // showing that user's gems. `userOf` gives 0 for a login not known. Both on any thread.
    virtual void
    SetLoginUsers(std::function<std::int64_t(const std::string& login)> userOf,
                  std::function<void(const std::string& login, std::int64_t user)> keep) = 0;
    virtual Task<TokenResult> GetTokenAsync(CancellationToken cancellationToken = {}) = 0;
    virtual Task<> InvalidateTokenAsync() = 0;
    // The backend refused this token before it ran out here: the device's clock moved back since
    // it came, or the backend let it go sooner. Unless another has taken its place meanwhile, the
    // next request asks for a new one.
    virtual Task<> ForgetRefusedTokenAsync(std::string accessToken) = 0;
};

} // namespace ApiClientSdk::Interfaces
