// The second half of the cloud copy: what happens once an exchange met a copy that differs.

#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "core/settings/settings_linker.h"
#include "core/storage/utils.h"
#include "engine/async/waits.h"
#include "engine/platform/application.h"
#include "events/locations/location_event_system.h"
#include "merge/services/merge_storage_service.h"
#include "online/api_progress_service.h"
#include "online/api_version_service.h"
#include "online/online_events.h"
#include "online/replaced_saves.h"
#include "online/settings/user_credentials.h"
#include "screens/model/cloud_decision_window_args.h"
#include "state/model/events/progress_events.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/save_file.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"

namespace BackendApi {
namespace {

constexpr float VersionLookSeconds = 0.1f;
constexpr float DecisionLookSeconds = 0.2f;
constexpr float LocationLookSeconds = 0.1f;
constexpr const char* EconomyTag = "Economy";

std::string InterfaceText(const char* key) { return Lang::Get(key, ESheet::Interface); }

bool HasActiveLocation(const PlayerProgressData& progress) {
    return !IsBlank(progress.ActiveLocation.value_or(""));
}

const std::string& StartLocationId() { return Get::Settings().Economy->StartLocationId; }

Handle<PopupManager> Popups() { return PopupManager::Instance(); }

void ShowNotice(ConfirmWindowArgs args) {
    Get::UiContext().Post(
        [args = std::move(args)] { Popups()->ShowPopup(PopupType::ConfirmWindow, args); });
}

// The confirmation window shows these arguments and no others.
bool IsShowing(const ConfirmWindowArgs& args) {
    const Handle<IPopup> window = Popups()->GetPopupByType(PopupType::ConfirmWindow);
    if (!window || !window->IsShowed()) return false;
    const auto* shown = window->Args().TryAs<ConfirmWindowArgs>();
    return shown && shown->ConfirmAction == args.ConfirmAction;
}

} // namespace

// The notices that lead to the cloud copy end in their decision whatever closes them: the back
// key, or any other dismissal, counts as the button, and a notice that another confirmation took
// the window from comes back once that one has closed. Otherwise the decision would stay open, and
// with it every later exchange would wait for the rest of the run.
void ApiProgressService::ShowDecisionNotice(ConfirmWindowArgs args) {
    const auto answered = std::make_shared<bool>(false);
    const Action<> confirm = args.ConfirmAction;
    // A question has an answer of its own for the back key; a notice takes its button.
    const Action<> cancel = args.CancelAction ? args.CancelAction : confirm;
    args.ConfirmAction = {this, [answered, confirm] {
                              if (!std::exchange(*answered, true)) confirm();
                          }};
    args.CancelAction = {this, [answered, cancel] {
                             if (!std::exchange(*answered, true)) cancel();
                         }};
    Get::UiContext().Post(
        [self = Handle<ApiProgressService>(this), args = std::move(args), answered] {
            if (self) self->StartCoroutine(self->KeepDecisionNotice(args, answered));
        });
}

Routine ApiProgressService::KeepDecisionNotice(ConfirmWindowArgs args,
                                               std::shared_ptr<bool> answered) {
    while (!*answered) {
        Popups()->ShowPopup(PopupType::ConfirmWindow, args);
        if (!IsShowing(args)) {
            Log::Error("The cloud copy's notice cannot be shown");
            co_return;
        }
        co_await Until([&] { return *answered || !IsShowing(args); });
        co_await Until(
            [&] { return *answered || !Popups()->IsPopupShowed(PopupType::ConfirmWindow); });
    }
}

Task<> ApiProgressService::SynchronizeDataAsync(Shared<GeneralStatistic> cloudGeneralStatistic,
                                                Shared<PlayerProgressData> cloudPlayerProgress,
                                                std::optional<std::string> popupType,
                                                std::optional<CloudDecisionResult> decision,
                                                bool showPopup, std::string source,
                                                ProviderAccountType linkedProvider) {
    while (!_apiVersionService->GetVersionState()) co_await RealSeconds(VersionLookSeconds);
    // The version check shows its own window; a build that must be replaced keeps its save.
    if (*_apiVersionService->GetVersionState() == VersionState::NewVersionRequired) co_return;
    while (IsProgressSyncing()) co_await RealSeconds(DecisionLookSeconds);
    while (!_locationLoadService->IsLocationLoaded()) co_await RealSeconds(LocationLookSeconds);

    Log::Info("Data synchronization started for " + Login());
    SetProgressSyncing(true);
    _decisionUserEpoch = _exchangeUserEpoch;
    Log::Info(
        "cloudPlayerProgress.OwnerPlayerID == " + cloudPlayerProgress->OwnerPlayerID.value_or("") +
        " _progressStorageService.ProgressData.OwnerPlayerID == " +
        _progressStorageService->ProgressData()->OwnerPlayerID.value_or(""));

    const bool isCheater =
        !HasActiveLocation(*cloudPlayerProgress) && popupType == CheaterProgressDeletedToken;
    if (isCheater) {
        ShowCheaterProgressDeleted(std::move(cloudGeneralStatistic), std::move(cloudPlayerProgress),
                                   std::move(source));
    } else if (decision == CloudDecisionResult::Cloud && IsEmptyCopy(*cloudPlayerProgress) &&
               HasLocalProgress()) {
        // Only the player may give up the inn for nothing; a backend that lost or garbled the
        // copy may not.
        Log::Warning(
            "The cloud copy holds no inn; the player is asked before it replaces this one");
        ShowUnusableCopy(std::move(cloudGeneralStatistic), std::move(cloudPlayerProgress),
                         std::move(source));
    } else if (showPopup && decision) {
        ShowCloudSaveFound(std::move(cloudGeneralStatistic), std::move(cloudPlayerProgress),
                           std::move(source));
    } else if (decision) {
        PostDecision(*decision, std::move(cloudGeneralStatistic), std::move(cloudPlayerProgress),
                     std::move(source));
    } else {
        ShowChooseSave(std::move(cloudGeneralStatistic), std::move(cloudPlayerProgress),
                       std::move(source), linkedProvider);
    }
}

void ApiProgressService::PostDecision(CloudDecisionResult result,
                                      Shared<GeneralStatistic> cloudGeneralStatistic,
                                      Shared<PlayerProgressData> cloudPlayerProgress,
                                      std::string source) {
    Get::UiContext().Post([self = Handle<ApiProgressService>(this), result,
                           statistic = std::move(cloudGeneralStatistic),
                           progress = std::move(cloudPlayerProgress), source = std::move(source)] {
        if (self)
            Run(self.Get(), self->ProcessDecisionResultAsync(result, statistic, progress, source));
    });
}

ConfirmWindowArgs ApiProgressService::CloudSaveFoundArgs(bool hasCloudProgress, Action<> confirm) {
    // An empty copy means that this account starts afresh.
    return {
        .Title = InterfaceText("CloudSaveAccountSyncPopup.Title"),
        .Description = InterfaceText(hasCloudProgress ? "CloudSaveDeviceSync.FoundProgress"
                                                      : "CloudSaveAccountSyncPopup.Description2"),
        .YesButtonText = InterfaceText("OfflineIncomeWindow.AcceptButton"),
        .ConfirmAction = std::move(confirm),
        .CanCanceled = false,
        .IsForceTop = true,
        .CatType = CatType::StarCat,
    };
}

ConfirmWindowArgs ApiProgressService::CheaterProgressDeletedArgs(Action<> confirm) {
    return {
        .Title = InterfaceText("CheaterProgressDeleted.Title"),
        .Description = InterfaceText("CheaterProgressDeleted.Description"),
        .YesButtonText = InterfaceText("OfflineIncomeWindow.AcceptButton"),
        .ConfirmAction = std::move(confirm),
        .CanCanceled = false,
        .IsForceTop = true,
        .CatType = CatType::SadCat,
    };
}

ConfirmWindowArgs ApiProgressService::NewVersionFoundArgs() {
    return {
        .Title = InterfaceText("CloudSaveNewVersion.Title"),
        .Description = InterfaceText("CloudSaveNewVersion.Description"),
        .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
        .ConfirmAction = [] {},
        .CanCanceled = false,
        .IsForceTop = true,
        .CatType = CatType::None,
    };
}

// The confirm windows that lead to the cloud copy cannot be cancelled: the player is told.
void ApiProgressService::ShowCloudSaveFound(Shared<GeneralStatistic> cloudGeneralStatistic,
                                            Shared<PlayerProgressData> cloudPlayerProgress,
                                            std::string source) {
    const bool hasCloudProgress = HasActiveLocation(*cloudPlayerProgress);
    ConfirmWindowArgs args = CloudSaveFoundArgs(
        hasCloudProgress, {this, [this, cloudGeneralStatistic, cloudPlayerProgress, source] {
                               PostDecision(CloudDecisionResult::Cloud, cloudGeneralStatistic,
                                            cloudPlayerProgress, source);
                           }});
    ShowDecisionNotice(std::move(args));
}

void ApiProgressService::ShowCheaterProgressDeleted(Shared<GeneralStatistic> cloudGeneralStatistic,
                                                    Shared<PlayerProgressData> cloudPlayerProgress,
                                                    std::string source) {
    ConfirmWindowArgs args = CheaterProgressDeletedArgs(
        {this, [this, cloudGeneralStatistic, cloudPlayerProgress, source] {
             PostDecision(CloudDecisionResult::Cloud, cloudGeneralStatistic, cloudPlayerProgress,
                          source);
         }});
    ShowDecisionNotice(std::move(args));
}

ConfirmWindowArgs ApiProgressService::UnusableCopyArgs(Action<> startAfresh, Action<> keep) {
    return {
        .Title = InterfaceText("CloudSaveUnusable.Title"),
        .Description = InterfaceText("CloudSaveUnusable.Description"),
        .YesButtonText = InterfaceText("CloudSaveUnusable.StartAfresh"),
        .NoButtonText = InterfaceText("CloudSaveUnusable.Keep"),
        .ConfirmAction = std::move(startAfresh),
        .CancelAction = std::move(keep),
        .CanCanceled = true,
        .IsForceTop = true,
        .CatType = CatType::SadCat,
    };
}

bool ApiProgressService::IsEmptyCopy(const PlayerProgressData& progress) {
    return !HasActiveLocation(progress) || progress.Locations.IsEmpty();
}

bool ApiProgressService::HasLocalProgress() const {
    const Shared<PlayerProgressData> progress = _progressStorageService->ProgressData();
    return progress && !IsEmptyCopy(*progress) && IsTutorialCompleted();
}

void ApiProgressService::ShowUnusableCopy(Shared<GeneralStatistic> cloudGeneralStatistic,
                                          Shared<PlayerProgressData> cloudPlayerProgress,
                                          std::string source) {
    const auto decide = [this, cloudGeneralStatistic, cloudPlayerProgress,
                         source](CloudDecisionResult result) {
        PostDecision(result, cloudGeneralStatistic, cloudPlayerProgress, source);
    };
    ShowDecisionNotice(UnusableCopyArgs({this, [decide] { decide(CloudDecisionResult::Cloud); }},
                                        {this, [decide] { decide(CloudDecisionResult::Local); }}));
}

void ApiProgressService::KeepReplacedSave(const std::string& folder,
                                          const PlayerProgressData& replacement) const {
    const Shared<PlayerProgressData> replaced = _progressStorageService->ProgressData();
    if (!replaced) return;
    // The statistics as they stand go with it.
    _gameStatisticService->SaveProgress();
    // The decision goes on without a whole copy: the location has closed, and the game must load
    // again.
    try {
        Log::Info("The replaced progress is kept in " +
                  ReplacedSaves::Keep(folder, replaced, replacement));
    } catch (const FileError& failure) {
        Log::Error(Format("The replaced progress could not be kept: {0}", failure.what()));
    }
}

void ApiProgressService::ShowNewVersionFound() { ShowNotice(NewVersionFoundArgs()); }

void ApiProgressService::ShowChooseSave(Shared<GeneralStatistic> cloudGeneralStatistic,
                                        Shared<PlayerProgressData> cloudPlayerProgress,
                                        std::string source, ProviderAccountType linkedProvider) {
    Get::UiContext().Post(
        [self = Handle<ApiProgressService>(this), statistic = std::move(cloudGeneralStatistic),
         progress = std::move(cloudPlayerProgress), source = std::move(source), linkedProvider] {
            if (!self) return;
            // The device's progress is the one in play, so it is as of now; the stamp of the
            // running second may not have come yet, and a save that never ran a whole second has
            // none.
            PlayerProgressData local = *self->_progressStorageService->ProgressData();
            local.UnixTime = DateTimeUtils::GetCurrentUnixTime();
            PlayerProgressData cloud = *progress;
            // Its own account's gems, which the linked player's count may have replaced since,
            // and the linked player's as the backend counts them, with an inn in the cloud or not.
            if (linkedProvider != ProviderAccountType::None) {
                local.HardCurrency = self->_ownGemsAtLink;
                cloud.HardCurrency = self->_linkedGems;
            }
            CloudDecisionWindowArgs args{
                .ResultAction = {self.Get(),
                                 [self, statistic, progress, source,
                                  linkedProvider](CloudDecisionResult result) {
                                     if (linkedProvider != ProviderAccountType::None &&
                                         result == CloudDecisionResult::Local)
                                         return self->DeclineLink(linkedProvider);
                                     self->PostDecision(result, statistic, progress,
                                                        source + "select_progress_popup;");
                                 }},
                .LocalProgress = std::move(local),
                .CloudProgress = std::move(cloud),
                .IsAccountLink = linkedProvider != ProviderAccountType::None,
            };
            Popups()->ShowPopup(PopupType::ChooseSaveWindow, std::move(args));
        });
}

Task<> ApiProgressService::ProcessDecisionResultAsync(
    CloudDecisionResult result, Shared<GeneralStatistic> cloudGeneralStatistic,
    Shared<PlayerProgressData> cloudPlayerProgress, std::string source) {
    bool hasFailed = false;
    try {
        co_await ApplyDecision(result, std::move(cloudGeneralStatistic),
                               std::move(cloudPlayerProgress), std::move(source));
    } catch (const std::exception& failure) {
        Log::Exception(failure);
        hasFailed = true;
    }
    // Every later exchange waits for the decision, so a failed one must still end it.
    if (hasFailed) EndDecision();
}

Task<> ApiProgressService::ApplyDecision(CloudDecisionResult result,
                                         Shared<GeneralStatistic> cloudGeneralStatistic,
                                         Shared<PlayerProgressData> cloudPlayerProgress,
                                         std::string source) {
    switch (result) {
    case CloudDecisionResult::Cloud:
        co_return co_await ApplyCloudProgress(std::move(cloudGeneralStatistic),
                                              std::move(cloudPlayerProgress), std::move(source));
    case CloudDecisionResult::Local:
        Log::Info("Selected local progress");
        if (IsDecidedForAnotherUser()) {
            Log::Warning("The backend user changed while the copy was decided on; the inn is not "
                         "sent over the new user's copy");
        } else {
            co_await UploadProgressAsync(false, source + "selected_local;");
            // The cloud held nothing of a lost inn, or the player kept the new one over it.
            if (_progressStorageService) _progressStorageService->ForgetLostInn();
        }
        co_return EndDecision();
    case CloudDecisionResult::DisableCloudSave:
        // The window never offers it; both copies stay as they are.
        Log::Info("Cloud save was not changed");
        co_return EndDecision();
    }
    throw Engine::Error(Format("Unknown cloud decision {0}", static_cast<int>(result)));
}

Task<> ApiProgressService::ApplyCloudProgress(Shared<GeneralStatistic> cloudGeneralStatistic,
                                              Shared<PlayerProgressData> cloudPlayerProgress,
                                              std::string source) {
    // A save that cannot be kept aside is not replaced: the player could never go back to it.
    // Both copies stay as they are, and a later exchange meets the cloud copy again, as one not
    // seen before, so that this device's copy is not sent over it meanwhile.
    std::string keptIn;
    try {
        keptIn = ReplacedSaves::MakeFolder();
    } catch (const FileError& failure) {
        Log::Error(Format("The save played now cannot be kept aside, so the cloud copy does not "
                          "replace it: {0}",
                          failure.what()));
        _cloudPlayerId.clear();
        _cloudTimestamp = 0;
        co_return EndDecision();
    }
    // The location closes while its save is still the live one, so that what its closing
    // reports and writes belongs to that save.
    _locationLoadService->UnloadLocation();
    KeepReplacedSave(keptIn, *cloudPlayerProgress);
    const Shared<PlayerProgressData> replaced = _progressStorageService->ProgressData();
    const bool isSentFromHere =
        !IsBlank(cloudPlayerProgress->DeviceID.value_or("")) &&
        cloudPlayerProgress->DeviceID == _gameStatisticService->GetGeneralStatistic()->DeviceID;
    if (IsEmptyCopy(*cloudPlayerProgress)) {
        Log::Info("-->Cloud has empty progress");
        _progressStorageService->ResetProgress();
        cloudPlayerProgress = _progressStorageService->ProgressData();
        _popupQueueService->ClearQueue();
        _locationEventSystem->ResetLocationEventSystem();
    }
    Log::Info("Selected cloud progress");

    // The migrations start from the version that wrote the copy.
    const Shared<SessionStatistic> session = _gameStatisticService->GetSessionStatistic();
    session->LastAppVersion = cloudPlayerProgress->LastAppVersion.value_or("");
    _validationService->Validate(*cloudPlayerProgress);
    _validationService->ValidateGameStartRoutine(*cloudPlayerProgress);
    const std::string& appVersion = Outside<Application>().Version;
    cloudPlayerProgress->LastAppVersion = appVersion;
    session->LastAppVersion = appVersion;

    MergeStorageService::TakeOverPayments(*cloudPlayerProgress, *replaced, isSentFromHere);
    // A copy's gem purchases not yet charged hold goods that the copy holds too: the device that
    // sent it may have ended before any write of its own held them. They are charged here under
    // their ids, which the backend takes once; the copy's gems give way to the backend's count.
    // Its ledger's changes are the other device's to send; this one keeps its own.
    cloudPlayerProgress->GemChangesNotSent = replaced->GemChangesNotSent;
    cloudPlayerProgress->GemLedgerWrites = replaced->GemLedgerWrites;
    // The copy's gems are not known to be of the account that the ledger shows.
    cloudPlayerProgress->GemLedgerShown.clear();
    cloudPlayerProgress->GemMovesOut = replaced->GemMovesOut;
    // Its records of earns and purchases that may not have reached the ledger yet are the copy's
    // account's: the device that made them sends them there, and the backend applies an id once
    // on one account only. Sent to another account, which a link may hand over while the copy is
    // taken, they would count twice. A name that another device gave them is that device's, and
    // means nothing to this one's ledger. Each keeps the backend user that it was made for: a link
    // may have handed over another one since, to whom the ledger sends none of them.
    for (List<GemPurchaseRecord>* records :
         {&cloudPlayerProgress->GemEarns, &cloudPlayerProgress->GemPurchases})
        for (GemPurchaseRecord& record : *records) record.Account = _exchangeAccount;
    _progressStorageService->SetProgressData(cloudPlayerProgress);
    // Written at once, and on the disk before the copy's statistics, which mark the copy as seen
    // and may be written in any frame from now on: a kill between the two would leave the device's
    // own progress under them, and the next start would take it for the copy and send it over it.
    _progressStorageService->ForceSaveProgress(false, true, "");
    Utils::FinishPendingWrites();
    _gameStatisticService->Load(cloudGeneralStatistic);
    ForgetSentCopies(cloudGeneralStatistic->LastCloudSyncUnixTime);
    Log::Info("API player progress: Login = " + Login() +
              " OwnerID = " + cloudPlayerProgress->OwnerPlayerID.value_or("") + " " +
              Format("Gems = {0}", ToText(cloudPlayerProgress->HardCurrency)));

    Popups()->ShowPopup(PopupType::LoadingScreenWindow);
    const CDN::ContentLoadResult content = co_await _loadingContentService->UpdateContent(
        {EconomyTag, cloudPlayerProgress->ActiveLocation.value_or("")});
    if (content.IsError()) cloudPlayerProgress->ActiveLocation = StartLocationId();
    co_await NextFrame();

    // Fetched anew: a listener of the publication may have replaced the record.
    Publish(EventProgressLoaded{.Progress = cloudPlayerProgress});
    const Shared<PlayerProgressData> progress = _progressStorageService->ProgressData();
    if (!_contentManagerService->CheckLocationContentIsLoad(progress->ActiveLocation.value_or(""),
                                                            false))
        progress->ActiveLocation = StartLocationId();
    _locationsSystem->InitializeSystem(*progress);
    const std::string locationId = progress->ActiveLocation.value_or("");
    const bool isLoading = _locationLoadService->LoadLocation(
        locationId, {this, [this, source] { Run(this, FinishCloudProgress(source)); }},
        Get::Service<ProgressSurfingService>()->GetOrCreateLocation(locationId));
    // The after-load step would never come, and with it the end of the decision.
    if (!isLoading)
        throw Engine::Error("Could not load the location of the cloud progress: " + locationId);
}

Task<> ApiProgressService::FinishCloudProgress(std::string source) {
    try {
        Popups()->HidePopupByType(PopupType::LoadingScreenWindow);
        if (IsDecidedForAnotherUser())
            Log::Warning("The backend user changed while the copy was decided on; the copy is not "
                         "sent over the new user's copy");
        else
            co_await UploadProgressAsync(false, source + "selected_cloud;");
    } catch (const std::exception& failure) {
        Log::Exception(failure);
    }
    EndDecision();
    if (_userCredentials && !IsBlank(_userCredentials->FacebookId.Value()))
        Publish(Events::EventUserLoggedInFacebook{});
}

// This device keeps its own progress on its own account: nothing goes over the linked player's
// copy, and the install goes back to its own login.
void ApiProgressService::DeclineLink(ProviderAccountType linkedProvider) {
    Log::Info("Selected local progress; the provider link is not taken");
    // The decision stays open until the install's own login holds again: until then the requests
    // speak for the linked player, and an exchange would send this inn as that player's copy.
    // The gems are read again then too, not under the linked player's.
    _isLeavingLink = true;
    Publish(Events::EventProviderLinkDeclined{.ProviderAccountType = linkedProvider});
}

void ApiProgressService::EndDecision() {
    SetProgressSyncing(false);
    _lastSyncTime = DateTime::UtcNow();
    Publish(Events::EventCloudDecisionEnded{});
}

} // namespace BackendApi
