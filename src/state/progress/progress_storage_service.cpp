#include "state/progress/progress_storage_service.h"

#include "engine/async/waits.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "merge/services/merge_storage_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "online/model/cloud_save_events.h"
#include "online/settings/user_credentials.h"
#include "state/model/events/income_events.h"
#include "state/model/events/progress_events.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/save_file.h"
#include "state/serialization/serialization_factory.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/model/ui_element_state.h"
#include "ui/windows/popup_manager.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Whether a save was ever written in this data folder: 0 from the first start on, 1 once the first
// save has reached the disk. A first start ended before its first save leaves files beside no save,
// which tell of no inn.
constexpr const char* IsInnSavedKey = "IsInnSaved";
// The user id of the inn begun in place of a lost one (see `IsBegunInPlaceOfALostInn`).
constexpr const char* BegunInPlaceOfLostKey = "InnBegunInPlaceOfLost";

// Whether what lies beside a missing save shows that there was an inn: the files that the game
// writes once it has been played, or a login. Only where the data folder does not say whether a
// save was ever written (written by an older version, or with the settings lost).
bool HadAnInnBeside() {
    const std::string& folder = CorvaneConstants::PersistentDataPath();
    const std::string beside[] = {
        SaveFile<GeneralStatistic>(Data::GameStatisticService::FileName).FilePath(),
        Data::InstallationDataStorageService::File().FilePath(),
        Data::InstallationDataStorageService::File().CopyPath(),
        Files::Combine(folder, MergeStorageService::FileName),
        Files::Combine(folder, std::string(ApiCoinsTransactionsService::StorageName) + ".dat"),
    };
    const auto login = Outside<IProtectedStorage>().Read(BackendApi::UserCredentials::PasswordKey);
    return login ||
           std::ranges::any_of(beside, [](const auto& path) { return Files::Exists(path); });
}

// A login that the settings name, while its password is gone from a protected storage that was
// read (its file removed, or put back from before the password was written): it can only be
// given up for a new account, which takes the gems of this device along, as one whose storage
// could not be read is. So too where the protected storage was removed along with every place
// that names the login: nothing then knows it, and the new account is signed up at once.
bool IsLoginMissing() {
    const IProtectedStorage& secrets = Outside<IProtectedStorage>();
    return !secrets.KeptUnreadable() &&
           (!IsBlank(Outside<IPreferences>().GetString(BackendApi::UserCredentials::LoginKey)) ||
            secrets.IsLost()) &&
           IsBlank(secrets.Read(BackendApi::UserCredentials::PasswordKey).value_or(""));
}

// Every start writes the record of purchases before its first save of the progress, in the one
// queue of writes, since the version that gave the record a file of its own: a save read from disk
// beside no record shows that the record was removed (a cleaner, a backup put back without it),
// and the managers and subscriptions paid for went with it. Older saves had none.
bool WasPurchasesRecordWritten(const PlayerProgressData& progress) {
    const std::string version = progress.LastAppVersion.value_or("");
    bool isNewer = false;
    Guarded([&] { isNewer = !version.empty() && Utils::CompareVersion(version, "1.12.0") >= 0; });
    return isNewer;
}

// Whether the statistics tell of a cloud copy sent from this data folder: only an inn played past
// its first day sends one, and a first start ended before its first save never does.
bool WasACopySent() {
    const Handle<Data::GameStatisticService> statistics =
        Get::Service<Data::GameStatisticService>();
    return statistics && statistics->GetGeneralStatistic() &&
           statistics->GetGeneralStatistic()->LastCloudSyncUnixTime != 0;
}

// A copy sent outweighs the settings: put back from the very first start, before its first save
// landed, they say that no save was ever written, and the inn would go without a word, its cloud
// copy never asked for and in time replaced by the new inn.
bool HadAnInn() {
    const IPreferences& preferences = Outside<IPreferences>();
    if (WasACopySent()) return true;
    if (preferences.HasKey(IsInnSavedKey)) return preferences.GetInt(IsInnSavedKey, 0) == 1;
    return HadAnInnBeside();
}

void MarkInnSaved(bool isSaved) {
    IPreferences& preferences = Outside<IPreferences>();
    if (preferences.HasKey(IsInnSavedKey) && preferences.GetInt(IsInnSavedKey, 0) == isSaved)
        return;
    preferences.SetInt(IsInnSavedKey, isSaved ? 1 : 0);
    preferences.Save();
}

} // namespace

void ProgressStorageService::PreInit(EventVariable<int>&) {
    // The mark of an inn begun in place of a lost one outlives damaged settings: left with them,
    // the new inn would pass for the player's own, and in time replace the lost one's cloud copy.
    Outside<IPreferences>().KeepApart(BegunInPlaceOfLostKey);
    const SaveFile<PlayerProgressData> file = File();
    // Looked at before this run writes anything beside it.
    const bool isThere = file.Exists();
    const bool isMissing = !isThere && HadAnInn();
    // A new data folder says so before anything is written in it; an older one that holds a save
    // says that it does.
    if (isThere || !isMissing) MarkInnSaved(isThere);
    const SaveFile<InstallationDataModel> purchasesFile =
        Data::InstallationDataStorageService::File();
    const std::string purchases = purchasesFile.FilePath();
    // One that could not be read is set aside, and told of as such; either of its two files
    // there holds it.
    bool isPurchasesThere = Utils::KeptUnreadable(purchases).has_value();
    if (!isPurchasesThere) Guarded([&] { isPurchasesThere = purchasesFile.Exists(); });
    _progressData = file.Load();
    _unreadableKeptAs = Utils::KeptUnreadable(file.FilePath());
    _isLoginMissing = IsLoginMissing();
    // Noted before the new inn is written in its place, which a game ended before the notice
    // showed would find sound at its next start. One told unreadable is not told missing too.
    if (!_unreadableKeptAs && isMissing) Utils::NoteLossUntold(file.FilePath(), "");
    if (!_unreadableKeptAs && (isMissing || Utils::IsMissingUntold(file.FilePath())))
        _missingAt = file.FilePath();
    // A save that the lost key locks is told of in the key's notice, which names the record of
    // purchases missing beside it too.
    const bool isLockedByALostKey =
        !_progressData && _unreadableKeptAs && SerializationFactory::IsKeyMadeThisRun();
    if (!isPurchasesThere &&
        ((_progressData && WasPurchasesRecordWritten(*_progressData)) || isLockedByALostKey))
        Utils::NoteLossUntold(purchases, "");
    if (Utils::IsMissingUntold(purchases)) _purchasesMissingAt = purchases;
    _isARecordOfSalesLost = _unreadableKeptAs || _missingAt || _purchasesMissingAt;
    if (_progressData) {
        _fileWrites = _progressData->Writes;
        Get::Service<ProgressValidationService>()->Validate(*_progressData);
    } else {
        Log::Info("New progress created");
        _progressData = CreateNewProgress();
        if (_unreadableKeptAs || _missingAt) {
            Outside<IPreferences>().SetString(BegunInPlaceOfLostKey,
                                              _progressData->UserID.value_or(""));
            Outside<IPreferences>().Save();
        }
    }

    auto& crashMetadata = Outside<Application>().CrashMetadata;
    crashMetadata.Set("UserId", _progressData->UserID.value_or(""));
    crashMetadata.Set("LastAppVersion", _progressData->LastAppVersion.value_or(""));
    crashMetadata.Set("IsDevBuild", "false");
}

bool ProgressStorageService::IsARecordOfSalesLost() const {
    // The record of purchases is read after the save.
    return _isARecordOfSalesLost ||
           Utils::KeptUnreadable(Data::InstallationDataStorageService::File().FilePath());
}

SaveFile<PlayerProgressData> ProgressStorageService::File(const std::string& name) {
    return {name, [](const PlayerProgressData& progress) { return progress.Writes; }};
}

bool ProgressStorageService::IsBegunInPlaceOfALostInn() const {
    const std::string begun = Outside<IPreferences>().GetString(BegunInPlaceOfLostKey);
    return _progressData && !IsBlank(begun) && _progressData->UserID == begun;
}

void ProgressStorageService::ForgetLostInn() {
    IPreferences& preferences = Outside<IPreferences>();
    if (!preferences.HasKey(BegunInPlaceOfLostKey)) return;
    preferences.DeleteKey(BegunInPlaceOfLostKey);
    preferences.Save();
}

void ProgressStorageService::Init() {
    Subscribe<EventOfflineIncome>([this] { ForceSaveProgress(); });
    // A new game that began because the old save could not be read is told of, so that the player
    // does not think the inn lost without a word. Told a frame later, once every part that reads a
    // file of its own as the game starts has told what it lost: the key's notice then names it too.
    Subscribe<EventGameStart>([this] {
        Get::UiContext().Post([self = Handle<ProgressStorageService>(this)] {
            if (self) self->TellLostAtStart();
        });
    });
    Utils::OnSaveWritten().Add(this, &ProgressStorageService::OnSaveWritten);
}

void ProgressStorageService::TellLostAtStart() {
    _hasGameStarted = true;
    // The save first, then the files beside it that hold what the player has won or paid
    // for, then the login, then what else was found before the start.
    List<Unreadable> unreadable;
    const auto add = [&](const char* descriptionKey, const std::string& keptAs) {
        unreadable.Add({.TitleKey = "Save.UnreadableTitle",
                        .DescriptionKey = descriptionKey,
                        .KeptAs = keptAs});
    };
    if (const auto keptAs = std::exchange(_unreadableKeptAs, std::nullopt))
        add("Save.UnreadableDescription", *keptAs);
    // A save that is gone while the rest of the inn's files are there costs as much.
    if (const auto missingAt = std::exchange(_missingAt, std::nullopt)) {
        add("Save.MissingDescription", *missingAt);
        unreadable.Last().TitleKey = "Save.MissingTitle";
    }
    // Once the save is told lost, the notices after it say nothing of the inn: alone, each tells
    // that the inn is not affected, or that it goes with the new account.
    const bool isSaveLost = !unreadable.IsEmpty();
    const auto addBeside = [&](const char* alone, const char* withSave, const std::string& keptAs) {
        add(isSaveLost ? withSave : alone, keptAs);
    };
    const std::tuple<std::string, const char*, const char*> beside[] = {
        {SaveFile<GeneralStatistic>(Data::GameStatisticService::FileName).FilePath(),
         "Save.StatisticsUnreadableDescription", "Save.StatisticsUnreadableWithSaveDescription"},
        {Data::InstallationDataStorageService::File().FilePath(),
         "Save.PurchasesUnreadableDescription", "Save.PurchasesUnreadableWithSaveDescription"},
    };
    for (const auto& [path, alone, withSave] : beside) {
        if (const auto keptAs = Utils::KeptUnreadable(path)) addBeside(alone, withSave, *keptAs);
    }
    // Beside a save that was read, which tells that the inn is kept, or in the notice of a lost
    // key, which tells that it is not.
    if (const auto missingAt = std::exchange(_purchasesMissingAt, std::nullopt)) {
        add("Save.PurchasesMissingDescription", *missingAt);
        unreadable.Last().TitleKey = "Save.MissingTitle";
    }
    IProtectedStorage& secrets = Outside<IProtectedStorage>();
    const bool isLoginLost = secrets.KeptUnreadable() || _isLoginMissing;
    // Titled by what was lost: the login, not the inn's save.
    if (const auto keptAs = secrets.KeptUnreadable()) {
        addBeside("Save.LoginUnreadableDescription", "Save.LoginUnreadableWithSaveDescription",
                  *keptAs);
        unreadable.Last().TitleKey = "Save.LoginUnreadableTitle";
    } else if (std::exchange(_isLoginMissing, false)) {
        addBeside("Save.LoginMissingDescription", "Save.LoginMissingWithSaveDescription", "");
        unreadable.Last().TitleKey = "Save.LoginMissingTitle";
    }
    // Told once: the protected storage is written again, empty where nothing was kept in it
    // since, so that a later start finds none lost; only once the player has closed the notices,
    // since a game ended before then must tell them at its next start.
    _isLoginToldLost = isLoginLost;
    unreadable.AddRange(_unreadableToTell);
    _unreadableToTell = FoldLostWithKey(std::move(unreadable), true);
    // Every loss that can be told was told by now: what the note holds beside is of no file that
    // the player is told of.
    if (_unreadableToTell.IsEmpty()) ForgetToldLosses();
    TellNextUnreadable();
}

bool ProgressStorageService::TellUntold(const std::string& path, const std::string& unreadableKey,
                                        const std::string& missingKey) {
    if (const auto keptAs = Utils::KeptUnreadable(path)) {
        TellUnreadable(unreadableKey, *keptAs);
        return true;
    }
    if (!Utils::IsMissingUntold(path)) return false;
    TellUnreadable(missingKey, path, "Save.MissingTitle");
    return true;
}

void ProgressStorageService::ForgetToldLosses() {
    Utils::ForgetUntoldLosses();
    if (std::exchange(_isLoginToldLost, false))
        Guarded([] { Outside<IProtectedStorage>().WriteTogether({}); });
}

void ProgressStorageService::OnStart() { StartCoroutine(PeriodicSavingRoutine()); }

void ProgressStorageService::Update(float, float) {
    if (!_isProgressDirty) return;
    _isProgressDirty = false;
    WriteAndClear("UpdateSaving;");
}

// A paused application may be ended without further notice.
void ProgressStorageService::OnApplicationPause(bool isPaused) {
    if (isPaused) WritePending();
}

// What is still stored while the game quits, after this write, is written at once.
void ProgressStorageService::OnApplicationQuit() {
    WritePending();
    _hasQuit = true;
}

void ProgressStorageService::SaveProgress(bool highPriority, bool forceCloudSave,
                                          const std::string& source) {
    if (!_savingEnabled) return;
    if (_hasQuit) return Write(false, {});
    (highPriority ? _isProgressDirty : _isNeedIntervalSave) = true;
    if (!forceCloudSave) return;
    _isForceCloudSave = true;
    AppendSource(source);
}

void ProgressStorageService::ForceSaveProgress(bool forceCloudSave, bool instantly,
                                               const std::string& source) {
    AppendSource(source);
    _isForceCloudSave |= forceCloudSave;
    if (instantly) {
        _isProgressDirty = false;
        WriteAndClear("instantly;");
    } else {
        _secondToNextSave = 1;
        _isNeedIntervalSave = true;
    }
}

void ProgressStorageService::WriteOnceAfter(const std::function<void()>& work,
                                            const std::string& source) {
    ++_heldDepth;
    try {
        work();
    } catch (...) {
        --_heldDepth;
        throw;
    }
    // An outer call writes it all.
    if (--_heldDepth > 0) return;
    _isProgressDirty = false;
    AppendSource(source);
    WriteAndClear("instantly;");
    Utils::FinishPendingWrites();
}

void ProgressStorageService::ResetProgress() {
    _progressData = CreateNewProgress();
    Write(true, "ResetProgress;");
}

void ProgressStorageService::PublishProgressLoaded(Action<> endAction) {
    _isProgressInited = true;
    PublishCoroutine(EventProgressLoaded{.Progress = _progressData}, std::move(endAction));
}

Shared<PlayerProgressData> ProgressStorageService::CreateNewProgress() {
    const auto progress = Make<PlayerProgressData>();
    progress->SaveVersion = CURRENT_SAVE_VERSION;
    // This also gives it a user id, the running version and the day of registration.
    Get::Service<ProgressValidationService>()->Validate(*progress);
    Publish(EventNewProgressCreated{.Progress = progress});
    return progress;
}

Routine ProgressStorageService::PeriodicSavingRoutine() {
    while (true) {
        co_await RealSeconds(1);
        if (--_secondToNextSave > 0 || !_savingEnabled) continue;
        _secondToNextSave = SecondsBetweenSaves;
        if (std::exchange(_isNeedIntervalSave, false)) WriteAndClear("PeriodicSavingRoutine;");
        _isForceCloudSave = false;
        _source.clear();
    }
}

// Only to the disk: the requests stay pending, with whatever they ask of the cloud.
void ProgressStorageService::WritePending() {
    if (_savingEnabled && (_isProgressDirty || _isNeedIntervalSave)) Write(false, {});
}

void ProgressStorageService::AppendSource(const std::string& source) {
    if (!IsBlank(source)) _source += source;
}

void ProgressStorageService::WriteAndClear(const std::string& reason) {
    Write(std::exchange(_isForceCloudSave, false), std::exchange(_source, {}) + reason);
}

// The game plays on with what it holds in memory, but the player has to know that it is not kept:
// once when the saves begin to fail, and once when they work again.
void ProgressStorageService::OnSaveWritten(const std::string& path, bool isWritten) {
    _failingFiles.Remove(path);
    if (!isWritten) _failingFiles.Add(path);
    const bool isFailing = !_failingFiles.IsEmpty();
    if (isFailing != _hasToldCannotSave && TellSaving(isFailing, "Save.Failed"))
        _hasToldCannotSave = isFailing;
}

bool ProgressStorageService::TellSaving(bool isFailing, const std::string& failedKey) {
    const Handle<PopupManager> popups = PopupManager::Instance();
    if (!popups) return false;
    const std::string key = isFailing ? failedKey : "Save.Works";
    popups->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = Lang::Get(Format("{0}Title", key), ESheet::Common),
                          .Description = Lang::Get(Format("{0}Description", key), ESheet::Common),
                          .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
                          .CanCanceled = false,
                          .CatType = isFailing ? CatType::SadCat : CatType::StarCat});
    return true;
}

void ProgressStorageService::TellUnreadable(const std::string& descriptionKey,
                                            const std::string& keptAs,
                                            const std::string& titleKey) {
    const Handle<ProgressStorageService> self = Get::Service<ProgressStorageService>();
    if (!self) return;
    self->_unreadableToTell.Add(
        {.TitleKey = titleKey, .DescriptionKey = descriptionKey, .KeptAs = keptAs});
    // Told after the start, it joins the key's notice while that still waits.
    if (self->_hasGameStarted)
        self->_unreadableToTell = self->FoldLostWithKey(std::move(self->_unreadableToTell), false);
    if (self->_hasGameStarted && !self->_isTellingUnreadable) self->TellNextUnreadable();
}

List<ProgressStorageService::Unreadable>
ProgressStorageService::FoldLostWithKey(List<Unreadable> notices, bool isAtStart) {
    constexpr const char* KeyLost = "Save.KeyLostDescription";
    // What each notice of a file that the key locks, or of the login, would have said in the key's.
    static const std::pair<const char*, const char*> lostWithKey[] = {
        {"Save.UnreadableDescription", "Save.KeyLost.Progress"},
        {"Save.StatisticsUnreadableDescription", "Save.KeyLost.Statistics"},
        {"Save.StatisticsUnreadableWithSaveDescription", "Save.KeyLost.Statistics"},
        {"Save.PurchasesUnreadableDescription", "Save.KeyLost.Purchases"},
        {"Save.PurchasesUnreadableWithSaveDescription", "Save.KeyLost.Purchases"},
        {"Save.PurchasesMissingDescription", "Save.KeyLost.Purchases"},
        {"Save.BoardUnreadableDescription", "Save.KeyLost.Board"},
        {"Save.HeldRewardsUnreadableDescription", "Save.KeyLost.Board"},
        {"Save.GemsLedgerUnreadableDescription", "Save.KeyLost.Gems"},
        {"Save.LoginUnreadableDescription", "Save.KeyLost.Login"},
        {"Save.LoginUnreadableWithSaveDescription", "Save.KeyLost.Login"},
        {"Save.LoginMissingDescription", "Save.KeyLost.Login"},
        {"Save.LoginMissingWithSaveDescription", "Save.KeyLost.Login"},
    };
    const auto lineOf = [](const Unreadable& notice) -> const char* {
        for (const auto& [descriptionKey, line] : lostWithKey)
            if (notice.DescriptionKey == descriptionKey) return line;
        return nullptr;
    };
    // The key was lost when this run found none, yet found files that it locks: a new key made
    // at a first start locks only what this run writes, which may be damaged as any file may.
    // With a key of its own, the login alone is no sign of a lost key, nor is the record of
    // purchases gone, which no key locks.
    if (isAtStart)
        _isKeyLost =
            SerializationFactory::IsKeyMadeThisRun() && notices.Any([&](const Unreadable& notice) {
                const char* line = lineOf(notice);
                return line && std::string_view(line) != "Save.KeyLost.Login" &&
                       notice.DescriptionKey != "Save.PurchasesMissingDescription";
            });
    if (!_isKeyLost) return notices;
    // The key's notice stands where the first of them stood.
    List<Unreadable> folded;
    int keyLostAt = -1;
    List<std::string> lost;
    for (Unreadable& notice : notices) {
        const char* line = lineOf(notice);
        if (!line && notice.DescriptionKey != KeyLost) {
            folded.Add(std::move(notice));
            continue;
        }
        if (keyLostAt < 0) {
            keyLostAt = folded.Count();
            folded.Add({.TitleKey = "Save.KeyLostTitle",
                        .DescriptionKey = KeyLost,
                        .KeptAs = CorvaneConstants::PersistentDataPath()});
        }
        if (line) lost.Add(line);
        lost.AddRange(notice.LostWithKey);
    }
    // The login has a key of its own, which lies beside the saves' key: without a password at the
    // start, the game signs in with a new account.
    if (isAtStart && !Outside<IProtectedStorage>().Read(BackendApi::UserCredentials::PasswordKey))
        lost.Add("Save.KeyLost.Login");
    // Each once, in the order of the table, whatever order the files were met in.
    List<std::string>& lines = folded[keyLostAt].LostWithKey;
    for (const auto& [descriptionKey, line] : lostWithKey)
        if (lost.Contains(line) && !lines.Contains(line)) lines.Add(line);
    return folded;
}

// One window at a time: the next comes when the player has closed the last.
void ProgressStorageService::TellNextUnreadable() {
    _isTellingUnreadable = PopupManager::Instance() && !_unreadableToTell.IsEmpty();
    if (!_isTellingUnreadable) return;
    const Unreadable notice = _unreadableToTell[0];
    _unreadableToTell.RemoveAt(0);
    const auto closed = std::make_shared<bool>(false);
    ConfirmWindowArgs args = NoticeArgs(notice);
    args.ConfirmAction = {this, [this, closed] {
                              if (!std::exchange(*closed, true)) OnNoticeClosed();
                          }};
    // The back key closes it too.
    args.CancelAction = args.ConfirmAction;
    StartCoroutine(KeepNotice(std::move(args), closed));
}

// The notice window holds one notice at a time: this one waits for another on screen to close, and
// comes back once another that took the window from it (a question of the cloud's copy) has
// closed, until the player closes it.
Routine ProgressStorageService::KeepNotice(ConfirmWindowArgs args, std::shared_ptr<bool> closed) {
    const auto isShowing = [&] {
        const Handle<PopupManager> popups = PopupManager::Instance();
        const Handle<IPopup> window =
            popups ? popups->GetPopupByType(PopupType::ConfirmWindow) : Handle<IPopup>();
        if (!window || !window->IsShowed()) return false;
        const auto* shown = window->Args().TryAs<ConfirmWindowArgs>();
        return shown && shown->ConfirmAction == args.ConfirmAction;
    };
    const auto isWindowFree = [] {
        const Handle<PopupManager> popups = PopupManager::Instance();
        if (!popups || !popups->IsPopupShowed(PopupType::ConfirmWindow)) return true;
        const Handle<IPopup> window = popups->GetPopupByType(PopupType::ConfirmWindow);
        return !window || !IsOpenOrOpening(window->State());
    };
    while (!*closed) {
        co_await Until([&] { return *closed || isWindowFree(); });
        const Handle<PopupManager> popups = PopupManager::Instance();
        if (*closed || !popups) co_return;
        popups->ShowPopup(PopupType::ConfirmWindow, args);
        if (!isShowing()) {
            Log::Error("The notice of a lost file cannot be shown");
            co_return;
        }
        co_await Until([&] { return *closed || !isShowing(); });
    }
}

// Only the player's closing the window shows that it was read: shown, it may wait behind other
// windows for frames, and a game ended before then must tell it at its next start.
void ProgressStorageService::OnNoticeClosed() {
    if (_unreadableToTell.IsEmpty()) ForgetToldLosses();
    TellNextUnreadable();
}

ConfirmWindowArgs ProgressStorageService::NoticeArgs(const Unreadable& notice) {
    return ConfirmWindowArgs::WrittenBy([notice]() -> ConfirmWindowArgs {
        const List<std::string> lost = notice.LostWithKey.Select(
            [](const std::string& key) { return Lang::Get(key, ESheet::Common); });
        const std::string description = Replace(
            Replace(Lang::Get(notice.DescriptionKey, ESheet::Common), "{1}", Join(lost, "\n")),
            "{0}", notice.KeptAs);
        // The key's notice names up to six losses and the folder where the files stay: in the
        // usual panel the folder would be cut off under the button.
        constexpr int KeyLostPanelHeight = 1000;
        return {.Title = Lang::Get(notice.TitleKey, ESheet::Common),
                .Description = description,
                .YesButtonText = Lang::Get("ButtonOk", ESheet::Common),
                .CanCanceled = false,
                // Over the greeting of a new game, which comes at the same moment.
                .IsForceTop = true,
                .CatType = CatType::SadCat,
                .Size =
                    notice.LostWithKey.IsEmpty() ? ConfirmWindowArgs{}.Size : KeyLostPanelHeight,
                .IsDescriptionLeftAligned = !notice.LostWithKey.IsEmpty()};
    });
}

void ProgressStorageService::Write(bool isCloudSave, const std::string& reason) {
    if (_heldDepth > 0) {
        // The held write that follows asks the cloud for what this one would have.
        _isForceCloudSave |= isCloudSave;
        if (isCloudSave) AppendSource(reason);
        return;
    }
    _lastSaveTime = DateTime::Now();
    const int number = ++_lastWrite;
    _progressData->Writes = ++_fileWrites;
    File().Save(_progressData, {this, [this, number](bool isWritten) {
                                    // Tried again, as what it held may be all that holds a
                                    // purchase's charge back.
                                    if (!isWritten) {
                                        _isNeedIntervalSave = true;
                                        return;
                                    }
                                    _writtenUpTo = std::max(_writtenUpTo, number);
                                    MarkInnSaved(true);
                                }});
    if (isCloudSave) Publish(BackendApi::Events::EventForceProgressSave{.Source = reason});
}

} // namespace Source
