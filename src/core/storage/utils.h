// Writes and reads every save file. A record becomes text at the call; scrambling and writing
// happen in the background, one file at a time and in the order of the calls.
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"

namespace Source::Utils {

// A file kept twice: its copy lies beside it, named so.
std::string CopyOf(const std::string& file);

namespace Detail {
// `serialize` is empty when there is no record. A file kept twice is written, then its copy, with
// the same bytes, and `written` is told once both are.
void Save(const std::string& path, const std::function<std::string()>& serialize,
          const std::string& ext, bool encoded, Action<bool> written, bool isKeptTwice = false);
bool TryLoad(const std::string& filePath, const std::function<void(const std::string&)>& parse,
             const std::string& ext, bool encoded);

// What `TryLoadNewer` found of a file and its copy.
struct KeptTwice {
    // Either of them was there.
    bool IsThere = false;
    // Which one was taken: 0 for the file, 1 for its copy; none when neither is sound.
    std::optional<int> Taken;
};
// `parse` reads the text of the file (0) or of its copy (1), throws for a damaged one, and gives
// how many times it had been written.
KeptTwice TryLoadNewer(const std::string& file,
                       const std::function<std::int64_t(int, const std::string&)>& parse,
                       bool encoded);
} // namespace Detail

// Failures are logged. `written` is told on the main thread whether this write reached the disk;
// it is not told when the write could not even be queued.
template <class T>
void Save(const std::string& path, const Shared<T>& data, const std::string& ext, bool encoded,
          Action<bool> written = {}, bool isKeptTwice = false) {
    std::function<std::string()> serialize;
    if (data) serialize = [&data] { return ToJsonText(*data); };
    Detail::Save(path, serialize, ext, encoded, std::move(written), isKeptTwice);
}

// False when there is no file. One that cannot be read is logged and set aside under another name,
// and gives true with `data` empty.
template <class T>
bool TryLoadData(const std::string& filePath, Shared<T>& data, const std::string& ext,
                 bool encoded) {
    data = nullptr;
    const auto parse = [&data](const std::string& text) {
        data = FromSavedJsonText<Shared<T>>(text);
    };
    return Detail::TryLoad(filePath, parse, ext, encoded);
}

// The same for a file kept twice (see `Detail::Save`): of the two, the sound one written later, by
// `writesOf`, the file itself on a tie. A damaged one is set aside, and both are made again from
// the one taken before anything depends on them, so that a game ended between the two writes never
// leaves a copy older than what it played on. Only when neither is sound is it told as unreadable
// (`KeptUnreadable`) under the file's name. A file of an older version, without a copy, reads as it
// did. `other` is given the one of the two not taken, where it was sound too.
template <class T>
bool TryLoadNewerData(const std::string& filePath, Shared<T>& data, const std::string& ext,
                      bool encoded, const std::function<std::int64_t(const T&)>& writesOf,
                      Shared<T>* other = nullptr) {
    Shared<T> read[2];
    const auto parse = [&](int copy, const std::string& text) {
        read[copy] = FromSavedJsonText<Shared<T>>(text);
        if (!read[copy]) throw FormatError("The file holds no record");
        return writesOf(*read[copy]);
    };
    const Detail::KeptTwice found = Detail::TryLoadNewer(filePath + ext, parse, encoded);
    data = found.Taken ? read[*found.Taken] : nullptr;
    if (other) *other = found.Taken ? read[1 - *found.Taken] : nullptr;
    return found.IsThere;
}

// Sets an unreadable save file aside under another name, so that what may still be recovered
// survives the fresh start, and returns that name; on a disk that refuses the change, the file's
// own. `TryLoadData` does it by itself.
std::string SetAsideUnreadable(const std::string& path);
// Where a file that could not be read is kept: in this run, or in one that ended before the player
// was told of it. Empty for one that was read or missing.
std::optional<std::string> KeptUnreadable(const std::string& path);
// Notes a file's loss as one to tell (kept as `keptAs`, or empty for one that was missing), until
// `ForgetUntoldLosses`: a game ended before its notice was read tells it at the next start, though
// the file begun afresh in its place reads as a sound one there. Setting a file aside as unreadable
// notes it by itself.
void NoteLossUntold(const std::string& path, const std::string& keptAs);
// Whether a file was noted missing and not told of yet.
bool IsMissingUntold(const std::string& path);
// Once the player has closed the notice of every loss noted.
void ForgetUntoldLosses();

// Blocks until every queued save is on disk. Quitting does this by itself.
void FinishPendingWrites();
// How many saves the disk has refused in this run so far, counted as each one fails.
int RefusedWrites();
// Raised on the main thread with the file's path after each save file has been written, or has
// failed to be.
Signal<std::string, bool>& OnSaveWritten();
// Deletes the player's files, and drops the saves that were still queued. Preferences stay. No
// file of the player's is written again in this run.
void DeleteUser();
bool IsUserDeleted();
// The deletion of the player's account, noted with its login once the backend has deleted it,
// before its login and files go, and done with once they have: a start that finds it noted
// finishes it (`FinishUnfinishedDeletion`), since a kill in between would leave the deleted
// player's inn to play under a new account. On a disk too full for the note, the player's files,
// which go with the account anyway, go first and leave room for it.
void BeginDeletingUser(const std::string& login);
// The note's name in the data folder; dotted, so that emptying the folder leaves it to the last.
inline constexpr const char* DeletionNoteName = ".deleting";
bool IsDeletionUnfinished();
// The login that the note of an unfinished deletion names; empty where it cannot be read.
std::string UnfinishedDeletionsLogin();
// Deletes the player's files that an unfinished deletion left, before this run reads any.
void FinishUnfinishedDeletion();
// A note that proves no deletion of this install's account (another's, or damaged) goes aside,
// and the player's files stay.
void SetDeletionNoteAside();

// -1, 0 or 1. Dotted parts compare as numbers, and a missing or empty part is 0. Throws a
// FormatError for a part that is no number.
int CompareVersion(const std::string& version1, const std::string& version2);

// Shares nothing with the original.
template <class T> T CloneObjectSerializable(const T& obj) { return DeepCopy(obj); }

// 0 for an empty list.
double Median(List<float> numbers);

} // namespace Source::Utils

namespace Corvane::Utils::CloneUtils {
using Source::Utils::CloneObjectSerializable;
}
