#include "online/account/api_authorization_service.h"

#include "backend_client/auth/api_credential_service.h"
#include "core/storage/utils.h"
#include "engine/async/waits.h"
#include "engine/platform/preferences.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/backend_api_settings.h"
#include "online/settings/user_credentials.h"

namespace BackendApi {
namespace {

constexpr int BadRequest = 400;

// Events of the login go out on the main thread, in the work posted after the state changed.
template <class E> void PostPublication(E eventItem) {
    Get::UiContext().Post([eventItem] { Source::ServiceEventBus::Publish(eventItem); });
}

bool IsInvalidCredentials(const ApiClientSdk::ApiError& error) {
    return error.ResponseCode == BadRequest && error.ErrorCodes &&
           error.ErrorCodes->Contains(ErrorCode::InvalidCredentials);
}

// The application's version that a token or a sign-up names, which the settings show: a text that
// is no version number leaves the one known before.
void TakeAppVersion(UserCredentials& credentials, const std::optional<std::string>& version) {
    if (version && !version->empty() && !ParseVersion(*version)) {
        Log::Warning(
            Format("The backend named a version of {0} characters that is no version number",
                   static_cast<std::int64_t>(version->size())));
        return;
    }
    credentials.AppVersion = version.value_or("");
}

} // namespace

void ApiAuthorizationService::Init() {
    Service::Init();
    Subscribe(&ApiAuthorizationService::OnApiSdkInitialized);
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) {
        Run(this, AuthorizeAsync(BackendApiSettings::ReconnectTimeoutSec));
    });
}

void ApiAuthorizationService::OnApiSdkInitialized(const Events::EventApiSdkInitialized& eventItem) {
    _credential = eventItem.ApiCredential;
    _userCredentials = eventItem.UserCredentials;
    Run(this, AuthorizeAsync(0));
}

AuthState ApiAuthorizationService::GetAuthState() const {
    const std::lock_guard lock(_locker);
    return _authState;
}

void ApiAuthorizationService::SetAuthState(AuthState state) {
    const std::lock_guard lock(_locker);
    _authState = state;
}

bool ApiAuthorizationService::TryBeginAttempt() {
    const std::lock_guard lock(_locker);
    if (_authState == AuthState::Authorizing || _authState == AuthState::Authorized) return false;
    _authState = AuthState::Authorizing;
    return true;
}

Task<> ApiAuthorizationService::AuthorizeAsync(int delayInSec) {
    if (delayInSec >= 1) co_await RealSeconds(static_cast<float>(delayInSec));
    if (!_credential || !TryBeginAttempt()) co_return;
    try {
        if (co_await TryRefusedLogin()) co_return;
        if (_userCredentials->IsUserExist())
            co_await LogIn();
        else
            co_await SignUp();
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        Fail();
    }
}

Task<> ApiAuthorizationService::LogIn() {
    // Brought back by login files restored from a backup: its gems have gone to another account
    // already, and taking it again would count them twice. A new account takes its place, and
    // what the device held moves there once.
    if (_userCredentials->IsGivenUp(_userCredentials->Login.Value())) {
        Log::Warning("The login was given up on this device before, and is not taken again: " +
                     _userCredentials->Login.Value());
        if (const Handle<ApiCoinsTransactionsService> ledger =
                Get::Service<ApiCoinsTransactionsService>())
            co_await ledger->KeepGivenUpLoginInDoubtForWhatWaits(
                _userCredentials->Login.Value(), _userCredentials->Password.Value());
        co_return co_await SignUp();
    }
    // Its password lost with the protected storage, the login could only be refused: it is
    // handled as a refused one without a request (and given up, having nothing to try again
    // with), and a new account is signed up at once.
    if (IsBlank(_userCredentials->Password.Value())) {
        Log::Warning("The login has no password, and is handled as refused: " +
                     _userCredentials->Login.Value());
        _isRefusedLoginRefused = true;
        Get::UiContext().Post([credentials = _userCredentials] { credentials->SetLoginAside(); });
        co_return co_await SignUp();
    }
    const auto result = co_await _credential->AuthorizeAsync(_userCredentials->Login.Value(),
                                                             _userCredentials->Password.Value(),
                                                             false, std::nullopt, std::nullopt);
    if (result.IsSuccess()) {
        TakeAppVersion(*_userCredentials, result.Value()->AppVersion);
        co_await CountRefusalOnceLoginHolds();
        if (!co_await AskLoginInDoubt()) co_return Fail();
        SetAuthState(AuthState::Authorized);
        co_return PostPublication(
            Events::EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = false});
    }
    const ApiClientSdk::ApiError& error = result.Error();
    ApiErrorExtensions::LogApiError(error, ErrorCode::InvalidCredentials);
    if (IsInvalidCredentials(error)) {
        // The next attempt signs up a new account; this one is kept aside for the next start.
        Log::Error("Invalid login-password: " + _userCredentials->Login.Value());
        if (_isRefusalToCount.exchange(false))
            Log::Warning("The login in use is refused too: this start tells nothing of the login "
                         "refused before, and is not counted");
        // Refused while another login is kept aside as refused, it is given up at once: kept in
        // doubt where the ledger waits for its verdict, later starts ask it once more.
        const UserCredentials::LoginPair refused{_userCredentials->Login.Value(),
                                                 _userCredentials->Password.Value()};
        const std::optional<UserCredentials::LoginPair> keptAside = UserCredentials::RefusedLogin();
        const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>();
        if (keptAside && keptAside->Login != refused.Login && ledger &&
            co_await ledger->WaitsForVerdictOfSecondRefused(refused.Login)) {
            // What it carried for the other devices, or a player read through it, waits for its
            // own verdict even while another login is in doubt: in line, it is asked in its turn.
            if (ledger->WaitsInLineAsSecondRefused(refused.Login))
                UserCredentials::KeepLoginInDoubtOrInLine(refused);
            else
                UserCredentials::KeepLoginInDoubt(refused);
        }
        _isRefusedLoginRefused = true;
        Get::UiContext().Post([credentials = _userCredentials] { credentials->SetLoginAside(); });
    }
    Fail();
}

Task<bool> ApiAuthorizationService::TryRefusedLogin() {
    if (_isRefusedLoginRefused) co_return false;
    const std::optional<UserCredentials::LoginPair> refused = UserCredentials::RefusedLogin();
    if (!refused) co_return false;
    // Kept without its password, it can never hold again; given up before, it is not taken again.
    if (IsBlank(refused->Password) || _userCredentials->IsGivenUp(refused->Login)) {
        Log::Warning("The refused login without a password, or given up before, is given up: " +
                     refused->Login);
        UserCredentials::ForgetRefusedLogin();
        co_return false;
    }
    const auto result = co_await _credential->AuthorizeAsync(refused->Login, refused->Password,
                                                             false, std::nullopt, std::nullopt);
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error(), ErrorCode::InvalidCredentials);
        // Refused again: the login that replaced it goes on. Any other failure ends the attempt,
        // and the next one asks again.
        if (IsInvalidCredentials(result.Error())) {
            _isRefusedLoginRefused = true;
            // Counted once the login in use holds (see `CountRefusalOnceLoginHolds`).
            _isRefusalToCount = true;
            Log::Warning("The login refused before is refused again: " + refused->Login);
            co_return false;
        }
        Fail();
        co_return true;
    }
    Log::Warning("The login refused before holds again: " + refused->Login);
    TakeAppVersion(*_userCredentials, result.Value()->AppVersion);
    switch (co_await ReadStandInBeforeGivingUp(*refused)) {
    case StandInRead::Done: break;
    case StandInRead::Kept:
        // The refused login waits for the next start, as when it is refused, but is not counted.
        _isRefusedLoginRefused = true;
        SetAuthState(AuthState::Authorized);
        PostPublication(Events::EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = false});
        co_return true;
    case StandInRead::Failed: Fail(); co_return true;
    }
    Get::UiContext().Post([self = Handle<ApiAuthorizationService>(this),
                           credentials = _userCredentials, refused = *refused] {
        if (!self) return;
        if (!Guarded([&] { credentials->TakeBackRefusedLogin(refused); })) {
            self->SetAuthState(AuthState::AuthorizationFailed);
            return Source::ServiceEventBus::Publish(Events::EventUserAuthorizationFailed{});
        }
        self->SetAuthState(AuthState::Authorized);
        Source::ServiceEventBus::Publish(Events::EventUserAuthorized{
            .IsNewLogin = false, .IsUserChanged = true, .IsRefusedLoginBack = true});
    });
    co_return true;
}

Task<> ApiAuthorizationService::CountRefusalOnceLoginHolds() {
    if (!_isRefusalToCount.exchange(false)) co_return;
    const std::optional<UserCredentials::LoginPair> refused = UserCredentials::RefusedLogin();
    if (!refused) co_return;
    // Refused at start after start while the backend knows the login in use, it will not come
    // back: trying it for ever would cost a request and an error each time. Players that the
    // ledger left with it wait to hear whether the backend lost it, which later starts ask it
    // once more.
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    const bool keepsInDoubt = ledger && co_await ledger->HasPlayersWaitingWith(refused->Login);
    if (!UserCredentials::CountRefusedLoginStart(keepsInDoubt)) co_return;
    _isLoginInDoubtAsked = true;
    Log::Warning(Format("The login refused at {0} later starts is given up: {1}",
                        UserCredentials::RefusedLoginStarts, refused->Login));
}

Task<ApiAuthorizationService::StandInRead>
ApiAuthorizationService::ReadStandInBeforeGivingUp(const UserCredentials::LoginPair& refused) {
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    const UserCredentials::LoginPair standIn{_userCredentials->Login.Value(),
                                             _userCredentials->Password.Value()};
    if (!ledger || IsBlank(standIn.Login) || IsBlank(standIn.Password) ||
        !co_await ledger->IsBalanceNeededToGiveUp())
        co_return StandInRead::Done;
    const auto standInLogin = co_await _credential->AuthorizeAsync(
        standIn.Login, standIn.Password, false, std::nullopt, std::nullopt);
    if (standInLogin.IsFailure()) {
        ApiErrorExtensions::LogApiError(standInLogin.Error(), ErrorCode::InvalidCredentials);
        if (!IsInvalidCredentials(standInLogin.Error())) co_return StandInRead::Failed;
        Log::Warning("The login that stood in for the refused one is refused itself; what it held "
                     "as far as this device knows moves: " +
                     standIn.Login);
        co_await ledger->ForgetUserOfLoginRefusedItself(standIn.Login);
    } else {
        TakeAppVersion(*_userCredentials, standInLogin.Value()->AppVersion);
        if (!co_await ledger->SettleLoginToGiveUp()) {
            Log::Warning("The gems of the login that stood in for the refused one could not be "
                         "read; it stays in use, and the refused login waits for the next start: " +
                         standIn.Login);
            co_return StandInRead::Kept;
        }
    }
    const auto again = co_await _credential->AuthorizeAsync(refused.Login, refused.Password, false,
                                                            std::nullopt, std::nullopt);
    if (again.IsFailure()) {
        ApiErrorExtensions::LogApiError(again.Error(), ErrorCode::InvalidCredentials);
        co_return StandInRead::Failed;
    }
    TakeAppVersion(*_userCredentials, again.Value()->AppVersion);
    co_return StandInRead::Done;
}

Task<bool> ApiAuthorizationService::AskLoginInDoubt() {
    // While another login is kept aside as refused, the backend may still refuse every login:
    // a refusal would tell nothing.
    if (_isLoginInDoubtAsked || UserCredentials::RefusedLogin()) co_return true;
    const std::optional<UserCredentials::LoginPair> doubted = UserCredentials::LoginToAskAgain();
    if (!doubted) co_return true;
    _isLoginInDoubtAsked = true;
    const auto asked = co_await _credential->AuthorizeAsync(doubted->Login, doubted->Password,
                                                            false, std::nullopt, std::nullopt);
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    if (asked.IsSuccess() && ledger &&
        (!co_await ledger->BoundPartsWaitingForLoginHeld(doubted->Login) ||
         !co_await ledger->KeepClaimOfSecondRefusedHeld(doubted->Login) ||
         !co_await ledger->KeepForgottenClaimPlayedThroughSwitch(doubted->Login) ||
         !co_await ledger->ReadOwnShareMovedAtItsVerdict(doubted->Login) ||
         !co_await ledger->SetApartWhatTheLeftLinkHeld(doubted->Login))) {
        // What waits for the verdict moves only within what the account holds, and a claim on a
        // link stays only where no link of a switch reaches the account: unread yet.
        Log::Warning("The login given up for its refusals holds, but its gems could not be read; "
                     "it is asked at the next start: " +
                     doubted->Login);
    } else if (asked.IsSuccess()) {
        UserCredentials::FindLoginInDoubtHeld();
        Log::Warning("The login given up for its refusals holds: the backend kept its accounts: " +
                     doubted->Login);
    } else {
        ApiErrorExtensions::LogApiError(asked.Error(), ErrorCode::InvalidCredentials);
        if (!IsInvalidCredentials(asked.Error()))
            Log::Warning("The login given up for its refusals gave no answer; it is asked at the "
                         "next start: " +
                         doubted->Login);
        else if (UserCredentials::CountLoginInDoubtRefused())
            Log::Warning(Format("The login given up for its refusals is still refused at {0} later "
                                "starts over {1} hours: the backend lost it: {2}",
                                UserCredentials::DoubtedLoginStarts,
                                UserCredentials::DoubtedLoginWaitSeconds / 3600, doubted->Login));
        else
            Log::Warning("The login given up for its refusals is refused again: " + doubted->Login);
    }
    const auto again = co_await _credential->AuthorizeAsync(_userCredentials->Login.Value(),
                                                            _userCredentials->Password.Value(),
                                                            false, std::nullopt, std::nullopt);
    if (again.IsFailure()) {
        ApiErrorExtensions::LogApiError(again.Error(), ErrorCode::InvalidCredentials);
        co_return false;
    }
    TakeAppVersion(*_userCredentials, again.Value()->AppVersion);
    co_return true;
}

Task<> ApiAuthorizationService::SignUp() {
    const auto result = co_await _credential->SignUpAsync(false, std::nullopt);
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        co_return Fail();
    }
    const Corvane::Domain::Identity::SignUpViewModel& answer = *result.Value();
    const std::string login = answer.Login.value_or("");
    const std::string password = answer.Password.value_or("");
    // Without both, the account cannot be used again: each start would make another.
    if (IsBlank(login) || IsBlank(password)) {
        Log::Error("The sign-up answer carries no login or no password; not taken");
        co_return Fail();
    }
    // The login is written with its password at once, on this thread, before anything else is done
    // with the answer: a login that a crash lost would leave the account, and every gem change
    // made under it, behind for good. The main thread then takes it into the preferences.
    if (!Guarded([&] { _userCredentials->KeepNewAccountSecrets(login, password); }))
        co_return Fail();
    TakeAppVersion(*_userCredentials, answer.AppVersion);
    Get::UiContext().Post([self = Handle<ApiAuthorizationService>(this),
                           credentials = _userCredentials, login, password] {
        if (!self) return;
        if (!Guarded([&] { credentials->KeepNewAccount(login, password); })) {
            self->SetAuthState(AuthState::AuthorizationFailed);
            return Source::ServiceEventBus::Publish(Events::EventUserAuthorizationFailed{});
        }
        self->SetAuthState(AuthState::Authorized);
        Source::ServiceEventBus::Publish(
            Events::EventUserAuthorized{.IsNewLogin = true, .IsUserChanged = true});
    });
}

Task<> ApiAuthorizationService::LogInAgainAsync(Gate::Permit ledgerHold) {
    if (!_credential || GetAuthState() != AuthState::Authorized || !_userCredentials->IsUserExist())
        co_return;
    // The client takes the install's token with the answer: the gems ledger holds still until
    // it has heard that the user changed, so that a change made for the linked player meanwhile
    // does not go to this one.
    const Handle<ApiCoinsTransactionsService> ledger = Get::Service<ApiCoinsTransactionsService>();
    if (!ledgerHold && ledger) ledgerHold = co_await ledger->HoldForUserChange();
    while (true) {
        const auto result = co_await _credential->AuthorizeAsync(_userCredentials->Login.Value(),
                                                                 _userCredentials->Password.Value(),
                                                                 false, std::nullopt, std::nullopt);
        if (result.IsSuccess()) break;
        // Until it holds, the requests speak for the linked player that the device has left.
        // The next start logs in as itself in any case.
        ApiErrorExtensions::LogApiError(result.Error(), ErrorCode::InvalidCredentials);
        if (IsInvalidCredentials(result.Error())) co_return;
        co_await RealSeconds(static_cast<float>(BackendApiSettings::ReconnectTimeoutSec));
    }
    Get::UiContext().Post([ledgerHold = std::move(ledgerHold)]() mutable {
        Source::ServiceEventBus::Publish(
            Events::EventUserAuthorized{.IsNewLogin = false, .IsUserChanged = true});
        ledgerHold.reset();
    });
}

void ApiAuthorizationService::Fail() {
    SetAuthState(AuthState::AuthorizationFailed);
    PostPublication(Events::EventUserAuthorizationFailed{});
}

Task<> ApiAuthorizationService::DeleteAccount(Engine::Action<bool> callback) {
    if (!_credential) {
        if (callback) callback(false);
        co_return;
    }
    const std::string appleRefreshToken = _userCredentials->AppleRefreshToken.Value();
    const auto result = co_await _credential->DeleteUserAsync(
        IsBlank(appleRefreshToken) ? std::nullopt : std::optional(appleRefreshToken));
    // A refused deletion keeps the install as it was, so the player can try again; wiping it
    // would leave the account at the backend with nobody able to delete it.
    if (result.IsFailure()) {
        ApiErrorExtensions::LogApiError(result.Error());
        if (callback) callback(false);
        co_return;
    }
    Log::Info("User was successfully deleted.");
    std::optional<std::string> deleted = _userCredentials->NameDeletedAccount();
    if (!deleted) {
        // The disk refuses the name that proves the note: the player's files, which go with the
        // account anyway, go first and leave room for it.
        Source::Utils::DeleteUser();
        deleted = _userCredentials->NameDeletedAccount();
    }
    // Where even then the name finds no room, the files are gone already, and no note is needed.
    if (deleted) Source::Utils::BeginDeletingUser(*deleted);
    _userCredentials->ForgetDeletedAccount(deleted.value_or(""));
    if (callback) callback(true);
}

} // namespace BackendApi
