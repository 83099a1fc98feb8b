/*
 * Walks JSON trees recursively, to blank out keys and to list where two trees differ, and uses
 * that comparison to vet a prepared save. The save goes from text to the game's record and back to
 * text; only when nothing of it got lost on the way is the record stored.
 */
#include "support/saved_progress.h"

#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/save_file.h"

namespace Testing {

namespace {

// A match is replaced whole, so nothing below it is visited; lists and the other members are
// searched further.
void Mask(Json& value, const List<std::string>& keys) {
    if (value.IsArray()) {
        for (Json& item : value.Items()) Mask(item, keys);
    } else if (value.IsObject()) {
        for (auto& [key, member] : value.GetMembers()) {
            if (keys.Contains(key))
                member = nullptr;
            else
                Mask(member, keys);
        }
    }
}

void Compare(const Json& expected, const Json* actual, const std::string& path, bool bothWays,
             List<std::string>& found) {
    // `Find` gave null, so the key is missing. Its path is reported once, not those of the values
    // below it.
    if (!actual) {
        found.Add(path);
    } else if (expected.IsObject() && actual->IsObject()) {
        for (const auto& [key, member] : expected.GetMembers())
            Compare(member, actual->Find(key), path + "/" + key, bothWays, found);
        if (!bothWays) return;
        for (const auto& [key, member] : actual->GetMembers())
            if (!expected.Find(key)) found.Add(path + "/" + key);
    } else if (expected.IsArray() && actual->IsArray()) {
        const auto& items = expected.Items();
        const auto& others = actual->Items();
        // Lists of unequal length count as one difference, at the list's own path; otherwise an
        // entry's path gets its index, as "/A[1]".
        if (items.Count() != others.Count()) return found.Add(path);
        for (int i = 0; i < items.Count(); ++i)
            Compare(items[i], &others[i], Format("{0}[{1}]", path, i), bothWays, found);
    } else if (expected.IsNumber() && actual->IsNumber()) {
        if (expected.AsNumber() != actual->AsNumber()) found.Add(path);
    } else if (!(expected == *actual)) {
        found.Add(path);
    }
}

} // namespace

Json Masked(Json value, const List<std::string>& keys) {
    Mask(value, keys);
    return value;
}

List<std::string> Differences(const Json& expected, const Json& actual, bool bothWays) {
    List<std::string> found;
    Compare(expected, &actual, "", bothWays, found);
    return found;
}

void WritePreparedSave(const std::string& file) {
    const Json written = Json::Parse(Files::Read(file).value());
    if (written.At("SaveVersion").AsInteger() != ProgressStorageService::CURRENT_SAVE_VERSION)
        throw FormatError(file + " was written for another version of the save");
    const auto record = FromJsonText<Shared<PlayerProgressData>>(written.ToString());
    // One way only: a key that the record ignores is missing from its text and is reported, while
    // keys that the record adds do not count.
    const List<std::string> unread = Differences(written, Json::Parse(ToJsonText(record)), false);
    if (!unread.IsEmpty())
        throw FormatError(file + " has keys that the save no longer reads: " + Join(unread, ", "));
    ProgressStorageService::File().Save(record);
    Utils::FinishPendingWrites();
}

} // namespace Testing
