// Links the install's backend account to the player's provider accounts (platform game services,
// Sign in with Apple, the social network), so that the progress can follow the player to another
// device. When the provider account already belongs to another backend user, the backend answers
// with that user's token, and the client speaks for that user from then on.
#pragma once

#include "backend_client/results/errors.h"
#include "backend_client/results/result.h"
#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/online_events.h"

namespace Data {
class GameStatisticService;
}

namespace Source {
class FacebookService;
struct EventRequestClaimQuestBookReward;
} // namespace Source

namespace ApiClientSdk::Interfaces {
class IAuthService;
class IProviderAccountApiClient;
} // namespace ApiClientSdk::Interfaces

namespace BackendApi {

class ApiProviderLoginService : public Source::Service {
public:
    void Init() override;

    Task<> LoginToProviderAsync(ProviderAccountType accountType, std::string providerId,
                                std::optional<std::string> playerName,
                                std::optional<std::string> teamId,
                                std::optional<std::string> gameId);
    Task<> ReloginToProviderAsync(ProviderAccountType accountType, std::string oldProviderId,
                                  std::string newProviderId, std::optional<std::string> playerName,
                                  std::optional<std::string> teamId,
                                  std::optional<std::string> gameId);
    Task<> LogoutFromProviderAsync(ProviderAccountType accountType);
    // At a start with the player signed out of the provider account (see
    // `UserCredentials::IsSignedOutOfPlatform`): a link still stored is that of a sign-out that the
    // run before began and never finished. Its link is asked first, so that the changes made for
    // the player it hands over reach that player, and then dropped, without signing in.
    Task<> FinishSignOutAsync(ProviderAccountType accountType);
    // Deletes the link at the backend for good, as when the player wipes the progress.
    Task<> DeleteAccountAsync(ProviderAccountType accountType);

private:
    struct ChangeOutcome {
        bool IsSuccess = false;
        std::optional<std::string> Token;
        // Failed without the backend's own answer, though the request left the device: the
        // backend may have carried it out.
        bool IsAnswerLost = false;
    };

    void OnApiSdkInitialized(const Events::EventApiSdkInitialized& eventItem);
    void OnFacebookLoginStatusChanged();
    void OnEventRequestClaimQuestBookReward(const Source::EventRequestClaimQuestBookReward&);
    ChangeOutcome OnAccountChangeCallback(
        const ApiClientSdk::Result<std::optional<std::string>, ApiClientSdk::ApiError>& result,
        ProviderAccountType accountType, const std::optional<std::string>& providerId);
    // `linkedProvider` is the kind whose link brought the token; `None` for an unlink. `ledgerHold`
    // is dropped once the change of user has been told.
    void OnTokenReceived(const std::optional<std::string>& token,
                         ProviderAccountType linkedProvider = ProviderAccountType::None,
                         Gate::Permit ledgerHold = nullptr);
    // The player kept this device's own progress: the link is forgotten here, not asked for again,
    // and the install logs in as itself once more. The link stays at the backend for the player's
    // other devices.
    void OnLinkDeclined(const Events::EventProviderLinkDeclined& e);
    Task<> DeclineLinkAsync(ProviderAccountType accountType);
    // The link that handed a player over no longer does, as its token's renewal found: as at a
    // new start, the install logs in as itself and asks the link again, whose answer says whom
    // the requests speak for now.
    void OnHandOverEnded();
    Task<> LinkAgainAsync(Corvane::Domain::Identity::ChangeProviderAccountEditModel link);
    std::string StoredId(ProviderAccountType accountType) const;
    // The player switched to a provider account declined here: the device no longer uses the one
    // of that kind stored, and forgets its id, so that the gems ledger no longer waits for that
    // link (see `ApiCoinsTransactionsService::LeaveLinkedPlayersSwitchedAway`). The backend keeps
    // the link for the player's other devices. One whose sign-out is still to be finished stays,
    // and so does one whose link hands over the player that the requests speak for.
    void ForgetSwitchedAwayId(ProviderAccountType accountType);
    // The new link of a switch from the link that handed over the player in use was answered
    // without a token: made for the user whom the requests spoke for as it went.
    Task<> TakeNewLinkOfSwitchAsync(Corvane::Domain::Identity::ChangeProviderAccountEditModel link,
                                    std::string oldProviderId, Gate::Permit ledgerHold);
    // At the first sign-in of a run, with the link of a sign-out that the run before began and
    // never finished asked again (`UserCredentials::BeginLeave`): the sign-out is finished, since
    // the player that the link handed over again may have been emptied by it, and the provider
    // account then linked as a start after the sign-out links it.
    Task<> FinishLeaveAsync(ProviderAccountType accountType, std::string providerId,
                            std::optional<std::string> playerName,
                            std::optional<std::string> teamId, std::optional<std::string> gameId);
    // Sends the link of the provider account, which hands over the player it is linked to, or is
    // made for the user that the requests speak for; `isFirstLink` when no link was stored. False
    // when it failed.
    Task<bool> AskLinkAsync(ProviderAccountType accountType, std::string providerId,
                            std::optional<std::string> playerName,
                            std::optional<std::string> teamId, std::optional<std::string> gameId,
                            bool isFirstLink);

    Shared<UserCredentials> _userCredentials;
    Shared<ApiClientSdk::Interfaces::IProviderAccountApiClient> _apiClient;
    Shared<ApiClientSdk::Interfaces::IAuthService> _authService;
    Handle<Data::GameStatisticService> _gameStatisticService;
    Handle<Source::FacebookService> _facebookService;
    bool _authorized = false;
    // The kinds whose link has been sent in this run.
    Set<ProviderAccountType> _linksAsked;
    // The link whose answer handed over the player that the requests speak for.
    std::optional<Corvane::Domain::Identity::ChangeProviderAccountEditModel> _handOver;
};

} // namespace BackendApi
