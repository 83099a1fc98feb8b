// Gives the install its backend identity: signs a new user up on the first run, keeps the login and
// password that the backend hands out, and logs in with them on every later run. The outcome goes
// out as `EventUserAuthorized` or `EventUserAuthorizationFailed`; after a failure it tries again a
// minute later. A login that the backend refuses is put aside and tried again at the next starts,
// before the one that replaced it: a backend that lost an account for a while must not cost the
// player it. Refused at a few later starts as well, while the backend knew the login in use, it is
// given up; where the gems ledger needs to know whether the backend lost it, it is asked once more
// at later starts (see `UserCredentials::LoginInDoubt`). It also deletes the player's account.
#pragma once

#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/model/auth_state.h"
#include "online/online_events.h"
#include "online/settings/user_credentials.h"

#include <atomic>
#include <mutex>

namespace BackendApi {

class ApiAuthorizationService : public Source::Service {
public:
    void Init() override;

    // Ends at once while an attempt runs or after one has succeeded.
    Task<> AuthorizeAsync(int delayInSec);
    // Asks the backend to delete the account; once it has, wipes the credentials and every
    // preference of the device. `callback` hears whether the account is gone, in every case.
    Task<> DeleteAccount(Engine::Action<bool> callback);

    AuthState GetAuthState() const;
    // Logs in again with the install's own login, after a provider link that handed it another
    // user was declined; the user changes back once it holds, tried again a minute later for as
    // long as it does not. `ledgerHold` keeps the gems ledger still until then; without one, it
    // is taken here.
    Task<> LogInAgainAsync(Gate::Permit ledgerHold = nullptr);

private:
    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& eventItem);
    void SetAuthState(AuthState state);
    // False while an attempt runs or after success.
    bool TryBeginAttempt();
    Task<> LogIn();
    // True when the refused login holds again, or when the attempt has failed and ended.
    Task<bool> TryRefusedLogin();
    // The refused login was refused again at this start, and the login in use has held since: the
    // backend knows the install's logins, and the refusal counts toward giving the refused one up.
    // A start at which the login in use is refused too (a backend that refuses every login for a
    // while, or one that is not the player's) tells nothing of it, and is not counted; nor is one
    // that signs up anew at once.
    Task<> CountRefusalOnceLoginHolds();
    // How the account of the login that stood in for the refused one was read before it is given
    // up (see `ReadStandInBeforeGivingUp`).
    enum class StandInRead {
        // Read, or not needed: the requests speak for the refused login again.
        Done,
        // Its balance could not be read: the requests speak for it, and it stays in use for now.
        Kept,
        // A login failed: the attempt ends, and the next one asks again.
        Failed,
    };
    // The refused login holds again, and the login in use, which stood in for it, is to be given
    // up, its gems moved to the refused one. What that account holds may have changed since this
    // device last read it (another device of the player played there, or an answer was lost), so
    // the ledger reads it first, through that login's own password, and the refused login then
    // logs in again. Refused itself, the account is out of reach, and what moves is what it held
    // as far as the device knows.
    Task<StandInRead> ReadStandInBeforeGivingUp(const UserCredentials::LoginPair& refused);
    // Once a run, after the install's login has held and while no other login is kept aside as
    // refused: the login in doubt is asked once more, and the install's login then logs in again,
    // the credentials of the requests being the ones last asked with. An answer that is neither a
    // token nor a refusal decides nothing. False when the install's login failed the second time,
    // and the attempt ends.
    Task<bool> AskLoginInDoubt();
    Task<> SignUp();
    void Fail();

    mutable std::mutex _locker;
    AuthState _authState = AuthState::Default;
    Shared<ApiClientSdk::Interfaces::IApiCredential> _credential;
    Shared<UserCredentials> _userCredentials;
    // The refused login has been refused in this run: it waits for the next start.
    std::atomic<bool> _isRefusedLoginRefused = false;
    // That refusal waits to be counted until the login in use has held.
    std::atomic<bool> _isRefusalToCount = false;
    // The login in doubt has been asked in this run, or was given up in it.
    std::atomic<bool> _isLoginInDoubtAsked = false;
};

} // namespace BackendApi
