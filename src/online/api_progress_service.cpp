#include "online/api_progress_service.h"

#include "backend_client/clients/coins_client.h"
#include "backend_client/clients/progress_client.h"
#include "backend_client/clients/user_attributes_client.h"
#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "engine/async/threads.h"
#include "engine/async/waits.h"
#include "engine/platform/preferences.h"
#include "events/locations/location_event_system.h"
#include "online/api_version_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/model/cloud_save_events.h"
#include "online/online_events.h"
#include "online/settings/backend_adapters.h"
#include "online/settings/backend_api_settings.h"
#include "online/settings/user_credentials.h"
#include "quests/model/tutorial_events.h"
#include "screens/model/screen_events.h"
#include "shop/model/iap_events.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/serialization_factory.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"

#include <chrono>
#include <thread>

namespace BackendApi {
namespace {

constexpr int RefusedStatus = 400;
constexpr int NoCloudCopyStatus = 404;
constexpr float SyncingLookSeconds = 0.2f;
constexpr float InstallationDataLookSeconds = 0.1f;
constexpr float LinkedGemsRetrySeconds = 5;

const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

// The time stamps of the copies that this device sent of the save in play, newest last, as many
// as are kept. A cloud copy with one of them is an earlier state of that very save. Kept apart
// from the settings, in two copies: lost with damaged settings, such a copy would be offered as
// another inn, or taken over the inn in play where the clock was set back since it was sent.
constexpr const char* SentCopiesKey = "CloudCopiesSentFromThisSave";
constexpr int MostSentCopiesKept = 200;

// The key, kept apart from now on.
const char* SentCopiesKeptApart() {
    Outside<IPreferences>().KeepApart(SentCopiesKey);
    return SentCopiesKey;
}

List<std::int64_t> SentCopies() {
    List<std::int64_t> stamps;
    for (const std::string& part :
         Split(Outside<IPreferences>().GetString(SentCopiesKeptApart()), ','))
        if (const std::optional<std::int64_t> stamp = ParseLong(Trim(part))) stamps.Add(*stamp);
    return stamps;
}

void KeepSentCopies(const List<std::int64_t>& stamps) {
    const int first = std::max(0, stamps.Count() - MostSentCopiesKept);
    std::string text;
    for (int i = first; i < stamps.Count(); ++i)
        text += (text.empty() ? "" : ",") + ToText(stamps[i]);
    Outside<IPreferences>().SetString(SentCopiesKeptApart(), std::move(text));
    Outside<IPreferences>().Save();
}

// A missing or blank text is a copy that the backend does not hold: an empty record.
// So is one that cannot be read, which is logged by its size alone: it may hold anything; the
// caller learns of it through `isUnreadable`.
template <class T>
Shared<T> ReadCloudRecord(const Corvane::Domain::WireText& text, bool* isUnreadable = nullptr) {
    if (!text || IsBlank(*text)) return Make<T>();
    try {
        const Shared<T> record = SerializationFactory::DeserializeWithSettings<T>(*text);
        return record ? record : Make<T>();
    } catch (const FormatError&) {
        Log::Warning(Format("A record of the cloud copy cannot be read ({0} characters)",
                            static_cast<std::int64_t>(text->size())));
        if (isUnreadable) *isUnreadable = true;
        return Make<T>();
    }
}

// The balances of a copy are bounded at once, so that no window shows, and no save keeps, what the
// wallet could not hold.
Shared<PlayerProgressData> ReadCloudProgress(const Corvane::Domain::WireText& text,
                                             bool* isUnreadable = nullptr) {
    Shared<PlayerProgressData> progress = ReadCloudRecord<PlayerProgressData>(text, isUnreadable);
    ProgressValidationService::BoundBalances(*progress);
    return progress;
}

} // namespace

void ApiProgressService::Init() {
    Service::Init();
    Subscribe<Events::EventApiSdkInitialized>([this](const Events::EventApiSdkInitialized& e) {
        OnApiSdkInitialized(e.ApiCredential, e.UserCredentials);
    });
}

void ApiProgressService::OnApiSdkInitialized(
    Shared<ApiClientSdk::Interfaces::IApiCredential> credential,
    Shared<UserCredentials> userCredentials) {
    _progressApiClient = ApiClientSdk::ClientServices::Progress::CreateHarthold(credential);
    _userAttributesApiClient = ApiClientSdk::ClientServices::UserAttributes::Create(credential);
    _coinsApiClient = ApiClientSdk::ClientServices::Coins::Create(credential);
    _userCredentials = std::move(userCredentials);
    Initialize();
}

void ApiProgressService::Initialize() {
    _gameStatisticService = Get::Service<::Data::GameStatisticService>();
    _progressStorageService = Get::Service<ProgressStorageService>();
    _locationsSystem = Get::Service<LocationsSystem>();
    _locationEventSystem = Get::Service<LocationEventSystem>();
    _locationLoadService = Get::Service<LocationLoadService>();
    _contentManagerService = Get::Service<CDN::ContentManagerService>();
    _loadingContentService = Get::Service<CDN::LoadingContentService>();
    _validationService = Get::Service<ProgressValidationService>();
    _apiVersionService = Get::Service<ApiVersionService>();
    _popupQueueService = Get::Service<PopupQueueService>();

    Subscribe<Events::EventUserAuthorized>([this](const Events::EventUserAuthorized& e) {
        OnUserAuthorized(e.IsNewLogin, e.IsUserChanged, e.LinkedProvider);
    });
    Subscribe<Events::EventUserAuthorizationFailed>([this](const auto&) { _authorized = false; });
    Subscribe<Events::EventInstallationDataSaved>(
        [this](const Events::EventInstallationDataSaved& e) {
            Run(this, SaveInstallationDataAsync(e.Data));
        });
    Subscribe<EventIapItemPurchased>(
        [this](const auto&) { LoadProgress(true, false, false, "EventIapItemPurchased;"); });
    Subscribe<EventTutorialModuleCompleted>([this](const auto&) {
        LoadProgress(false, false, false, "EventTutorialModuleCompleted;");
    });
    Subscribe<Events::EventForceProgressSave>([this](const Events::EventForceProgressSave& e) {
        LoadProgress(false, false, false, "EventForceProgressSave;" + e.Source);
    });
    SubscribeOnView<Events::EventEditorForceProgressSave>([this](const auto&) {
        LoadProgress(false, false, false, "EventEditorForceProgressSave;");
    });
    SubscribeOnView<EventNewStarBonusClaimed>(
        [this](const auto&) { LoadProgress(true, false, false, "EventNewStarBonusClaimed;"); });

    Get::UiContext().Post([self = Handle<ApiProgressService>(this)] {
        if (self) self->StartCoroutine(self->LoadProgressRoutine());
    });
}

// The first day of an install stays off the cloud, unless a provider link switched the user.
void ApiProgressService::OnUserAuthorized(bool isNewLogin, bool isUserChanged,
                                          ProviderAccountType linkedProvider) {
    if (isNewLogin || isUserChanged) {
        ++_userEpoch;
        _linkedOwner = linkedProvider != ProviderAccountType::None && _userCredentials
                           ? ApiCoinsTransactionsService::LinkedAccountKey(
                                 linkedProvider, _userCredentials->GetProviderId(linkedProvider))
                           : std::string();
    }
    if (isUserChanged && std::exchange(_isLeavingLink, false)) {
        SetProgressSyncing(false);
        _lastSyncTime = DateTime::UtcNow();
    }
    // A new inn begun in place of one that could not be read asks the login's copy for it first:
    // also where the install looks new, as it does when its settings went with the save.
    const bool isInnLost = !isNewLogin && IsBegunInPlaceOfALostInn();
    if (!_userCredentials || (!_userCredentials->IsBackendFullyEnabled.Value() && !isInnLost))
        return;
    _authorized = true;
    bool forceUpdateFromCloud = false;
    if (isNewLogin) {
        _isOldVersion = false;
    } else if (isUserChanged) {
        _isOldVersion = false;
        forceUpdateFromCloud = true;
        _linkedProvider = linkedProvider;
        const auto storage = Get::Service<ProgressStorageService>();
        if (storage && storage->ProgressData())
            _ownGemsAtLink = storage->ProgressData()->HardCurrency;
    }
    forceUpdateFromCloud |= isInnLost;
    if (forceUpdateFromCloud || IsTutorialCompleted()) {
        LoadProgress(false, forceUpdateFromCloud, false,
                     Format("EventUserAuthorized;{0};{1};", TrueOrFalse(IsTutorialCompleted()),
                            TrueOrFalse(forceUpdateFromCloud)));
    }
    if (isNewLogin) Run(this, SendProgressEncryptionKeyAsync());
}

void ApiProgressService::OnApplicationPause(bool isPaused) {
    if (!isPaused || SaveDisabled) return;
    const auto storage = Get::Service<ProgressStorageService>();
    if (storage && storage->SavingEnabled()) LoadProgress(false, false, true, PauseSource);
}

// The main loop has stopped, so the answer is pumped here; the exchange writes the save at once,
// as in the background. An open decision, or a backend that does not answer in time, leaves the
// copy to the next start.
void ApiProgressService::OnApplicationQuit() {
    const auto storage = Get::Service<ProgressStorageService>();
    if (SaveDisabled || !storage || !storage->SavingEnabled() || !_progressApiClient ||
        !_authorized || _isOldVersion || IsProgressSyncing())
        return;
    Log::Info("-----> Call Load Progress");
    const RoutineHandle exchange = Run(this, LoadProgressThread(false, false, true, QuitSource));
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(QuitUploadSeconds * 1000));
    const MainThread mainThread = MainThread::Current();
    while (exchange.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        mainThread.Pump();
        if (exchange.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (exchange.IsRunning()) Log::Warning("The last upload of the progress did not end in time");
}

bool ApiProgressService::IsBegunInPlaceOfALostInn() const {
    return _progressStorageService && _progressStorageService->IsBegunInPlaceOfALostInn();
}

bool ApiProgressService::IsTutorialCompleted() const {
    const auto storage = Get::Service<ProgressStorageService>();
    return storage && storage->ProgressData() &&
           !storage->ProgressData()->CompletedTutorModules.IsEmpty();
}

Routine ApiProgressService::LoadProgressRoutine() {
    while (true) {
        const TimeSpan untilDue =
            _lastSyncTime +
            TimeSpan::FromSeconds(static_cast<double>(BackendApiSettings::SyncProgressTimeout)) -
            DateTime::UtcNow();
        if (untilDue.Ticks > 0) co_await RealSeconds(static_cast<float>(untilDue.TotalSeconds()));
        if (_authorized && !IsProgressSyncing() && IsTutorialCompleted())
            LoadProgress(false, false, false, "LoadProgressRoutine;");
        co_await RealSeconds(RoutineRetrySeconds);
    }
}

void ApiProgressService::LoadProgress(bool needBackup, bool forceUpdateFromCloud, bool isBackground,
                                      std::string source) {
    Log::Info("-----> Call Load Progress");
    Run(this,
        LoadProgressThread(needBackup, forceUpdateFromCloud, isBackground, std::move(source)));
}

Task<> ApiProgressService::LoadProgressThread(bool needBackup, bool forceUpdateFromCloud,
                                              bool isBackground, std::string source) {
    // Dropped when this routine ends, whichever way it ends.
    const Gate::Permit permit = co_await _semaphore.Enter();
    try {
        if (!_progressApiClient || !_authorized || _isOldVersion) co_return;
        // No exchange overtakes a decision that is still open.
        while (IsProgressSyncing()) co_await RealSeconds(SyncingLookSeconds);
        _exchangeUserEpoch = _userEpoch;
        const Handle<ApiCoinsTransactionsService> ledger =
            Get::Service<ApiCoinsTransactionsService>();
        _exchangeAccount = ledger ? ledger->ActingAccount() : std::string();
        if (forceUpdateFromCloud || IsBegunInPlaceOfALostInn())
            co_await FetchCloudProgress(std::move(source),
                                        std::exchange(_linkedProvider, ProviderAccountType::None));
        else
            co_await SendLocalProgress(needBackup, isBackground, std::move(source));
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
}

Task<> ApiProgressService::FetchCloudProgress(std::string source,
                                              ProviderAccountType linkedProvider) {
    const auto result = co_await _progressApiClient->GetProgressAsync();
    // A provider link handed over a player of its own while the progress in play is this
    // install's own account's and holds gems or an inn past the tutorial: the player chooses which
    // to keep, with the gems of both, and the other stays with its account. So also when the
    // linked player has gems and no inn in the cloud: taking this inn over to that player would
    // leave the own account's gems behind unseen.
    const PlayerProgressData& played = *_progressStorageService->ProgressData();
    const std::string playedOwner = played.OwnerPlayerID.value_or("");
    const bool mayLinkOverOwn = linkedProvider != ProviderAccountType::None &&
                                (IsBlank(playedOwner) || playedOwner == Login()) &&
                                (_ownGemsAtLink > 0 || HasLocalProgress());
    if (result.IsFailure()) {
        const ApiClientSdk::ApiError& error = result.Error();
        // The login of a lost inn may never have sent a copy: no fault then.
        if (error.ResponseCode != NoCloudCopyStatus || !IsBegunInPlaceOfALostInn())
            ApiErrorExtensions::LogApiError(error, ErrorCode::OldProgressVersion);
        CheckOldVersion(error);
        if (error.ResponseCode != NoCloudCopyStatus) co_return;
        if (mayLinkOverOwn) {
            co_return co_await AskLinkOverOwn(Make<GeneralStatistic>(), Make<PlayerProgressData>(),
                                              std::nullopt, source + "force_update_from_cloud;",
                                              linkedProvider);
        }
        // The backend says that it holds nothing for this user: the local copy becomes its first
        // one, sent as the one that wins, under this login when it names no owner yet.
        co_return co_await SynchronizeDataAsync(
            Make<GeneralStatistic>(), Make<PlayerProgressData>(), std::nullopt,
            CloudDecisionResult::Local, false, source + "force_update_from_cloud;");
    }
    _lastSyncTime = DateTime::UtcNow();
    const Shared<Corvane::Domain::Worker::PlayerProgressViewModel>& answer = result.Value();
    if (!answer && mayLinkOverOwn) {
        co_return co_await AskLinkOverOwn(
            Make<GeneralStatistic>(), Make<PlayerProgressData>(), std::nullopt,
            source + "force_update_from_cloud;first_upload;", linkedProvider);
    }
    if (!answer) {
        co_return co_await SynchronizeDataAsync(
            Make<GeneralStatistic>(), Make<PlayerProgressData>(), std::nullopt,
            CloudDecisionResult::Cloud, true, source + "force_update_from_cloud;first_upload;");
    }
    const auto statistic = ReadCloudRecord<GeneralStatistic>(answer->GeneralStatistic);
    bool isUnreadable = false;
    const auto progress = ReadCloudProgress(answer->PlayerProgress, &isUnreadable);
    // A copy that is there but cannot be read is not an account without progress: a device with
    // no inn of its own to keep would start afresh under the account and send its new inn over
    // the player's, which no device might hold any more. The copy is left as it is, and the next
    // start asks for it again.
    if (isUnreadable && !HasLocalProgress()) {
        Log::Error("The account's cloud copy cannot be read; it is left as it is, and this device "
                   "plays on without it");
        co_return;
    }
    if (RefuseNewerCopy(*progress)) co_return;
    RememberCloudCopy(*progress, *statistic);
    // A device that shares the player comes back to the copy that it sent last: it holds that
    // inn already, so the copy is neither announced nor loaded again.
    const GeneralStatistic& local = *_gameStatisticService->GetGeneralStatistic();
    // The statistics may have outlived the lost inn, and with them the stamp of its last copy.
    const bool isOwnLast =
        !IsBegunInPlaceOfALostInn() && statistic->LastCloudSyncUnixTime != 0 &&
        statistic->LastCloudSyncUnixTime == local.LastCloudSyncUnixTime &&
        progress->OwnerPlayerID.value_or("") == played.OwnerPlayerID.value_or("");
    // A copy of the very inn in play that is older than the one this device synchronised last:
    // the inn went on from it, under another login or after an upload that never landed. Forcing
    // it would take that play away, so the player chooses between the two.
    const bool isSameInn = !isOwnLast && !IsEmptyCopy(*progress) &&
                           !IsBlank(progress->UserID.value_or("")) &&
                           progress->UserID == played.UserID;
    const bool isBehind =
        isSameInn && statistic->LastCloudSyncUnixTime < local.LastCloudSyncUnixTime;
    // A copy that holds no inn is asked about as a player without one.
    if (mayLinkOverOwn && !isOwnLast) {
        co_return co_await AskLinkOverOwn(statistic, progress, answer->PopupToken,
                                          source + "force_update_from_cloud;has_progress;",
                                          linkedProvider);
    }
    const bool isOwnEarlier = !isOwnLast && IsEarlierCopyOfThisSave(*progress, *statistic);
    std::optional<CloudDecisionResult> decision = CloudDecisionResult::Cloud;
    if (isOwnLast || isOwnEarlier) decision = CloudDecisionResult::Local;
    if (isOwnEarlier) {
        Log::Info("The cloud copy is an earlier one that this device sent of the inn in play, "
                  "which went on from it here; the inn in play is kept");
    } else if (isBehind) {
        Log::Warning("The cloud copy is an older one of the inn in play; the player chooses");
        decision.reset();
    }
    co_await SynchronizeDataAsync(statistic, progress, answer->PopupToken, decision,
                                  !isOwnLast && !isOwnEarlier,
                                  source + "force_update_from_cloud;has_progress;");
}

Task<> ApiProgressService::AskLinkOverOwn(Shared<GeneralStatistic> cloudGeneralStatistic,
                                          Shared<PlayerProgressData> cloudPlayerProgress,
                                          std::optional<std::string> popupType, std::string source,
                                          ProviderAccountType linkedProvider) {
    Log::Warning("A provider link hands over another player while this device's own account "
                 "holds progress; the player chooses");
    // The question shows the linked player's gems as the backend counts them, which its copy,
    // should it have one, may hold as of another device's last upload. Asked until the answer
    // comes: without the figure the player could not choose, and an exchange that ended here
    // would let the next upload take this inn over to that player unasked.
    const int epoch = _exchangeUserEpoch;
    std::optional<int> linkedGems;
    while (!linkedGems && _userEpoch == epoch) {
        const auto balance = co_await _coinsApiClient->GetCoinsAsync(ApiClientSdk::CoinsType::Hard);
        if (balance.IsSuccess()) {
            linkedGems = balance.Value();
        } else {
            if (balance.IsFailure()) ApiErrorExtensions::LogApiError(balance.Error());
            co_await RealSeconds(LinkedGemsRetrySeconds);
        }
    }
    // The user changed again meanwhile: the question would be about a player no longer in use.
    if (!linkedGems) co_return;
    _linkedGems = static_cast<float>(*linkedGems);
    co_await SynchronizeDataAsync(std::move(cloudGeneralStatistic), std::move(cloudPlayerProgress),
                                  std::move(popupType), std::nullopt, true, std::move(source),
                                  linkedProvider);
}

Task<> ApiProgressService::SendLocalProgress(bool needBackup, bool isBackground,
                                             std::string source) {
    PlayerProgressEditModel model =
        CreateProgressRequestModel(needBackup, false, isBackground, source);
    const SyncTimes times{model.LastUpdateTimestamp, model.Timestamp};
    const auto result = co_await _progressApiClient->SendProgressAsync(std::move(model));
    if (result.IsFailure()) {
        RestoreCloudSyncTime(times);
        ApiErrorExtensions::LogApiError(result.Error(), ErrorCode::OldProgressVersion);
        CheckOldVersion(result.Error());
        co_return;
    }
    _lastSyncTime = DateTime::UtcNow();
    const Shared<Corvane::Domain::Worker::PlayerProgressViewModel>& answer = result.Value();
    if (!answer) co_return Log::Info("Progress is up to date");

    const auto statistic = ReadCloudRecord<GeneralStatistic>(answer->GeneralStatistic);
    const auto progress = ReadCloudProgress(answer->PlayerProgress);
    if (RefuseNewerCopy(*progress)) co_return;
    std::optional<CloudDecisionResult> decision;
    if (!IsBlank(_cloudPlayerId)) {
        Log::Info("_cloudPlayerId = " + _cloudPlayerId);
        Log::Info("_progressStorageService.ProgressData.OwnerPlayerID = " +
                  _progressStorageService->ProgressData()->OwnerPlayerID.value_or(""));
        Log::Info(Format("lastCloudSyncUnixTime = {0}", _cloudTimestamp));
        // A copy seen before is one that this device has already decided on: its time stamp is
        // the one last seen, so nobody has written since. The owner alone does not tell it: every
        // device that shares the player sends copies of that owner, and one that another device
        // sent since would be written over unseen.
        const bool isKnown = statistic->LastCloudSyncUnixTime == _cloudTimestamp;
        Log::Info(Format("useLocalSave = {0}", TrueOrFalse(isKnown)));
        if (isKnown) decision = CloudDecisionResult::Local;
    }
    // An upload answered with a copy that this device sent earlier of the inn in play, as when
    // the clock was set back since that copy went up, or this login stood aside while another
    // one took the uploads: the answer to an upload is kept to the same rule as a fetched copy.
    if (!decision && IsEarlierCopyOfThisSave(*progress, *statistic)) {
        Log::Info("The cloud copy is an earlier one that this device sent of the inn in play, "
                  "which went on from it here; the inn in play is kept");
        decision = CloudDecisionResult::Local;
    }
    bool showPopup = decision != CloudDecisionResult::Local;
    if (answer->ForceUpdate) {
        RememberCloudCopy(*progress, *statistic);
        decision = CloudDecisionResult::Cloud;
        showPopup = false;
    }
    co_await SynchronizeDataAsync(statistic, progress, answer->PopupToken, decision, showPopup,
                                  source + "send;not_empty_response;");
}

bool ApiProgressService::CheckOldVersion(const ApiClientSdk::ApiError& error) {
    const bool isOldVersion = error.ResponseCode == RefusedStatus && error.ErrorCodes &&
                              !error.ErrorCodes->IsEmpty() &&
                              error.ErrorCodes->Contains(ErrorCode::OldProgressVersion);
    if (!isOldVersion) return false;
    _isOldVersion = true;
    ShowNewVersionFound();
    _lastSyncTime = DateTime::UtcNow();
    return true;
}

bool ApiProgressService::RefuseNewerCopy(const PlayerProgressData& progress) {
    if (progress.SaveVersion <= ProgressStorageService::CURRENT_SAVE_VERSION) return false;
    Log::Error(Format("The cloud copy has save version {0}, newer than this build's {1}: it is "
                      "neither applied nor replaced",
                      progress.SaveVersion, ProgressStorageService::CURRENT_SAVE_VERSION));
    _isOldVersion = true;
    ShowNewVersionFound();
    _lastSyncTime = DateTime::UtcNow();
    return true;
}

void ApiProgressService::NoteSentCopy(std::int64_t stamp) {
    List<std::int64_t> stamps = SentCopies();
    if (!stamps.IsEmpty() && stamps.Last() == stamp) return;
    stamps.Add(stamp);
    KeepSentCopies(stamps);
}

bool ApiProgressService::IsSentFromThisSave(std::int64_t stamp) {
    return stamp != 0 && SentCopies().Contains(stamp);
}

// Of the copies of the inn in play, one that this device itself sent of the save in play, which
// went on from it here (under a login that stood in while this one was refused, or after uploads
// that never landed): it holds nothing that the inn in play lacks, and taking it would only take
// away what was bought since, so the inn in play is kept without a question. Known by its stamp,
// not by the order of the stamps: a clock set back before a later upload gives the inn in play an
// older stamp than the copy it went on from.
bool ApiProgressService::IsEarlierCopyOfThisSave(const PlayerProgressData& copy,
                                                 const GeneralStatistic& statistic) const {
    const PlayerProgressData& played = *_progressStorageService->ProgressData();
    return !IsEmptyCopy(copy) && !IsBlank(copy.UserID.value_or("")) &&
           copy.UserID == played.UserID && IsSentFromThisSave(statistic.LastCloudSyncUnixTime);
}

void ApiProgressService::ForgetSentCopies(std::int64_t appliedStamp) {
    KeepSentCopies(appliedStamp != 0 ? List<std::int64_t>{appliedStamp} : List<std::int64_t>{});
}

void ApiProgressService::RememberCloudCopy(const PlayerProgressData& progress,
                                           const GeneralStatistic& statistic) {
    _cloudPlayerId = progress.OwnerPlayerID.value_or("");
    _cloudTimestamp = statistic.LastCloudSyncUnixTime;
}

PlayerProgressEditModel ApiProgressService::CreateProgressRequestModel(bool needBackup,
                                                                       bool forceUpdate,
                                                                       bool isBackground,
                                                                       std::string source) {
    GeneralStatistic& statistic = *_gameStatisticService->GetGeneralStatistic();
    PlayerProgressData& progress = *_progressStorageService->ProgressData();
    const std::int64_t previousTimestamp = statistic.LastCloudSyncUnixTime;
    progress.DeviceID = statistic.DeviceID;
    statistic.LastCloudSyncUnixTime = progress.UnixTime;
    NoteSentCopy(statistic.LastCloudSyncUnixTime);
    // In the background the save is written at once: a paused game may end without notice.
    _progressStorageService->ForceSaveProgress(false, isBackground, "");
    _gameStatisticService->SaveProgress();
    return PlayerProgressEditModel{
        .GeneralStatistic = SerializationFactory::SerializeWithSettings(statistic),
        .PlayerProgress = SerializationFactory::SerializeWithSettings(progress),
        .LastUpdateTimestamp = previousTimestamp,
        .Timestamp = statistic.LastCloudSyncUnixTime,
        .NeedBackup = needBackup,
        .ForceUpdate = forceUpdate,
        .IsBackground = isBackground,
        .Source = std::move(source),
    };
}

Task<> ApiProgressService::UploadProgressAsync(bool isBackground, std::string source) {
    Log::Info("Upload local progress to cloud");
    PlayerProgressData& progress = *_progressStorageService->ProgressData();
    if (IsBlank(progress.OwnerPlayerID.value_or("")))
        progress.OwnerPlayerID = _linkedOwner.empty() ? Login() : _linkedOwner;
    PlayerProgressEditModel model =
        CreateProgressRequestModel(false, true, isBackground, std::move(source));
    const SyncTimes times{model.LastUpdateTimestamp, model.Timestamp};
    const auto result = co_await _progressApiClient->SendProgressAsync(std::move(model));
    if (result.IsFailure()) {
        RestoreCloudSyncTime(times);
        ApiErrorExtensions::LogApiError(result.Error());
    }
}

// An upload that never left or that the backend refused synchronised nothing: the next one must
// name the last synchronisation that took place.
void ApiProgressService::RestoreCloudSyncTime(SyncTimes times) {
    const Shared<GeneralStatistic>& statistic = _gameStatisticService->GetGeneralStatistic();
    // Statistics replaced meanwhile keep their own time.
    if (!statistic || statistic->LastCloudSyncUnixTime != times.Sent) return;
    statistic->LastCloudSyncUnixTime = times.Previous;
    _gameStatisticService->SaveProgress();
}

// The key goes only into the request, never into a log.
Task<> ApiProgressService::SendProgressEncryptionKeyAsync() {
    if (!_userAttributesApiClient) co_return;
    co_await _userAttributesApiClient->SetUserAttributeAsync(
        EncryptionKeyAttribute, SerializationFactory::EncryptionKey(), std::nullopt);
}

Task<> ApiProgressService::SaveInstallationDataAsync(Shared<Source::InstallationDataModel> data) {
    if (!_progressApiClient || !_authorized || !data) co_return;
    while (_isInstallationDataSaving) co_await RealSeconds(InstallationDataLookSeconds);
    _isInstallationDataSaving = true;
    try {
        const auto result = co_await _progressApiClient->SendInstallationDataAsync(
            {.Data = SerializationFactory::SerializeWithSettings(*data)});
        if (result.IsFailure())
            ApiErrorExtensions::LogApiError(result.Error());
        else
            Log::Info("Installation data was sent successfully");
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    _isInstallationDataSaving = false;
}

Task<> ApiProgressService::ClearCloudProgress() {
    if (!_progressApiClient || !_authorized) co_return;
    const auto result = co_await _progressApiClient->ForceDeleteProgressAsync();
    if (result.IsFailure()) ApiErrorExtensions::LogApiError(result.Error());
}

std::string ApiProgressService::Login() const {
    return _userCredentials ? _userCredentials->Login.Value() : std::string();
}

} // namespace BackendApi
