#include "online/account/api_provider_login_service.h"

#include "backend_client/auth/api_credential_service.h"
#include "backend_client/clients/provider_account_client.h"
#include "online/account/api_authorization_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/user_credentials.h"
#include "quests/model/quest_events.h"
#include "services/bridges/facebook_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_queue_service.h"

namespace BackendApi {

using Corvane::Domain::Identity::ChangeProviderAccountEditModel;

namespace {

// The social-network prompt comes with the claim of this quest book.
constexpr int QuestBooksBeforeSocialPrompt = 2;

// Any of the provider requests may answer with another user's token, which the client takes at
// once: the gems ledger holds still from before the request until it knows whom it speaks for.
// With `untilSent`, the changes pending for the user in use reach it first, however long that
// takes: the request leaves that user.
Task<Gate::Permit> HoldTheLedger(bool untilSent = false) {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    if (!ledger) co_return nullptr;
    co_return co_await ledger->HoldForUserChange(untilSent);
}

// The backend has dropped the provider account's link: no login of the install holds it.
void ForgetLinkInLedger(ProviderAccountType accountType, const std::string& providerId) {
    Get::UiContext().Post([accountType, providerId] {
        if (const Handle<ApiCoinsTransactionsService> ledger =
                Get::Service<ApiCoinsTransactionsService>())
            Guarded([&] { ledger->ForgetLink(accountType, providerId); });
    });
}

// The provider account's link was answered without a token: no other player was handed over, and
// the link is the account's that the requests speak for. What the gems ledger kept for that account
// as a linked player's is that account's, and the login in use holds the link, which reaches it
// once that login is given up (see `ApiCoinsTransactionsService::MoveGivenUpLogins`).
void TakeLinkInLedger(ProviderAccountType accountType, const std::string& providerId,
                      Gate::Permit ledgerHold = nullptr) {
    Get::UiContext().Post([accountType, providerId, ledgerHold = std::move(ledgerHold)]() mutable {
        if (const Handle<ApiCoinsTransactionsService> ledger =
                Get::Service<ApiCoinsTransactionsService>())
            Guarded([&] { ledger->TakeLinkedPlayerAsActing(accountType, providerId); });
        ledgerHold.reset();
    });
}

// A link of the provider account asked for `login`, the install's login in use, went without an
// answer coming back: the backend may have made it for that login (see
// `ApiCoinsTransactionsService::NoteLinkAnswerLost`).
void NoteLinkAnswerLostInLedger(ProviderAccountType accountType, const std::string& providerId,
                                const std::string& login, Gate::Permit ledgerHold = nullptr) {
    Get::UiContext().Post(
        [accountType, providerId, login, ledgerHold = std::move(ledgerHold)]() mutable {
            if (const Handle<ApiCoinsTransactionsService> ledger =
                    Get::Service<ApiCoinsTransactionsService>())
                Guarded([&] { ledger->NoteLinkAnswerLost(accountType, providerId, login); });
            ledgerHold.reset();
        });
}

// Whom the requests speak for now; empty without the ledger.
std::string ActingLogin() {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    return ledger ? ledger->ActingAccount() : std::string();
}

// The requests speak for a player that a provider link handed over.
bool SpeaksForLinkedPlayer() {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    return ledger &&
           ledger->ActingAccount().starts_with(ApiCoinsTransactionsService::LinkedAccountPrefix);
}

// The requests speak for the player that this provider account's link handed over.
bool SpeaksThroughLink(ProviderAccountType accountType, const std::string& providerId) {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    return ledger && ledger->ActingAccount() ==
                         ApiCoinsTransactionsService::LinkedAccountKey(accountType, providerId);
}

// With the ledger held, before the install leaves the player that the provider account's link
// hands over, whichever way: a player that no login reaches any more takes its gems along. False
// when they could not go, and the link must stay. With `isLinkKept`, the backend keeps the link,
// as after a decline.
Task<bool> TakeGemsAlong(ProviderAccountType accountType, std::string providerId,
                         bool isLinkKept = false) {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    if (!ledger) co_return true;
    co_return co_await ledger->TakeGemsOfPlayerLeftForGood(
        ApiCoinsTransactionsService::LinkedAccountKey(accountType, providerId), isLinkKept);
}

// The unlink that followed `TakeGemsAlong` was answered done: the leave is marked on the account
// that the requests still speak for (see `ApiCoinsTransactionsService::MarkLeaveOfLinkDone`).
Task<> MarkLeaveDone(ProviderAccountType accountType, std::string providerId) {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    if (!ledger) co_return;
    co_await ledger->MarkLeaveOfLinkDone(
        ApiCoinsTransactionsService::LinkedAccountKey(accountType, providerId));
}

// As `TakeGemsAlong`, for a sign-out or a deletion of the link: marked as begun before any gem
// goes, and ended once the link is dropped (see `OnAccountChangeCallback`), so that a process
// that ends between finishes it at the next start (see `FinishLeaveAsync`). Where the mark cannot
// be kept, nothing goes and the link stays.
Task<bool> BeginLeaveAsync(ProviderAccountType accountType, std::string providerId) {
    if (!UserCredentials::BeginLeave(accountType, providerId)) {
        Log::Warning(Format("The leave of the {0} account cannot be noted on disk; the link stays, "
                            "and still reaches its gems",
                            ToText(accountType)));
        co_return false;
    }
    if (co_await TakeGemsAlong(accountType, providerId)) co_return true;
    UserCredentials::EndLeave();
    co_return false;
}

} // namespace

void ApiProviderLoginService::Init() {
    Service::Init();
    _gameStatisticService = Get::Service<Data::GameStatisticService>();
    Subscribe(&ApiProviderLoginService::OnApiSdkInitialized);
    Subscribe<Events::EventUserAuthorized>([this](const auto&) { _authorized = true; });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _authorized = false; });
    Subscribe<Events::EventProviderLoggedIn>([this](const Events::EventProviderLoggedIn& e) {
        Run(this, LoginToProviderAsync(e.ProviderAccountType, e.ProviderId, e.PlayerName, e.TeamId,
                                       e.GameId));
    });
    Subscribe<Events::EventProviderLoggedOut>([this](const Events::EventProviderLoggedOut& e) {
        Run(this, LogoutFromProviderAsync(e.ProviderAccountType));
    });
    Subscribe(&ApiProviderLoginService::OnLinkDeclined);
    SubscribeOnView<Events::EventEditorProviderLoggedIn>(
        [this](const Events::EventEditorProviderLoggedIn& e) {
            Run(this, LoginToProviderAsync(e.ProviderAccountType, e.ProviderId, "test player name",
                                           "test team id", "test game id"));
        });
    SubscribeOnView<Events::EventEditorProviderLoggedOut>(
        [this](const Events::EventEditorProviderLoggedOut& e) {
            Run(this, LogoutFromProviderAsync(e.ProviderAccountType));
        });
}

void ApiProviderLoginService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& eventItem) {
    _apiClient = ApiClientSdk::ClientServices::ProviderAccounts::Create(eventItem.ApiCredential);
    _userCredentials = eventItem.UserCredentials;
    if (const auto root = eventItem.ApiCredential.As<ApiClientSdk::IApiCredentialExtended>())
        _authService = root->AuthService();
    _facebookService = Get::Service<Source::FacebookService>();
    _facebookService->LoginStatusChanged.Add(
        this, &ApiProviderLoginService::OnFacebookLoginStatusChanged);
    SubscribeOnView(&ApiProviderLoginService::OnEventRequestClaimQuestBookReward);
    if (_authService)
        _authService->SetHandOverEndedCallback([self = Handle<ApiProviderLoginService>(this)] {
            Get::UiContext().Post([self] {
                if (self) self->OnHandOverEnded();
            });
        });
}

std::string ApiProviderLoginService::StoredId(ProviderAccountType accountType) const {
    return _userCredentials->GetProviderId(accountType);
}

Task<> ApiProviderLoginService::LoginToProviderAsync(ProviderAccountType accountType,
                                                     std::string providerId,
                                                     std::optional<std::string> playerName,
                                                     std::optional<std::string> teamId,
                                                     std::optional<std::string> gameId) {
    if (IsBlank(providerId)) {
        Log::Error("LoginToProvider: providerId is empty");
        co_return;
    }
    if (!_apiClient) co_return;
    if (UserCredentials::IsLinkDeclined(accountType, providerId)) {
        Log::Info("The provider account was declined on this device; it is not linked");
        ForgetSwitchedAwayId(accountType);
        co_return;
    }
    const std::string stored = StoredId(accountType);
    // A link that this install made may since have handed it another user, whom the login at
    // start does not know: the first sign-in of a run asks again, and the backend answers with
    // that user's token. Later ones in the same run send nothing.
    const bool isFirstOfRun = !_linksAsked.Contains(accountType);
    _linksAsked.Add(accountType);
    if (IsBlank(stored) || (stored == providerId && isFirstOfRun)) {
        if (co_await AskLinkAsync(accountType, providerId, playerName, teamId, gameId,
                                  /*isFirstLink=*/IsBlank(stored)) &&
            !IsBlank(stored) && UserCredentials::IsLeaveBegun(accountType, stored))
            co_await FinishLeaveAsync(accountType, providerId, playerName, teamId, gameId);
        co_return;
    }
    if (stored == providerId) co_return;
    Log::Info("Login to provider when user already logged in: current = " + stored +
              " new = " + providerId);
    // At a run's first sign-in the requests speak for the install itself, while the stored link
    // may hand over another player, for whom changes made meanwhile wait: left from here, the
    // link would be refused as not this login's, or the player left without its gems going
    // along. It is asked first, as for the same account, and then left as a switch later in the
    // run leaves it, once the ledger knows whom the requests speak for.
    if (isFirstOfRun) {
        if (!co_await AskLinkAsync(accountType, stored, std::nullopt, std::nullopt, std::nullopt,
                                   /*isFirstLink=*/false))
            co_return;
        const Gate::Permit told = co_await HoldTheLedger();
    }
    co_await ReloginToProviderAsync(accountType, stored, providerId, playerName, teamId, gameId);
}

void ApiProviderLoginService::ForgetSwitchedAwayId(ProviderAccountType accountType) {
    const std::string stored = StoredId(accountType);
    // While the requests speak for the player that its link handed over, the changes made go
    // there; the id goes at the next start, which asks no link.
    if (IsBlank(stored) || UserCredentials::IsLeaveBegun(accountType, stored) ||
        SpeaksThroughLink(accountType, stored))
        return;
    Log::Info(Format("The device no longer uses the {0} account {1}; its link stays",
                     ToText(accountType), stored));
    _userCredentials->SetProviderId(accountType, "");
}

Task<> ApiProviderLoginService::FinishLeaveAsync(ProviderAccountType accountType,
                                                 std::string providerId,
                                                 std::optional<std::string> playerName,
                                                 std::optional<std::string> teamId,
                                                 std::optional<std::string> gameId) {
    Log::Warning(Format("A sign-out of {0} was left unfinished by the run before; it is finished "
                        "now",
                        ToText(accountType)));
    co_await LogoutFromProviderAsync(accountType);
    // Signed in again, the provider account is linked as at any start after a sign-out.
    if (IsBlank(StoredId(accountType)))
        co_await AskLinkAsync(accountType, providerId, playerName, teamId, gameId,
                              /*isFirstLink=*/true);
}

Task<bool> ApiProviderLoginService::AskLinkAsync(
    ProviderAccountType accountType, std::string providerId, std::optional<std::string> playerName,
    std::optional<std::string> teamId, std::optional<std::string> gameId, bool isFirstLink) {
    Gate::Permit ledgerHold = co_await HoldTheLedger();
    const std::string acting = ActingLogin();
    const auto result = co_await _apiClient->LoginToAccountAsync({.ProviderId = providerId,
                                                                  .Type = accountType,
                                                                  .PlayerName = playerName,
                                                                  .TeamId = teamId,
                                                                  .GameId = gameId});
    const ChangeOutcome outcome = OnAccountChangeCallback(result, accountType, providerId);
    if (!outcome.IsSuccess && outcome.IsAnswerLost)
        NoteLinkAnswerLostInLedger(accountType, providerId, acting, std::move(ledgerHold));
    if (!outcome.IsSuccess) co_return false;
    if (outcome.Token && !outcome.Token->empty()) {
        _handOver = ChangeProviderAccountEditModel{.ProviderId = providerId,
                                                   .Type = accountType,
                                                   .PlayerName = playerName,
                                                   .TeamId = teamId,
                                                   .GameId = gameId};
        OnTokenReceived(outcome.Token, accountType, std::move(ledgerHold));
        co_return true;
    }
    TakeLinkInLedger(accountType, providerId, std::move(ledgerHold));
    if (isFirstLink) OnTokenReceived(outcome.Token, accountType);
    co_return true;
}

Task<> ApiProviderLoginService::ReloginToProviderAsync(ProviderAccountType accountType,
                                                       std::string oldProviderId,
                                                       std::string newProviderId,
                                                       std::optional<std::string> playerName,
                                                       std::optional<std::string> teamId,
                                                       std::optional<std::string> gameId) {
    if (!_apiClient) co_return;
    // The switch leaves the linked player as a sign-out does.
    Gate::Permit ledgerHold = co_await HoldTheLedger(/*untilSent=*/SpeaksForLinkedPlayer());
    const bool wasHandedOver = SpeaksThroughLink(accountType, oldProviderId);
    // Should the new link be made for the player handed over now, that player's own install never
    // learns of it: noted before anything is asked (see
    // `ApiCoinsTransactionsService::BeginSwitchOfLinkedPlayer`).
    if (const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>();
        ledger && wasHandedOver &&
        !co_await ledger->BeginSwitchOfLinkedPlayer(accountType, newProviderId)) {
        Log::Warning(Format("Relogin keeps the old link, as the switch could not be noted: {0}; "
                            "{1} -> {2}",
                            ToText(accountType), oldProviderId, newProviderId));
        co_return;
    }
    if (!co_await TakeGemsAlong(accountType, oldProviderId)) {
        Log::Warning(Format("Relogin keeps the old link, whose player's gems could not go "
                            "along: {0}; {1} -> {2}",
                            ToText(accountType), oldProviderId, newProviderId));
        co_return;
    }
    const auto logout = OnAccountChangeCallback(
        co_await _apiClient->LogoutFromAccountAsync(accountType, oldProviderId), accountType,
        std::nullopt);
    if (!logout.IsSuccess) {
        Log::Error(Format("Relogin failed on logout: {0}; {1} -> {2}", ToText(accountType),
                          oldProviderId, newProviderId));
        co_return;
    }
    co_await MarkLeaveDone(accountType, oldProviderId);
    ChangeProviderAccountEditModel link{.ProviderId = newProviderId,
                                        .Type = accountType,
                                        .PlayerName = playerName,
                                        .TeamId = teamId,
                                        .GameId = gameId};
    const std::string acting = ActingLogin();
    const auto login = OnAccountChangeCallback(co_await _apiClient->LoginToAccountAsync(link),
                                               accountType, newProviderId);
    if (!login.IsSuccess) {
        Log::Error(Format("Relogin failed on login: {0}; {1} -> {2}", ToText(accountType),
                          oldProviderId, newProviderId));
        ForgetLinkInLedger(accountType, oldProviderId);
        // Sent for the player that the old link handed over, the new link was that player's (see
        // `ApiCoinsTransactionsService::BeginSwitchOfLinkedPlayer`).
        if (login.IsAnswerLost && !wasHandedOver)
            NoteLinkAnswerLostInLedger(accountType, newProviderId, acting);
        // No link of the install reaches the player that the old one handed over any more: as
        // after a sign-out, the install speaks for itself and shows its own gems.
        if (wasHandedOver)
            co_await Get::Service<ApiAuthorizationService>()->LogInAgainAsync(
                std::move(ledgerHold));
        co_return;
    }
    const bool hasToken = login.Token && !login.Token->empty();
    if (!hasToken && wasHandedOver)
        co_return co_await TakeNewLinkOfSwitchAsync(std::move(link), oldProviderId,
                                                    std::move(ledgerHold));
    ForgetLinkInLedger(accountType, oldProviderId);
    // Without a token, the new link was made for the login in use, the install's own or one that
    // stands in for a refused one. Unrecorded, a login that stood in would be given up as one that
    // no link reaches when the refused one holds again, and its gems moved while the link still
    // hands its account over, with them.
    if (hasToken)
        _handOver = std::move(link);
    else
        TakeLinkInLedger(accountType, newProviderId);
    OnTokenReceived(hasToken ? login.Token : logout.Token, accountType, std::move(ledgerHold));
}

Task<> ApiProviderLoginService::TakeNewLinkOfSwitchAsync(ChangeProviderAccountEditModel link,
                                                         std::string oldProviderId,
                                                         Gate::Permit ledgerHold) {
    const ProviderAccountType accountType = link.Type;
    const std::string newProviderId = link.ProviderId.value_or("");
    // Sent with the token of the player that the old link handed over, the new link was made for
    // that player: the requests go on speaking for it through the new link (see
    // `IAuthService::KeepHandOverThroughAsync`), and the ledger follows it, with the gems that
    // the switch took along when it left the old link. The old link's leave is told after, so
    // that the player, reached still, keeps this device's share.
    if (_authService && co_await _authService->IsRenewedThroughAsync(accountType, newProviderId)) {
        _handOver = std::move(link);
        Get::UiContext().Post([accountType, oldProviderId, newProviderId,
                               ledgerHold = std::move(ledgerHold)]() mutable {
            if (const Handle<ApiCoinsTransactionsService> ledger =
                    Get::Service<ApiCoinsTransactionsService>())
                Guarded([&] {
                    ledger->FollowLinkedPlayer(accountType, oldProviderId, newProviderId);
                    ledger->ForgetLink(accountType, oldProviderId);
                });
            ledgerHold.reset();
        });
        OnTokenReceived(std::nullopt);
        co_return;
    }
    // The token ran out, or was refused, between the unlink and the link, and was renewed with
    // the install's own credentials: the link went with that token, and was made for the
    // install's own login. No link of the install reaches the player that the old one handed
    // over any more: as after a sign-out, the install speaks for itself and shows its own gems,
    // and its login holds the new link.
    Log::Warning(Format("The new link of {0} was made for the install's own login, whose token "
                        "the requests carried since the unlink; the install speaks for itself",
                        ToText(accountType)));
    _handOver.reset();
    ForgetLinkInLedger(accountType, oldProviderId);
    co_await Get::Service<ApiAuthorizationService>()->LogInAgainAsync(std::move(ledgerHold));
    TakeLinkInLedger(accountType, newProviderId);
}

Task<> ApiProviderLoginService::LogoutFromProviderAsync(ProviderAccountType accountType) {
    if (!_apiClient) co_return;
    const std::string stored = StoredId(accountType);
    if (IsBlank(stored)) {
        Log::Warning(
            Format("LogoutFromProvider: user is not logged in to {0}", ToText(accountType)));
        co_return;
    }
    // A linked player's changes could not be sent once the install has signed out of it, nor
    // could the gems of one that the sign-out leaves out of every device's reach be taken along.
    Gate::Permit ledgerHold = co_await HoldTheLedger(/*untilSent=*/true);
    if (!co_await BeginLeaveAsync(accountType, stored)) co_return;
    const auto outcome =
        OnAccountChangeCallback(co_await _apiClient->LogoutFromAccountAsync(accountType, stored),
                                accountType, std::nullopt);
    if (!outcome.IsSuccess) co_return;
    co_await MarkLeaveDone(accountType, stored);
    ForgetLinkInLedger(accountType, stored);
    // Answered without a token, the requests would go on speaking for the player that the link
    // handed over, whom the install has just left: the device would show that player's gems for
    // the rest of the run and make changes from them that can no longer reach it. It logs in as
    // itself again, and shows its own account's gems from now on.
    if ((!outcome.Token || outcome.Token->empty()) && SpeaksForLinkedPlayer())
        co_return co_await Get::Service<ApiAuthorizationService>()->LogInAgainAsync(
            std::move(ledgerHold));
    OnTokenReceived(outcome.Token, ProviderAccountType::None, std::move(ledgerHold));
}

Task<> ApiProviderLoginService::FinishSignOutAsync(ProviderAccountType accountType) {
    const std::string stored = StoredId(accountType);
    if (!_apiClient || IsBlank(stored) || _linksAsked.Contains(accountType)) co_return;
    _linksAsked.Add(accountType);
    Log::Warning(Format("A sign-out of {0} was left unfinished by the run before; it is finished "
                        "now",
                        ToText(accountType)));
    if (co_await AskLinkAsync(accountType, stored, std::nullopt, std::nullopt, std::nullopt,
                              /*isFirstLink=*/false))
        co_await LogoutFromProviderAsync(accountType);
}

Task<> ApiProviderLoginService::DeleteAccountAsync(ProviderAccountType accountType) {
    if (!_apiClient) co_return;
    const std::string stored = StoredId(accountType);
    if (IsBlank(stored)) co_return;
    // The deletion leaves the linked player as a sign-out does.
    Gate::Permit ledgerHold = co_await HoldTheLedger(/*untilSent=*/SpeaksForLinkedPlayer());
    if (!co_await BeginLeaveAsync(accountType, stored)) co_return;
    const auto outcome =
        OnAccountChangeCallback(co_await _apiClient->ForceDeleteAccountAsync(accountType, stored),
                                accountType, std::nullopt);
    if (!outcome.IsSuccess) co_return;
    co_await MarkLeaveDone(accountType, stored);
    ForgetLinkInLedger(accountType, stored);
    OnTokenReceived(outcome.Token, ProviderAccountType::None, std::move(ledgerHold));
}

ApiProviderLoginService::ChangeOutcome ApiProviderLoginService::OnAccountChangeCallback(
    const ApiClientSdk::Result<std::optional<std::string>, ApiClientSdk::ApiError>& result,
    ProviderAccountType accountType, const std::optional<std::string>& providerId) {
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error(), ErrorCode::InvalidUserLoginPair);
        // No answer at all, or a gateway's in the backend's place: what the backend did is not
        // known. An answer of the backend itself says that nothing was done.
        const int code = result.Error().ResponseCode;
        const bool isUnanswered =
            code >= ApiClientSdk::CustomHttpErrorCodes::GenericError || code == 502 || code == 504;
        return {.IsAnswerLost = !result.Error().IsNotSent && isUnanswered};
    }
    if (!result.IsSuccess()) {
        Log::Error("The answer of a provider change is neither a success nor a failure: result");
        return {};
    }
    // An unlink or a deletion stores no id, so the kind is no longer linked here either, and a
    // sign-out begun from it is done.
    if (!providerId && UserCredentials::IsLeaveBegun(accountType, StoredId(accountType)))
        UserCredentials::EndLeave();
    _userCredentials->SetProviderId(accountType, providerId.value_or(""));
    return {true, result.Value()};
}

void ApiProviderLoginService::OnTokenReceived(const std::optional<std::string>& token,
                                              ProviderAccountType linkedProvider,
                                              Gate::Permit ledgerHold) {
    if (!token || token->empty()) {
        if (_userCredentials->IsUserLoggedIn(ProviderAccountType::Facebook))
            Get::UiContext().Post(
                [] { Source::ServiceEventBus::Publish(Events::EventUserLoggedInFacebook{}); });
        return;
    }
    _userCredentials->IsBackendFullyEnabled.SetValue(true);
    Get::UiContext().Post([linkedProvider, ledgerHold = std::move(ledgerHold)]() mutable {
        Source::ServiceEventBus::Publish(Events::EventUserAuthorized{
            .IsNewLogin = false, .IsUserChanged = true, .LinkedProvider = linkedProvider});
        ledgerHold.reset();
    });
}

void ApiProviderLoginService::OnHandOverEnded() {
    if (!_handOver) return;
    Run(this, LinkAgainAsync(*std::exchange(_handOver, std::nullopt)));
}

Task<> ApiProviderLoginService::LinkAgainAsync(ChangeProviderAccountEditModel link) {
    const std::string providerId = link.ProviderId.value_or("");
    // Unlinked or declined here meanwhile: the install speaks for itself already.
    if (IsBlank(providerId) || StoredId(link.Type) != providerId) co_return;
    Log::Warning("The provider link no longer hands over the player that the requests spoke for; "
                 "the install logs in as itself and asks the link again");
    co_await Get::Service<ApiAuthorizationService>()->LogInAgainAsync();
    _linksAsked.Remove(link.Type);
    co_await LoginToProviderAsync(link.Type, providerId, link.PlayerName, link.TeamId, link.GameId);
}

void ApiProviderLoginService::OnLinkDeclined(const Events::EventProviderLinkDeclined& e) {
    if (!_userCredentials || IsBlank(StoredId(e.ProviderAccountType))) return;
    Run(this, DeclineLinkAsync(e.ProviderAccountType));
}

Task<> ApiProviderLoginService::DeclineLinkAsync(ProviderAccountType accountType) {
    // The gem changes made for the linked player go to it first: once the install has left it,
    // they could never be sent. A process that ends before has declined nothing, and the next
    // start links and asks again.
    Gate::Permit ledgerHold = co_await HoldTheLedger(/*untilSent=*/true);
    const std::string declined = StoredId(accountType);
    if (IsBlank(declined)) co_return;
    // Never asked here again, the link would keep a player that no login reaches out of this
    // device's reach for good: its gems go along to the own login first, as at a sign-out. Should
    // they not go, the link, which the backend keeps, still reaches them from the player's other
    // devices.
    if (co_await TakeGemsAlong(accountType, declined, /*isLinkKept=*/true))
        if (const Handle<ApiCoinsTransactionsService> ledger =
                Get::Service<ApiCoinsTransactionsService>())
            Guarded([&] { ledger->ForgetPlayerDeclined(accountType, declined); });
    UserCredentials::DeclineLink(accountType, declined);
    _userCredentials->SetProviderId(accountType, "");
    co_await Get::Service<ApiAuthorizationService>()->LogInAgainAsync(std::move(ledgerHold));
}

void ApiProviderLoginService::OnFacebookLoginStatusChanged() {
    if (!_authorized) return;
    if (_facebookService->IsLoggedIn())
        Run(this, LoginToProviderAsync(ProviderAccountType::Facebook,
                                       _facebookService->GetFacebookId().value_or(""), std::nullopt,
                                       std::nullopt, std::nullopt));
    else
        Run(this, LogoutFromProviderAsync(ProviderAccountType::Facebook));
}

void ApiProviderLoginService::OnEventRequestClaimQuestBookReward(
    const Source::EventRequestClaimQuestBookReward&) {
    if (!_authorized || _userCredentials->IsUserLoggedIn(ProviderAccountType::Facebook)) return;
    if (_gameStatisticService->GetGeneralStatistic()->QuestBookCountPassed !=
        QuestBooksBeforeSocialPrompt)
        return;
    if (_facebookService->IsLoggedIn()) {
        Run(this, LoginToProviderAsync(ProviderAccountType::Facebook,
                                       _facebookService->GetFacebookId().value_or(""), std::nullopt,
                                       std::nullopt, std::nullopt));
        return;
    }
    using Source::ESheet;
    using Source::Lang;
    Get::Service<Source::PopupQueueService>()->RequestPopupShow(
        Source::PopupType::ConfirmWindow,
        Source::ConfirmWindowArgs{.Title = Lang::Get("FacebookLogout.Title", ESheet::Interface),
                                  .Description =
                                      Lang::Get("FacebookLogin.Description", ESheet::Interface),
                                  .YesButtonText = Lang::Get("Global.Confirm", ESheet::Interface),
                                  .NoButtonText = Lang::Get("Global.Cancel", ESheet::Interface),
                                  .ConfirmAction = {this,
                                                    [facebook = _facebookService] {
                                                        if (facebook) facebook->LoginToFacebook();
                                                    }},
                                  .CanCanceled = true,
                                  .IsForceTop = true,
                                  .CatType = Source::CatType::StarCat});
}

} // namespace BackendApi
