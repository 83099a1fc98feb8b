// The backend login of this install and the provider accounts linked to it, kept between runs.
// The password and the Apple token are secrets: they live in the protected storage and are never
// logged.
#pragma once

#include "backend_client/records/identity.h"
#include "online/preferences/player_pref_wrapper.h"

#include <mutex>
#include <optional>
#include <utility>

namespace BackendApi {

using Corvane::Domain::Identity::ProviderAccountType;

// A secret in the protected storage. A value that an older install kept as a plain preference is
// moved there when it is first read.
class SecretPlayerPrefWrapper : public PlayerPrefWrapperBase<std::string> {
public:
    explicit SecretPlayerPrefWrapper(std::string key);
};

class UserCredentials : public Object {
public:
    static constexpr const char* InitialAppVersion = "0.0.0.0";

    // The login, kept apart from the settings as the saves' key is: with the settings and the
    // protected storage lost together, the login that went with them is still known, and the
    // player is told of it.
    static constexpr const char* LoginKey = "LoginKey";
    // The protected storage also keeps the login that goes with the password, written in the
    // same write as the password. A login that the preferences lost, because the process ended
    // before they reached the disk, or that they name otherwise (damaged, or put back from before
    // the account was made), is taken from there.
    static constexpr const char* PasswordLoginKey = "PasswordLoginKey";
    static constexpr const char* PasswordKey = "PasswordKey";

    // A login that the backend refused, with its password, both in the protected storage: it is
    // tried again at the next starts, since a backend that lost it for a while may find it again,
    // and given up once it has been refused at `RefusedLoginStarts` of them and
    // `RefusedLoginWaitSeconds` have passed since it was first refused, so that quick restarts
    // while a backend is restored do not give it up. Only a start at which the login in use held
    // counts: where that one is refused too, the backend refuses every login or is not the
    // player's, and the refusal tells nothing of the one kept aside.
    static constexpr const char* RefusedLoginKey = "RefusedLoginKey";
    static constexpr const char* RefusedPasswordKey = "RefusedPasswordKey";
    // How many later starts have found it refused too, and the login in use holding.
    static constexpr const char* RefusedLoginStartsKey = "RefusedLoginStartsKey";
    static constexpr int RefusedLoginStarts = 3;
    // When it was first refused, in Unix seconds on the device's clock.
    static constexpr const char* RefusedLoginSinceKey = "RefusedLoginSinceKey";
    static constexpr std::int64_t RefusedLoginWaitSeconds = 24 * 60 * 60;

    struct LoginPair {
        std::string Login;
        std::string Password;
    };

    UserCredentials();

    // Keeps a new account: the login and its password are stored together, in one write that
    // cannot be half done, and the preferences are written at once. On the main thread only.
    void KeepNewAccount(const std::string& login, const std::string& password);
    // The same protected write alone, on any thread: from then on the next start finds the login.
    void KeepNewAccountSecrets(const std::string& login, const std::string& password);

    // Puts the stored login aside as refused, unless one is already kept, and forgets it as
    // `Clear` does; one forgotten without being kept is given up for good, and the gems ledger
    // moves what it held. The entry point for every login found refused. On the main thread
    // only.
    void SetLoginAside();
    // Empty when none is kept. On any thread.
    static std::optional<LoginPair> RefusedLogin();
    // When the refused login was first found refused, in `NowSeconds`; empty when none is kept, or
    // it was kept without its time. On any thread.
    static std::optional<std::int64_t> RefusedLoginSince();
    // The clock of the times kept here: seconds since the epoch, UTC.
    static std::int64_t NowSeconds();
    // The refused login is the install's own again. On the main thread only.
    void TakeBackRefusedLogin(const LoginPair& refused);
    // Counts a later start that found the refused login refused again and the login in use
    // holding, and gives it up at the last once the wait has passed; true when it is given up.
    // Given up with `keepsInDoubt`, it is kept as the login in doubt, or waits in line for the
    // doubt while another is kept (see `LoginsInLineKey`). On any thread.
    static bool CountRefusedLoginStart(bool keepsInDoubt = false);
    static void ForgetRefusedLogin();

    // A login given up for its refusals cannot tell a backend that lost it from one that refused
    // every login for a while. Where that matters (the gems ledger has a player waiting with it),
    // it is kept in doubt, with its password, and asked once more at each later start after the
    // login in use has held, while no other login is kept aside as refused (a backend that refuses
    // every login for a while refuses that one too). Holding, it says that the backend kept its
    // accounts; still refused at `DoubtedLoginStarts` of those starts once
    // `DoubtedLoginWaitSeconds` have passed since it was given up, that it lost them. The verdict
    // is kept, without the password, until the ledger has taken it. The login stays given up
    // either way: what it held has moved already.
    static constexpr const char* DoubtedLoginKey = "DoubtedLoginKey";
    static constexpr const char* DoubtedPasswordKey = "DoubtedPasswordKey";
    static constexpr const char* DoubtedLoginStartsKey = "DoubtedLoginStartsKey";
    static constexpr const char* DoubtedLoginSinceKey = "DoubtedLoginSinceKey";
    static constexpr const char* DoubtedLoginVerdictKey = "DoubtedLoginVerdictKey";
    static constexpr int DoubtedLoginStarts = 2;
    static constexpr std::int64_t DoubtedLoginWaitSeconds = 6 * 60 * 60;

    enum class Doubt { Open, Held, Lost };
    struct DoubtedLogin {
        std::string Login;
        Doubt Verdict = Doubt::Open;
        // When it was given up (`NowSeconds`), which its wait counts from. Unknown in storage of
        // older versions.
        std::optional<std::int64_t> Since;
    };
    // Keeps `login` in doubt with its password, unless one is kept already: one given up for its
    // refusals, or one refused while another is kept aside as refused, and so given up at once,
    // whose verdict the gems ledger waits for (see
    // `ApiCoinsTransactionsService::WaitsForVerdictOfSecondRefused`). On any thread.
    static void KeepLoginInDoubt(const LoginPair& login);
    // Empty when none is kept. On any thread.
    static std::optional<DoubtedLogin> LoginInDoubt();
    // The login in doubt with its password, while no verdict is kept. On any thread.
    static std::optional<LoginPair> LoginToAskAgain();
    // It held: the verdict is kept, and the password forgotten. On any thread.
    static void FindLoginInDoubtHeld();
    // Counts a later start at which it was refused again; true when that makes it lost, its
    // verdict then kept and its password forgotten. On any thread.
    static bool CountLoginInDoubtRefused();
    // Forgets the login in doubt; the first login waiting in line for the doubt, if any, is kept
    // in doubt in its place, its wait counted from when it was given up.
    static void ForgetLoginInDoubt();
    // A login given up for its refusals while another is in doubt, whose players the gems ledger
    // also waits to hear of, waits in line with its password and the time it was given up, and is
    // kept in doubt in its turn (see `ForgetLoginInDoubt`): until then its players wait too. Kept
    // as a list under one key, at most `MostLoginsInLine`; on any thread.
    static constexpr const char* LoginsInLineKey = "DoubtedLoginsInLineKey";
    static constexpr int MostLoginsInLine = 8;
    static bool IsLoginInLineForDoubt(const std::string& login);
    // Keeps `login` in doubt, or, while another is, in line for the doubt; true when it is kept
    // either way (or was already). False when it has no password, or the line is full. On any
    // thread.
    static bool KeepLoginInDoubtOrInLine(const LoginPair& login);

    // The backend user of each login this install has used, as its sign-up or its first token
    // named it (see `IAuthService::SetLoginUsers`): a list under one key, the latest
    // `MostLoginUsers` of them. 0 for a login not known. On any thread.
    static constexpr const char* LoginUsersKey = "LoginUsersKey";
    static constexpr int MostLoginUsers = 16;
    std::int64_t UserOfLogin(const std::string& login);
    void KeepUserOfLogin(const std::string& login, std::int64_t user);

    // A provider account that the player chose not to take on this device, over its own progress:
    // kept as "kind:id" until the player signs in again from the settings, apart from the settings
    // in two copies as the login is. Lost with damaged settings, the link would be asked again at
    // the next start, and the player asked again which progress to keep. On the main thread only.
    static constexpr const char* DeclinedLinkKey = "DeclinedProviderLinkKey";
    static void DeclineLink(ProviderAccountType type, const std::string& providerId);
    static bool IsLinkDeclined(ProviderAccountType type, const std::string& providerId);
    static bool HasDeclinedLink(ProviderAccountType type);
    static void ForgetDeclinedLink();

    // The player signed out of the platform's account on this device: kept, apart from the
    // settings as the declined link is, until the player signs in again, so that no later start
    // signs in of its own accord, whatever becomes of the login meanwhile. Written with the
    // settings' next save, which the sign-out's own mark makes at once (see `BeginLeave`): a
    // process ended before leaves the sign-out undone, and the next start signs in as before it.
    // On the main thread only.
    static constexpr const char* SignedOutOfPlatformKey = "SignedOutOfPlatformKey";
    static void KeepSignedOutOfPlatform(bool isSignedOut);
    static bool IsSignedOutOfPlatform();

    // A sign-out of a provider account begun here, kept as "kind:id" until its link is dropped:
    // the gems of the player that the link hands over may have gone along already (see
    // `ApiCoinsTransactionsService::TakeGemsOfPlayerLeftForGood`), and the link kept by a process
    // that ended meanwhile would hand that player over again, emptied. On the main thread only.
    // False, and nothing kept, when the settings could not be written (a full disk): such a
    // sign-out must not begin, since no later start could finish it.
    static constexpr const char* LeavingLinkKey = "LeavingProviderLinkKey";
    [[nodiscard]] static bool BeginLeave(ProviderAccountType type, const std::string& providerId);
    static bool IsLeaveBegun(ProviderAccountType type, const std::string& providerId);
    static void EndLeave();

    // The logins that this device has given up for good, their gems moved to another account, one
    // a line. Kept apart from the settings and from the login's own files, in two copies, as the
    // saves' key is: login files restored from a backup may bring such a login back, and it is
    // never taken again, nor are its gems moved a second time.
    static constexpr const char* GivenUpLoginsKey = "GivenUpLoginsKey";
    // On any thread.
    bool IsGivenUp(const std::string& login) const;
    // Written at once. On the main thread only.
    void RememberGivenUp(const std::string& login);
    // How many writes the gems file had once it held the move of each login given up, one
    // "writes login" a line, kept apart as the given-up ones are: a gems file put back from a
    // backup made before then has fewer, and still holds the login, whose gems moved since.
    static constexpr const char* GivenUpAtWritesKey = "GivenUpAtWritesKey";
    std::optional<std::int64_t> LedgerWritesAtGiveUp(const std::string& login) const;
    // Written at once. On the main thread only.
    void RememberLedgerWritesAtGiveUp(const std::string& login, std::int64_t writes);
    // The logins whose accounts another device may have reached since they were signed up here: a
    // provider account was asked while the gems ledger kept them (see
    // `GemShare::IsPlayedHereOnly`), one a line, kept apart as the given-up ones are: a gems file
    // put back from before that request would still mark them as played here only.
    static constexpr const char* ReachableElsewhereKey = "ReachableElsewhereLoginsKey";
    bool IsReachableElsewhere(const std::string& login) const;
    // Written at once. On the main thread only.
    void RememberReachableElsewhere(const List<std::string>& logins);
    // The request that listed them linked none of them after all (see
    // `ApiCoinsTransactionsService::PutBackAccountsPlayedHereOnly`). Written at once.
    void ForgetReachableElsewhere(const List<std::string>& logins);
    // The logins that the install forgot on purpose, as when the player clears the progress, or
    // whose password went with the protected storage (see `SetLoginAside`), one a line, until the
    // gems ledger has given them up: the backend kept their accounts, and every other. Kept apart
    // as the given-up ones are; written at once, on the main thread only.
    static constexpr const char* ForgottenLoginsKey = "ForgottenLoginsKey";
    bool IsForgotten(const std::string& login) const;
    void RememberForgotten(const std::string& login);
    void DropForgotten(const std::string& login);

    // A random mark of this install, made on first use: the users that this install gives up are
    // named under a key of its own, which no other device writes, and its claims of free gems take
    // ids of their own. Kept in the preferences, which no cloud copy replaces, apart from the
    // settings in two copies as the login is, and sealed in the protected storage under the same
    // key: made anew with lost settings, or taken from another install's copies put back there, it
    // would give the day's claim made again after a kill an id that the backend has not seen, and
    // pay it twice. On the main thread only.
    static constexpr const char* InstallMarkKey = "InstallMarkKey";
    static std::string InstallMark();

    // A login is stored.
    bool IsUserExist() const;
    // Throws an out-of-range error naming "accountType" for a kind without an id.
    PlayerPrefWrapperBase<std::string>& GetProviderPlayerPref(ProviderAccountType accountType);
    std::string GetProviderId(ProviderAccountType type);
    void SetProviderId(ProviderAccountType type, std::string value);
    bool IsUserLoggedIn(ProviderAccountType type);
    // Forgets everything stored; the two versions stay. On the main thread only.
    void Clear();
    // The name that the note of a deletion the backend has just made gives its account: the login
    // kept, or, where none is kept (the progress cleared earlier in the run, its requests still
    // speaking for the login it forgot), a mark of its own, kept as `DeletedLogin` before the note
    // is written, so that a kill at any later point still proves the deletion. None where the disk
    // refuses that mark: a note written then would prove nothing at the next start.
    std::optional<std::string> NameDeletedAccount();
    // What the deletion of the account of `deleted` leaves of the install: the refused quick Apple
    // login, and that login as `DeletedLogin`.
    void ForgetDeletedAccount(const std::string& deleted);
    // Whether a deletion cut short of `login` (its note's) is this install's own: its account is
    // still the one kept, or was forgotten as deleted. A note of another account's, or one that
    // names none, proves nothing, and must wipe no inn.
    bool IsDeletionOf(const std::string& login);

    StringPlayerPrefWrapper Login{KeptApart(LoginKey)};
    // The last login that this install deleted, kept where the deletion forgot the rest.
    StringPlayerPrefWrapper DeletedLogin{"DeletedLoginKey"};
    SecretPlayerPrefWrapper Password{PasswordKey};
    // Shared by `Google` and `Apple`.
    StringPlayerPrefWrapper GoogleAppleId{"GoogleAppleIdKey"};
    StringPlayerPrefWrapper AppleSignInId{"AppleSignInIdKey"};
    // Base64 text; sent when the account is deleted.
    SecretPlayerPrefWrapper AppleRefreshToken{"AppleRefreshToken"};
    BooleanPlayerPrefWrapper IsAppleSignInRejectedByUser{"IsAppleSignInRejectedByUserKey"};
    StringPlayerPrefWrapper FacebookId{"FacebookIdKey"};
    BooleanPlayerPrefWrapper IsInitialCoinsSynced{"IsInitialCoinsSyncedKey"};
    // The cloud copy of the progress is active for this install.
    BooleanPlayerPrefWrapper IsBackendFullyEnabled{"IsBackendFullyEnabledKey"};
    // See `GivenUpLoginsKey`; `Clear` keeps it.
    StringPlayerPrefWrapper GivenUpLogins{KeptApart(GivenUpLoginsKey)};
    // See `GivenUpAtWritesKey`; `Clear` keeps it.
    StringPlayerPrefWrapper GivenUpAtWrites{KeptApart(GivenUpAtWritesKey)};
    // See `ForgottenLoginsKey`; `Clear` keeps it.
    StringPlayerPrefWrapper ForgottenLogins{KeptApart(ForgottenLoginsKey)};
    // See `ReachableElsewhereKey`; `Clear` keeps it.
    StringPlayerPrefWrapper ReachableElsewhere{KeptApart(ReachableElsewhereKey)};

    // Of the last token; in memory only. Set on the main thread.
    std::string AppVersion = InitialAppVersion;
    std::string SdkVersion;

private:
    // Between the read and the write of the list of the logins' users, and over the user below.
    std::mutex _loginUsersMutex;
    // A sign-up's first token names its user before the login's password is written: the user
    // waits here, and goes to the storage in the password's own write, so that no kill between
    // the two leaves either without the other. It belongs to this game alone: the next game,
    // even one in the same process, knows only the users that the storage kept.
    std::optional<std::pair<std::string, std::int64_t>> _userWaitingForPassword;

    // Keeps the key's value apart from the settings from now on; gives the key.
    static const char* KeptApart(const char* key);
    // Where the copies of the install's mark kept apart are gone or differ from the one sealed in
    // the protected storage, which opens with this install's key alone, the sealed one is the
    // install's, and both copies take it. True, and nothing changed, where both copies agree on
    // another mark and the settings name another login than the storage: either may be another
    // install's.
    static bool SettleInstallMark();
    // The settings' mark, sealed over the storage's.
    static void SealSettingsMark();
    // The inn's save opens with the saves' key kept in the settings.
    static bool AreSavesOfTheSettings();
};

} // namespace BackendApi
