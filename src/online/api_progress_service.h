// Keeps a copy of the player's progress and statistics at the backend. After what matters (a
// purchase, a new-star bonus, a finished tutorial chain, a save that asks for the cloud, the game
// going to the background) and every few minutes it sends the local copy; the backend either takes
// it or answers with the copy it holds. After a change of backend user it fetches that user's copy
// instead. A copy that differs ends in one decision: taken from the exchange itself, or asked of
// the player, and then either the local copy is sent as the winner or the cloud copy replaces the
// save, the whole game reloads from it and it goes back to the backend.
//
// Every exchange is a routine of the main thread, one at a time; only the transport waits on other
// threads. While a decision is open no exchange starts and no other outcome is handled.
#pragma once

#include "backend_client/records/identity.h"
#include "backend_client/records/worker.h"
#include "backend_client/results/errors.h"
#include "core/services/service.h"
#include "engine/async/completion.h"
#include "online/model/cloud_decision_result.h"
#include "ui/model/confirm_window_args.h"

namespace ApiClientSdk::Interfaces {
class IApiCredential;
class ICoinsApiClient;
class IHartholdProgressApiClient;
class IUserAttributesApiClient;
} // namespace ApiClientSdk::Interfaces

namespace Source {
struct GeneralStatistic;
struct InstallationDataModel;
struct PlayerProgressData;
class PopupQueueService;
class ProgressStorageService;
class ProgressValidationService;
class LocationsSystem;
class LocationEventSystem;
class LocationLoadService;
} // namespace Source

namespace Data {
class GameStatisticService;
}

namespace CDN {
class ContentManagerService;
class LoadingContentService;
} // namespace CDN

namespace BackendApi {

class ApiVersionService;
class UserCredentials;

using Corvane::Domain::Identity::ProviderAccountType;
using Corvane::Domain::Worker::PlayerProgressEditModel;
using Source::CloudDecisionResult;
using Source::GeneralStatistic;
using Source::PlayerProgressData;

class ApiProgressService : public Service {
public:
    // The window that the backend asks for after it has wiped a cheater's progress.
    static constexpr const char* CheaterProgressDeletedToken = "CheaterProgressDeleted";
    static constexpr const char* EncryptionKeyAttribute = "UserProgressEncryptionKey";
    static constexpr const char* PauseSource = "OnApplicationPause;";
    static constexpr const char* QuitSource = "OnApplicationQuit;";
    // How long a closing game waits for its last upload.
    static constexpr float QuitUploadSeconds = 3;
    // The wait before the periodic upload looks again after it could not start or failed.
    static constexpr float RoutineRetrySeconds = 60;

    void Init() override;
    void OnApplicationPause(bool isPaused) override;
    // Sends the inn as a pause does, and waits for the answer for a bounded time.
    void OnApplicationQuit() override;

    // Queues one exchange and returns at once. `source` is the chain of tags that says why.
    void LoadProgress(bool needBackup, bool forceUpdateFromCloud, bool isBackground,
                      std::string source);
    Task<> LoadProgressThread(bool needBackup, bool forceUpdateFromCloud, bool isBackground,
                              std::string source);
    // Writes the save and the statistics first, so that the copy sent is the one on the disk.
    PlayerProgressEditModel CreateProgressRequestModel(bool needBackup, bool forceUpdate,
                                                       bool isBackground, std::string source);
    // Sends the local copy as the one that wins.
    Task<> UploadProgressAsync(bool isBackground, std::string source);
    Task<> SendProgressEncryptionKeyAsync();
    // One upload at a time; a later one waits for the one running.
    Task<> SaveInstallationDataAsync(Shared<Source::InstallationDataModel> data);
    // Asks the backend to delete its copy.
    Task<> ClearCloudProgress();
    void ShowNewVersionFound();
    // What the three notices of the cloud copy show. Only the found copy's asks for `confirm`.
    static Source::ConfirmWindowArgs CloudSaveFoundArgs(bool hasCloudProgress, Action<> confirm);
    static Source::ConfirmWindowArgs CheaterProgressDeletedArgs(Action<> confirm);
    static Source::ConfirmWindowArgs NewVersionFoundArgs();
    // The question when a copy that is empty or unreadable would replace the device's progress.
    // The back key keeps the device's.
    static Source::ConfirmWindowArgs UnusableCopyArgs(Action<> startAfresh, Action<> keep);
    // A copy that holds no inn: none was sent, it could not be read, or it has no location.
    static bool IsEmptyCopy(const PlayerProgressData& progress);

    // Handles the outcome of an exchange: waits for a quiet moment, then asks the player or follows
    // `decision`. Called while the exchange holds its turn.
    Task<> SynchronizeDataAsync(Shared<GeneralStatistic> cloudGeneralStatistic,
                                Shared<PlayerProgressData> cloudPlayerProgress,
                                std::optional<std::string> popupType,
                                std::optional<CloudDecisionResult> decision, bool showPopup,
                                std::string source,
                                ProviderAccountType linkedProvider = ProviderAccountType::None);
    void ShowCloudSaveFound(Shared<GeneralStatistic> cloudGeneralStatistic,
                            Shared<PlayerProgressData> cloudPlayerProgress, std::string source);
    void ShowCheaterProgressDeleted(Shared<GeneralStatistic> cloudGeneralStatistic,
                                    Shared<PlayerProgressData> cloudPlayerProgress,
                                    std::string source);
    // After a provider link, `linkedProvider` names it: this device's own progress, kept, stays
    // on the install's own account, and the link is not taken.
    void ShowChooseSave(Shared<GeneralStatistic> cloudGeneralStatistic,
                        Shared<PlayerProgressData> cloudPlayerProgress, std::string source,
                        ProviderAccountType linkedProvider = ProviderAccountType::None);
    void ShowUnusableCopy(Shared<GeneralStatistic> cloudGeneralStatistic,
                          Shared<PlayerProgressData> cloudPlayerProgress, std::string source);
    // Ends the open decision in every case, also when applying the copy fails.
    Task<> ProcessDecisionResultAsync(CloudDecisionResult result,
                                      Shared<GeneralStatistic> cloudGeneralStatistic,
                                      Shared<PlayerProgressData> cloudPlayerProgress,
                                      std::string source);

    // Set while a rewarded video has the screen: the pause that it causes does not synchronise.
    bool SaveDisabled = false;

    // An outcome is being decided or applied.
    bool IsProgressSyncing() const { return _isProgressSyncing; }
    // No exchange runs and no decision is open.
    bool IsIdle() const { return !_semaphore.IsTaken() && !_isProgressSyncing; }
    bool IsAuthorized() const { return _authorized; }
    bool IsOldVersion() const { return _isOldVersion; }
    DateTime LastSyncTime() const { return _lastSyncTime; }

private:
    void OnApiSdkInitialized(Shared<ApiClientSdk::Interfaces::IApiCredential> credential,
                             Shared<UserCredentials> userCredentials);
    void Initialize();
    void OnUserAuthorized(bool isNewLogin, bool isUserChanged, ProviderAccountType linkedProvider);
    bool IsTutorialCompleted() const;
    // See `ProgressStorageService::IsBegunInPlaceOfALostInn`.
    bool IsBegunInPlaceOfALostInn() const;
    Routine LoadProgressRoutine();
    Task<> FetchCloudProgress(std::string source, ProviderAccountType linkedProvider);
    Task<> SendLocalProgress(bool needBackup, bool isBackground, std::string source);
    // Asks which to keep after a provider link, once the linked player's gems are read; the copy
    // may be empty.
    Task<> AskLinkOverOwn(Shared<GeneralStatistic> cloudGeneralStatistic,
                          Shared<PlayerProgressData> cloudPlayerProgress,
                          std::optional<std::string> popupType, std::string source,
                          ProviderAccountType linkedProvider);
    // True when the backend refused this client's save format; shows the window once.
    bool CheckOldVersion(const ApiClientSdk::ApiError& error);
    // A copy that a newer version wrote is never applied nor written over: this build stops
    // synchronising, as when the backend refuses its save format. True when it is one.
    bool RefuseNewerCopy(const PlayerProgressData& progress);
    bool HasLocalProgress() const;
    // Keeps the live save and the files that go with it aside in `folder` before `replacement`
    // replaces it.
    void KeepReplacedSave(const std::string& folder, const PlayerProgressData& replacement) const;
    void RememberCloudCopy(const PlayerProgressData& progress, const GeneralStatistic& statistic);
    // The copies that this device sent since its save was last replaced, by their time stamps,
    // kept beside the settings: the save in play went on from each of them.
    static void NoteSentCopy(std::int64_t stamp);
    static bool IsSentFromThisSave(std::int64_t stamp);
    // A copy of the inn in play, with its statistics, that this device sent of the save in play.
    bool IsEarlierCopyOfThisSave(const PlayerProgressData& copy,
                                 const GeneralStatistic& statistic) const;
    // A copy replaced the save: only that copy's own state lies behind it now.
    static void ForgetSentCopies(std::int64_t appliedStamp);
    // The time of the last synchronisation before an upload, and the one that the upload claims.
    struct SyncTimes {
        std::int64_t Previous = 0;
        std::int64_t Sent = 0;
    };
    // Puts back the statistics' time of the last synchronisation that an upload had advanced.
    void RestoreCloudSyncTime(SyncTimes times);
    // Shows a notice that ends in a decision, and keeps it until it has been answered.
    void ShowDecisionNotice(Source::ConfirmWindowArgs args);
    Routine KeepDecisionNotice(Source::ConfirmWindowArgs args, std::shared_ptr<bool> answered);
    void PostDecision(CloudDecisionResult result, Shared<GeneralStatistic> cloudGeneralStatistic,
                      Shared<PlayerProgressData> cloudPlayerProgress, std::string source);
    Task<> ApplyDecision(CloudDecisionResult result, Shared<GeneralStatistic> cloudGeneralStatistic,
                         Shared<PlayerProgressData> cloudPlayerProgress, std::string source);
    Task<> ApplyCloudProgress(Shared<GeneralStatistic> cloudGeneralStatistic,
                              Shared<PlayerProgressData> cloudPlayerProgress, std::string source);
    Task<> FinishCloudProgress(std::string source);
    void EndDecision();
    void DeclineLink(ProviderAccountType linkedProvider);
    // The backend user changed since the exchange whose copy is being decided on was made: its
    // upload would land on another user's copy.
    bool IsDecidedForAnotherUser() const { return _decisionUserEpoch != _userEpoch; }
    void SetProgressSyncing(bool isSyncing) { _isProgressSyncing = isSyncing; }
    std::string Login() const;

    Gate _semaphore;
    Handle<::Data::GameStatisticService> _gameStatisticService;
    Handle<ProgressStorageService> _progressStorageService;
    Handle<LocationsSystem> _locationsSystem;
    Handle<LocationEventSystem> _locationEventSystem;
    Handle<LocationLoadService> _locationLoadService;
    Handle<CDN::ContentManagerService> _contentManagerService;
    Handle<CDN::LoadingContentService> _loadingContentService;
    Handle<ProgressValidationService> _validationService;
    Handle<ApiVersionService> _apiVersionService;
    Handle<PopupQueueService> _popupQueueService;
    Shared<UserCredentials> _userCredentials;
    Shared<ApiClientSdk::Interfaces::IHartholdProgressApiClient> _progressApiClient;
    Shared<ApiClientSdk::Interfaces::IUserAttributesApiClient> _userAttributesApiClient;
    Shared<ApiClientSdk::Interfaces::ICoinsApiClient> _coinsApiClient;
    bool _authorized = false;
    bool _isProgressSyncing = false;
    bool _isInstallationDataSaving = false;
    std::string _cloudPlayerId;
    std::int64_t _cloudTimestamp = 0;
    DateTime _lastSyncTime = DateTime::MinValue();
    bool _isOldVersion = false;
    // Counts the changes of backend user; the exchange running and the decision open keep the
    // count as of the exchange's request.
    int _userEpoch = 0;
    int _exchangeUserEpoch = 0;
    int _decisionUserEpoch = 0;
    // The gems ledger's account that the requests spoke for when the exchange running asked: the
    // one whose copy a fetch brings, whichever user holds by the time it is taken.
    std::string _exchangeAccount;
    // The provider account whose link handed over the user that the next fetch is for, and the
    // gems that the install's own account held then: the ledger takes the new user's count soon
    // after.
    ProviderAccountType _linkedProvider = ProviderAccountType::None;
    float _ownGemsAtLink = 0;
    // The player kept this device's progress over a linked player's; the decision ends once the
    // install's own login holds again.
    bool _isLeavingLink = false;
    // The linked player's gems as the backend counted them when the question was asked.
    float _linkedGems = 0;
    // While a provider link has handed over a player, the name under which the ledger keeps that
    // player's gems; empty while the requests speak for the install's own login. A copy that
    // names no owner is that player's when it is sent as the one that wins: named after the
    // install's own login, the linked player's inn would pass for the device's own at the next
    // link, and the player be asked to keep it over the very same inn.
    std::string _linkedOwner;
};

} // namespace BackendApi
