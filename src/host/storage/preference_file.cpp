#include "host/storage/preference_file.h"

#include "engine/base/log.h"
#include "engine/platform/files.h"

#include <unordered_set>

namespace Host {

namespace {

constexpr std::string_view ApartExtension = ".value";

// A value kept apart is a text, as every value that unlocks other files is. A summed file that
// holds anything else (a number, a truth, an array, an object, nothing) is none that this game
// wrote, and its other copy is read instead: taken, it would read as a missing text, and the saves'
// key with it.
bool IsSoundApart(const std::string& bytes) {
    const std::optional<std::string> text = Files::WithoutCheckSum(bytes);
    return text && Json::Parse(*text).IsString();
}

// Something that cannot be listed in a folder's place (a file, a pipe, a link to a device or to
// nothing) is set aside, as a damaged file is: else no value could ever be kept there again.
List<std::string> NamesInOrSetAside(const std::string& folder) {
    IFileSystem& disk = Outside<IFileSystem>();
    try {
        const auto aside = Files::SetAsideUnlessFolder(disk, folder, true);
        if (!aside) return disk.NamesIn(folder);
        Log::Error(Format("The folder of the values kept apart cannot be read ({0}); what stood in "
                          "its place is kept as {1}",
                          aside->Why, aside->KeptAs));
    } catch (const FileError& failure) {
        Log::Error(
            Format("The folder of the values kept apart cannot be read ({0})", failure.what()));
    }
    return {};
}

} // namespace

PreferenceFile::PreferenceFile(std::string path, std::string apartFolder,
                               std::string apartCopyFolder)
    : _path(std::move(path)), _apartFolder(std::move(apartFolder)),
      _apartCopyFolder(std::move(apartCopyFolder)) {
    try {
        if (const std::optional<std::string> text = Files::Read(_path, Files::MostKeptFileBytes))
            ReadValues(Json::Parse(*text).GetMembers());
    } catch (const std::exception& failure) {
        Log::Warning(Format("The preferences cannot be read ({0})", failure.what()));
        Guarded([&] { Log::Warning("The preferences are kept as " + Files::SetAside(_path)); });
    }
    ReadApart();
}

// A key named twice is none that this game wrote. Each read takes its first value, so that one is
// kept, and the file is written again without the others: saved as it was, the first's place would
// take a later value, and the next start would read one that this run never did (another login,
// say, than the one it played with).
void PreferenceFile::ReadValues(const Json::Members& members) {
    std::unordered_set<std::string_view> keys;
    Json::Members firsts;
    for (const Json::Member& member : members) {
        if (keys.insert(member.Key).second) firsts.Add(member);
    }
    _isChanged = firsts.Count() < members.Count();
    if (_isChanged)
        Log::Warning(Format("The preferences name keys again ({0} repeats); the first value of "
                            "each is kept",
                            members.Count() - firsts.Count()));
    _values = Json::MakeObject(std::move(firsts));
}

// Every value found apart is kept apart, whether or not anybody asks for it in this run.
void PreferenceFile::ReadApart() {
    List<std::string> keys;
    for (const std::string& folder : {_apartFolder, _apartCopyFolder}) {
        for (const std::string& name : NamesInOrSetAside(folder)) {
            const std::size_t end = name.find(ApartExtension);
            if (end == std::string::npos || end == 0) continue;
            const std::string key = name.substr(0, end);
            if (!keys.Contains(key)) keys.Add(key);
        }
    }
    for (const std::string& key : keys) {
        _apart.Add(key);
        Files::TwoCopies file = ApartFile(key);
        std::optional<std::string> bytes = file.Read(IsSoundApart);
        bool isFormerCopyTaken = false;
        if (!bytes) {
            Guarded([&] {
                bytes = Files::Read(FormerCopyPath(key), Files::MostKeptFileBytes);
                if (bytes && !IsSoundApart(*bytes)) bytes.reset();
            });
            isFormerCopyTaken = bytes.has_value();
        }
        if (bytes) {
            _values.Set(key, Json::Parse(*Files::WithoutCheckSum(*bytes)));
            // Both copies sound and unlike: the first is read, and the second kept for the game
            // to ask, which alone can tell which one opens what the value locks.
            if (!isFormerCopyTaken)
                Guarded([&] {
                    const std::optional<std::string> second =
                        Files::Read(file.CopyPath(), Files::MostKeptFileBytes);
                    if (second && *second != *bytes && IsSoundApart(*second))
                        _otherCopies.Set(key,
                                         Json::Parse(*Files::WithoutCheckSum(*second)).AsString());
                });
            // Both copies where they now lie before the former one goes.
            if (isFormerCopyTaken || Files::Exists(FormerCopyPath(key))) _apartChanged.Add(key);
        } else if (!file.KeptAs().IsEmpty()) {
            Log::Error(Format("The preference {0} is lost: both its copies are damaged", key));
        }
    }
    for (const std::string& key : List<std::string>(_apartChanged.Items())) SaveApart(key);
}

int PreferenceFile::GetInt(const std::string& key, int fallback) const {
    const Json* value = _values.Find(key);
    return value && value->IsInteger() ? static_cast<int>(value->AsInteger()) : fallback;
}

float PreferenceFile::GetFloat(const std::string& key, float fallback) const {
    const Json* value = _values.Find(key);
    const bool isFraction = value && value->IsNumber() && !value->IsInteger();
    return isFraction ? static_cast<float>(value->AsNumber()) : fallback;
}

std::string PreferenceFile::GetString(const std::string& key, std::string fallback) const {
    const Json* value = _values.Find(key);
    return value && value->IsString() ? value->AsString() : fallback;
}

void PreferenceFile::DeleteKey(const std::string& key) {
    _otherCopies.Remove(key);
    if (_values.Remove(key)) MarkChanged(key);
}

std::optional<std::string> PreferenceFile::OtherCopyOf(const std::string& key) const {
    const std::string* other = _otherCopies.Find(key);
    return other ? std::optional(*other) : std::nullopt;
}

void PreferenceFile::DeleteAll() {
    for (const auto& member : _values.GetMembers()) {
        if (_apart.Contains(member.Key)) _apartChanged.Add(member.Key);
    }
    _values = Json::MakeObject();
    _otherCopies = {};
    _isChanged = true;
}

void PreferenceFile::KeepApart(const std::string& key) {
    if (key.empty() || key.starts_with('.') || Contains(key, "/") || Contains(key, ApartExtension))
        throw ArgumentError("key");
    if (_apart.Contains(key)) return;
    _apart.Add(key);
    if (!_values.Find(key)) return;
    // Written apart first: the settings lose it only once it is safe there.
    _apartChanged.Add(key);
    _isChanged = true;
    SaveApart(key);
}

bool PreferenceFile::Save() {
    bool isSaved = true;
    for (const std::string& key : List<std::string>(_apartChanged.Items()))
        isSaved &= SaveApart(key);
    if (_isChanged && isSaved) {
        Json settings = Json::MakeObject();
        for (const auto& member : _values.GetMembers()) {
            if (!_apart.Contains(member.Key)) settings.Set(member.Key, member.Value);
        }
        _isChanged = !Guarded([&] { Files::Write(_path, settings.ToString()); });
    }
    return isSaved && !_isChanged;
}

bool PreferenceFile::SaveApart(const std::string& key) {
    const Files::TwoCopies file = ApartFile(key);
    const Json* value = _values.Find(key);
    const bool isSaved = Guarded([&] {
        if (value)
            file.Write(Files::WithCheckSum(value->ToString()));
        else
            file.Delete();
        Files::Delete(FormerCopyPath(key));
    });
    if (isSaved) _apartChanged.Remove(key);
    return isSaved;
}

void PreferenceFile::Store(const std::string& key, Json value) {
    // Kept otherwise, it would be read as damaged at the next start.
    if (_apart.Contains(key) && !value.IsString()) throw ArgumentError(key + " is kept apart");
    const bool isCopyUnlike = _otherCopies.Remove(key);
    const Json* stored = _values.Find(key);
    if (stored && stored->ToString() == value.ToString()) {
        // Set to what the first copy holds: the unlike second copy takes it too.
        if (isCopyUnlike) MarkChanged(key);
        return;
    }
    _values.Set(key, std::move(value));
    MarkChanged(key);
}

void PreferenceFile::MarkChanged(const std::string& key) {
    if (_apart.Contains(key))
        _apartChanged.Add(key);
    else
        _isChanged = true;
}

Files::TwoCopies PreferenceFile::ApartFile(const std::string& key) const {
    const std::string name = key + std::string(ApartExtension);
    return Files::TwoCopies(Files::Combine(_apartFolder, name),
                            Files::Combine(_apartCopyFolder, name));
}

std::string PreferenceFile::FormerCopyPath(const std::string& key) const {
    return Files::TwoCopies(Files::Combine(_apartFolder, key + std::string(ApartExtension)))
        .CopyPath();
}

} // namespace Host
