/*
 * Turns calls on the area clients into HTTP exchanges and shapes the answers for the callers. A
 * method describes its request (path, query or JSON), passes it to `Exchange` with the client and
 * the cancellation, and wraps the task by what the answer holds: `Unchanged` for a plain record,
 * `NoRecord` for a bare success, `CoinsOf` for a balance, `TokenOf` for provider accounts.
 * `TokenOf` also changes state shared with later requests, the token and link kept by the auth
 * service. The request methods are not coroutines, so their arguments are serialised before they
 * return.
 */
#include "backend_client/clients/ab_test_groups_client.h"
#include "backend_client/clients/analytics_client.h"
#include "backend_client/clients/coins_client.h"
#include "backend_client/clients/game_configs_client.h"
#include "backend_client/clients/generic_client.h"
#include "backend_client/clients/provider_account_client.h"
#include "backend_client/clients/user_attributes_client.h"

namespace ApiClientSdk {

using namespace ClientRequests;

namespace {

// Whether a success answer without the balance is a failure (a read of the balance) or still a
// success (a change, which the backend has made whatever its answer shows of the balance).
enum class BalanceUse { Read, AfterChange };

// Picks one balance out of an answer that has room for both. With `Hard` asked and 120 hard coins
// in the answer, the result is 120. With that balance left out, a read fails with `ParsingError`,
// while a change succeeds with 0, which then means "not told" and not an empty purse. The
// parameters are taken by value because the coroutine may go on after the caller's own arguments
// are gone.
Task<Result<int, ApiError>>
CoinsOf(Task<Result<Shared<CoinsViewModel>, HttpResponseError>> exchange, CoinsType coinsType,
        BalanceUse use) {
    const auto answer = co_await exchange;
    if (answer.IsSuccess()) {
        const std::optional<int> balance =
            CoinsApiClientService::MapResponse(coinsType, answer.Value());
        // A change taken for a failure would be sent again, and a backend that does not know its
        // id would make it twice.
        if (!balance && use == BalanceUse::AfterChange)
            co_return Result<int, ApiError>::CreateSuccess(0);
        // An answer that leaves the balance out says nothing of it: 0 would be a guess.
        if (!balance)
            co_return Result<int, ApiError>::CreateFailure(
                {.ResponseCode = CustomHttpErrorCodes::ParsingError,
                 .Message = "The coins answer carries no balance"});
        co_return Result<int, ApiError>::CreateSuccess(*balance);
    }
    // Successes have returned above, so the mapper is here to give `PipeTo` its result type and
    // its 0 is no balance. What matters on this path is `ToApiError`, which turns the transport's
    // error into the one callers see.
    co_return ErrorPipeExtensions::PipeTo(
        answer, [](const Shared<CoinsViewModel>&) { return 0; },
        &ApiResponseExtensions::ToApiError);
}

// The `co_return` makes this a coroutine, so the exception goes through the task's promise instead
// of straight out of `GetCoinsAsync`, which is no coroutine itself. Without that line the function
// would throw at the call.
Task<Result<int, ApiError>> RefusedCoinsType() {
    ThrowOutOfRange("coinsType");
    co_return Result<int, ApiError>{};
}

// Keeps the token that the answer brings, so that every later request carries it. The token that
// a link brings is that of the user the provider account belongs to, and is renewed through the
// link; an unlink or deletion leaves no link to renew one through.
Task<Result<std::optional<std::string>, ApiError>>
TokenOf(Task<Result<Shared<TokenViewModel>, HttpResponseError>> exchange,
        Shared<IAuthService> authService, ChangeProviderAccountEditModel model, bool isLink) {
    // Nothing in the auth service changes until the answer is in, and a failed exchange leaves it
    // as it was: every branch below asks for a success first.
    const auto answer = co_await exchange;
    // Runs for an unlink even when its answer brings no token, since the link is gone either way.
    // It comes before `SetTokenAsync`, so the new token is stored once the old link has been
    // dropped. A missing provider id is passed as empty text.
    if (answer.IsSuccess() && !isLink)
        co_await authService->ForgetHandOverAsync(model.Type, model.ProviderId.value_or(""));
    // The order of the checks matters: the value is read only after a success, and the record is
    // looked into only when there is one. `AccessToken` is tested for being present, not for being
    // non-empty.
    const bool hasToken = answer.IsSuccess() && answer.Value() && answer.Value()->AccessToken;
    // A link with a token stores both, so that renewals go through the link. An unlink with a
    // token stores the token alone. A link without a token handed nobody over, so the current user
    // stays and the link is only noted. An unlink without a token needs nothing more. At most one
    // branch runs, so the model is moved from once at most.
    if (hasToken && isLink)
        co_await authService->SetHandedOverTokenAsync(answer.Value(), std::move(model));
    else if (hasToken)
        co_await authService->SetTokenAsync(answer.Value());
    else if (answer.IsSuccess() && isLink)
        co_await authService->KeepHandOverThroughAsync(std::move(model));
    // Comes after the auth service has been updated, so a caller that resumes with this result can
    // send its next request under the new token. A success without a record stays a success and
    // gives an empty optional, so callers must not take "no token text" for a failure.
    co_return ErrorPipeExtensions::PipeTo(
        answer,
        [](const Shared<TokenViewModel>& token) {
            return token ? token->AccessToken : std::optional<std::string>();
        },
        &ApiResponseExtensions::ToApiError);
}

} // namespace

// A/B group.

ApiTask<int> ABTestGroupsApiClientService::GetABTestGroupAsync(OptionalCancellation token) {
    return Unchanged(Exchange<int>(*this, {.Path = Endpoints::ABTestGroups}, std::move(token)));
}

ApiTask<int> ABTestGroupsApiClientService::UpdateABTestGroupAsync(int groupId,
                                                                  OptionalCancellation token) {
    // The group travels in the query and not in a body: group 3 is sent as `groupId` with the text
    // "3".
    return Unchanged(Exchange<int>(*this,
                                   {.Method = HttpMethod::Post,
                                    .Path = Endpoints::ABTestGroups,
                                    .Query = {{"groupId", Format("{0}", groupId)}}},
                                   std::move(token)));
}

// Analytics.

ApiTask<Void> AnalyticsApiClientService::SendEventAsync(AnalyticsEventsEditModel model,
                                                        OptionalCancellation token) {
    // `JsonOf` copies the model into text while the request is being built, so the task does not
    // depend on the `model` parameter, which ends with this call.
    return NoRecord(Exchange<EmptyResponse>(
        *this,
        {.Method = HttpMethod::Post, .Path = Endpoints::Analytics::Root, .Json = JsonOf(model)},
        std::move(token)));
}

// Coins.

std::optional<int> CoinsApiClientService::MapResponse(CoinsType coinsType,
                                                      const Shared<CoinsViewModel>& coins) {
    // The type is checked before the record, so an unknown type throws even when there is no
    // record to read.
    if (coinsType != CoinsType::Hard && coinsType != CoinsType::Guild) ThrowOutOfRange("coinsType");
    // A success without a record has no balance to give.
    if (!coins) return std::nullopt;
    // Only `Hard` and `Guild` get past the check above, so whatever is not `Hard` is `Guild` here.
    // A new coins type needs its own case, or it would be given the guild balance.
    return coinsType == CoinsType::Hard ? coins->HardCoins : coins->GuildCoins;
}

ApiTask<int> CoinsApiClientService::GetCoinsAsync(CoinsType coinsType, OptionalCancellation token) {
    // Refuses an unknown type before a request is built, so nothing is sent for it. The same two
    // types are listed in `MapResponse`; a new one has to be added in both places.
    if (coinsType != CoinsType::Hard && coinsType != CoinsType::Guild) return RefusedCoinsType();
    return CoinsOf(
        Exchange<Shared<CoinsViewModel>>(*this, {.Path = Endpoints::Coins::Root}, std::move(token)),
        coinsType, BalanceUse::Read);
}

ApiTask<int> CoinsApiClientService::UpdateCoinsAsync(UpdateCoinsEditModel model,
                                                     OptionalCancellation token) {
    // The type named in the model also picks the balance to give back: a change of guild coins
    // answers with the guild balance. `AfterChange` keeps a change that was made from being
    // reported as failed when the answer omits that balance.
    return CoinsOf(
        Exchange<Shared<CoinsViewModel>>(
            *this,
            {.Method = HttpMethod::Post, .Path = Endpoints::Coins::Root, .Json = JsonOf(model)},
            std::move(token)),
        model.CoinsType, BalanceUse::AfterChange);
}

// Game configurations.

ApiTask<List<GameConfigViewModel>>
GameConfigsApiClientService::GetConfigsAsync(OptionalCancellation token) {
    return Unchanged(Exchange<List<GameConfigViewModel>>(
        *this, {.Path = Endpoints::GameConfigs::Root}, std::move(token)));
}

ApiTask<List<GameConfigViewModel>>
GameConfigsApiClientService::GetConfigsForBuildAsync(GameVersionEditModel model,
                                                     OptionalCancellation token) {
    // `NeedAuth = false` lets this request go without a user token, so the configurations can be
    // read before anyone has logged in. The build is therefore described in full by the query. A
    // version that is not set is still sent, as empty text.
    return Unchanged(Exchange<List<GameConfigViewModel>>(
        *this,
        {.Path = Endpoints::GameConfigs::ConfigsForBuild,
         .Query = {{"version", model.Version.value_or("")},
                   {"applicationType", NameOf(model.ApplicationType)},
                   {"platform", NameOf(model.Platform)}},
         .NeedAuth = false},
        std::move(token)));
}

// Time, version and promo codes.

ApiTask<DateTime> GenericApiClientService::GetCurrentTimeAsync(OptionalCancellation token) {
    return Unchanged(Exchange<DateTime>(*this, {.Path = Endpoints::CurrentTime}, std::move(token)));
}

ApiTask<Shared<VersionsViewModel>>
GenericApiClientService::GetVersionStateAsync(OptionalCancellation token) {
    return Unchanged(Exchange<Shared<VersionsViewModel>>(*this, {.Path = Endpoints::Versions},
                                                         std::move(token)));
}

ApiTask<Void> GenericApiClientService::UsePromoCodeAsync(std::string code,
                                                         OptionalCancellation token) {
    // The code goes in the query, and a success carries no data, so the caller learns that the
    // code was accepted but not what it gave.
    return NoRecord(Exchange<EmptyResponse>(*this,
                                            {.Method = HttpMethod::Post,
                                             .Path = Endpoints::PromoCodes,
                                             .Query = {{"code", std::move(code)}}},
                                            std::move(token)));
}

// Provider accounts.

ProviderAccountApiClient::ProviderAccountApiClient(const Shared<IApiCredential>& credential)
    : ApiClientServiceBase(credential),
      _authService(credential.As<IApiCredentialExtended>()->AuthService()) {}

ApiTask<std::optional<std::string>>
ProviderAccountApiClient::ProviderAccountRequestAsync(HttpMethod method, const char* endpoint,
                                                      ChangeProviderAccountEditModel model,
                                                      OptionalCancellation token) {
    // The HTTP method alone tells a link from an unlink: `Post` links, and both `Delete` calls
    // below unlink. Another method passed here would be handled as an unlink.
    const bool isLink = method == HttpMethod::Post;
    // Made in a statement of its own because the call below also moves `model` away. C++ leaves
    // the order of a call's arguments open, so `JsonOf(model)` written inside it could read a
    // model that has already been emptied.
    std::optional<std::string> json = JsonOf(model);
    return TokenOf(Exchange<Shared<TokenViewModel>>(*this,
                                                    {.Host = ApiHost::Identity,
                                                     .Method = method,
                                                     .Path = endpoint,
                                                     .Json = std::move(json)},
                                                    std::move(token)),
                   _authService, std::move(model), isLink);
}

ApiTask<std::optional<std::string>>
ProviderAccountApiClient::LoginToAccountAsync(ChangeProviderAccountEditModel account,
                                              OptionalCancellation token) {
    // Logging in is making a link: if the account belongs to another user, the token that comes
    // back is that user's, and later requests speak for them.
    return ProviderAccountRequestAsync(HttpMethod::Post, Endpoints::ProviderAccounts::Root,
                                       std::move(account), std::move(token));
}

ApiTask<std::optional<std::string>> ProviderAccountApiClient::LogoutFromAccountAsync(
    ProviderAccountType accountType, std::string providerId, OptionalCancellation token) {
    return ProviderAccountRequestAsync(HttpMethod::Delete, Endpoints::ProviderAccounts::Root,
                                       {.ProviderId = std::move(providerId), .Type = accountType},
                                       std::move(token));
}

ApiTask<std::optional<std::string>> ProviderAccountApiClient::ForceDeleteAccountAsync(
    ProviderAccountType accountType, std::string providerId, OptionalCancellation token) {
    // Differs from a logout only in its path; on success the auth service forgets the link in the
    // same way.
    return ProviderAccountRequestAsync(HttpMethod::Delete, Endpoints::ProviderAccounts::ForceDelete,
                                       {.ProviderId = std::move(providerId), .Type = accountType},
                                       std::move(token));
}

// User attributes.

ApiTask<Shared<UserAttributesViewModel>>
UserAttributesApiClientService::GetUserAttributesAsync(OptionalCancellation token) {
    return Unchanged(Exchange<Shared<UserAttributesViewModel>>(
        *this, {.Path = Endpoints::UserAttributes::Root}, std::move(token)));
}

ApiTask<Void> UserAttributesApiClientService::SetUserAttributeAsync(
    std::string attribute, std::optional<std::string> value, std::optional<std::string> description,
    OptionalCancellation token) {
    // The value and the description stay optional up to the model, so a value that is not set
    // remains distinct from an empty one there.
    const UpdateAttributeEditModel model{.AttributeName = std::move(attribute),
                                         .Value = std::move(value),
                                         .Description = std::move(description)};
    return NoRecord(Exchange<EmptyResponse>(*this,
                                            {.Method = HttpMethod::Post,
                                             .Path = Endpoints::UserAttributes::Root,
                                             .Json = JsonOf(model),
                                             // The save key of the install travels this way.
                                             .IsContentSecret = true},
                                            std::move(token)));
}

ApiTask<Void> UserAttributesApiClientService::SetUserAttributesAsync(
    List<std::pair<std::string, std::string>> attributesCollection, OptionalCancellation token) {
    // The list is set up front because the loop reaches it through `->`; an empty collection thus
    // gives an empty list and not a missing one.
    UpdateAttributesCollectionEditModel model{.Attributes = List<UpdateAttributeEditModel>()};
    // Entries keep the caller's order and are not merged: the pairs (a, 1) and (a, 2) become two
    // updates of `a`. The texts are moved out of the by-value parameter, and no description is
    // set.
    for (auto& [key, value] : attributesCollection)
        model.Attributes->Add({.AttributeName = std::move(key), .Value = std::move(value)});
    return NoRecord(Exchange<EmptyResponse>(*this,
                                            {.Method = HttpMethod::Post,
                                             .Path = Endpoints::UserAttributes::Batch,
                                             .Json = JsonOf(model)},
                                            std::move(token)));
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

Shared<IABTestGroupsApiClient> ABTestGroups::Create(const Shared<IApiCredential>& credential) {
    // Each call makes a new service, as the other factories here do; what services have in common
    // comes from the credential.
    return Make<ABTestGroupsApiClientService>(credential);
}
Shared<IAnalyticsApiClient> Analytics::Create(const Shared<IApiCredential>& credential) {
    return Make<AnalyticsApiClientService>(credential);
}
Shared<ICoinsApiClient> Coins::Create(const Shared<IApiCredential>& credential) {
    return Make<CoinsApiClientService>(credential);
}
Shared<IGameConfigsApiClient> GameConfigs::Create(const Shared<IApiCredential>& apiCredential) {
    return Make<GameConfigsApiClientService>(apiCredential);
}
Shared<IGenericApiClient> Generic::Create(const Shared<IApiCredential>& credential) {
    return Make<GenericApiClientService>(credential);
}
Shared<IProviderAccountApiClient>
ProviderAccounts::Create(const Shared<IApiCredential>& credential) {
    // Unlike the others, this client asks more of the credential: its constructor reaches the auth
    // service through `IApiCredentialExtended`, so the credential must offer that interface too.
    return Make<ProviderAccountApiClient>(credential);
}
Shared<IUserAttributesApiClient> UserAttributes::Create(const Shared<IApiCredential>& credential) {
    return Make<UserAttributesApiClientService>(credential);
}

} // namespace ApiClientSdk::ClientServices
