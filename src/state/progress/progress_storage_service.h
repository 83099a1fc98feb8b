// Owns the one live save record, and folds many requests to save it into few writes.
#pragma once

#include "core/services/service.h"
#include "state/model/save/player_progress_data.h"
#include "state/serialization/save_file.h"
#include "ui/model/confirm_window_args.h"

namespace Source {

class ProgressStorageService : public Service {
public:
    static constexpr int CURRENT_SAVE_VERSION = 1;
    static constexpr const char* FILENAME_PROGRESS = "progress";
    // The save in the data folder, or in a folder within it: kept twice, the file and its copy.
    static SaveFile<PlayerProgressData> File(const std::string& name = FILENAME_PROGRESS);

    void PreInit(EventVariable<int>&) override;
    void Init() override;
    void OnStart() override;
    void Update(float deltaTime, float totalTime) override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    // Empty before `PreInit`. It can be replaced, so do not keep it.
    const Shared<PlayerProgressData>& ProgressData() const { return _progressData; }
    void SetProgressData(Shared<PlayerProgressData> progress) {
        _progressData = std::move(progress);
    }
    // On the local clock.
    DateTime LastSaveTime() const { return _lastSaveTime; }
    // True once the game has been told that the progress is loaded.
    bool IsProgressInited() const { return _isProgressInited; }
    bool SavingEnabled() const { return _savingEnabled; }
    // The writes of the progress are numbered from 1 in the order they are made: the last one
    // made, and the latest one known to be on disk (0 while that is the file the game started
    // from, or nothing).
    int LastWrite() const { return _lastWrite; }
    int WrittenUpTo() const { return _writtenUpTo; }

    // Written on the next frame with `highPriority`, else within five seconds. Ignored while saving
    // is switched off. `source` gives the reason for a cloud save and ends in ";".
    void SaveProgress(bool highPriority = false, bool forceCloudSave = false,
                      const std::string& source = {});
    // Written at once, even while saving is switched off, or else within a second.
    void ForceSaveProgress(bool forceCloudSave = false, bool instantly = false,
                           const std::string& source = {});
    // Runs `work` with the writes that it asks for held back, then writes the progress once, at
    // once, even while saving is switched off, and returns when that write has reached the disk or
    // failed: what `work` changes reaches the disk whole or not at all. `WrittenUpTo` tells which,
    // from the next frame on. A write that fails is made again within five seconds.
    void WriteOnceAfter(const std::function<void()>& work, const std::string& source);
    // The inn in play was begun anew in place of one whose save could not be read or was gone, and
    // the cloud has not been asked for that inn's copy since: sent first, the new inn would take
    // the copy's place for good. Until then every exchange asks for the copy instead, and the
    // player is told of it. Kept in the preferences, for the new inn alone.
    bool IsBegunInPlaceOfALostInn() const;
    // The cloud held no copy, or the player kept the new inn over it.
    void ForgetLostInn();
    // This start found the save, or the record of purchases, lost with its copy (unreadable, or
    // gone beside files that show it was written): what was bought in the store and kept for good
    // (a manager, the season pass) may be missing from them.
    bool IsARecordOfSalesLost() const;
    void ToggleSaving(bool active) { _savingEnabled = active; }
    void ResetProgress();
    // `endAction` runs when every listener has been told, which can take several frames.
    void PublishProgressLoaded(Action<> endAction);

    // Tells the player that saves fail (with the texts `failedKey` + "Title" and "Description"),
    // or that they work again. False when no window can be shown yet.
    static bool TellSaving(bool isFailing, const std::string& failedKey);
    // Tells the player that a save file could not be read, and where it is kept: the text
    // `descriptionKey` with "{0}" for the place. Before the game has started, when the game starts.
    // A file that is gone is told under the title of a missing one.
    static void TellUnreadable(const std::string& descriptionKey, const std::string& keptAs,
                               const std::string& titleKey = "Save.UnreadableTitle");
    // Tells the loss of the file at `path` that a start found and noted, and ended before the
    // player had read its notice: set aside (the text `unreadableKey`, with where it is kept) or
    // missing (`missingKey`). For a file found sound or unmarked now, whose loss nothing on disk
    // shows any more. False where none is noted.
    static bool TellUntold(const std::string& path, const std::string& unreadableKey,
                           const std::string& missingKey);

    // A window that tells of a file that could not be read: its texts, with the place it is kept
    // at, and for the loss of the saves' key the lines that say what went with it.
    struct Unreadable {
        std::string TitleKey;
        std::string DescriptionKey;
        std::string KeptAs;
        List<std::string> LostWithKey;
    };
    // The notice of `notice` in the language in use, without what its button does.
    static ConfirmWindowArgs NoticeArgs(const Unreadable& notice);

private:
    static constexpr int SecondsBetweenSaves = 5;

    static Shared<PlayerProgressData> CreateNewProgress();
    Routine PeriodicSavingRoutine();
    void WritePending();
    void AppendSource(const std::string& source);
    // Writes with the cloud request that is pending, and uses it up.
    void WriteAndClear(const std::string& reason);
    void OnSaveWritten(const std::string& path, bool isWritten);
    // What this start found unreadable or missing, with the key's notice first when it was lost.
    void TellLostAtStart();
    void Write(bool isCloudSave, const std::string& reason);
    void TellNextUnreadable();
    Routine KeepNotice(ConfirmWindowArgs args, std::shared_ptr<bool> closed);
    void OnNoticeClosed();
    // Once the player has closed the notice of every loss: none is noted to be told again.
    void ForgetToldLosses();

    // Folds the notices of the files that the saves' key locks, and of a login lost at the same
    // time, into one that tells of the key, when this run had to make a new key for files that
    // the lost one locked. At the start it learns whether it was so, and names a login that is
    // gone too.
    List<Unreadable> FoldLostWithKey(List<Unreadable> notices, bool isAtStart);

    Shared<PlayerProgressData> _progressData;
    DateTime _lastSaveTime;
    bool _isProgressInited = false;
    bool _savingEnabled = true;
    bool _isProgressDirty = false;
    bool _isNeedIntervalSave = false;
    bool _hasQuit = false;
    // The save files whose last write failed, and whether the player has been told so.
    List<std::string> _failingFiles;
    bool _hasToldCannotSave = false;
    // Where the save that could not be read at the start is kept, until the player is told.
    std::optional<std::string> _unreadableKeptAs;
    // Where the save was missing at the start, though other files show that there was an inn.
    std::optional<std::string> _missingAt;
    // Where the record of purchases was missing at the start beside a save that had one.
    std::optional<std::string> _purchasesMissingAt;
    // Whether the login was found without its password at the start (see `IsLoginMissing`).
    bool _isLoginMissing = false;
    // The save or the record of purchases found lost at the start, told or not.
    bool _isARecordOfSalesLost = false;
    // What else could not be read before the game started: each text with its place.
    List<Unreadable> _unreadableToTell;
    bool _hasGameStarted = false;
    // The key of the save files was lost: what it locked is told of in one notice.
    bool _isKeyLost = false;
    bool _isTellingUnreadable = false;
    // The login's loss is among the notices of this start, and the protected storage is written
    // again once the player has closed them all.
    bool _isLoginToldLost = false;
    bool _isForceCloudSave = false;
    std::string _source;
    int _secondToNextSave = SecondsBetweenSaves;
    int _lastWrite = 0;
    int _writtenUpTo = 0;
    // The writes of the save in this data folder, over every run (`PlayerProgressData::Writes`).
    std::int64_t _fileWrites = 0;
    // Inside `WriteOnceAfter`.
    int _heldDepth = 0;
};

} // namespace Source
