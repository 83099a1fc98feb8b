/*
 * Builds the file operations from the single steps of the host's `IFileSystem`. A write fills a
 * temporary file and then moves it into place, and a file that cannot be used is renamed rather
 * than deleted. `TwoCopies` joins both: its `Read` sets damaged copies aside and writes both again
 * from a sound one. The checksum functions can serve as its test of soundness.
 */
#include "engine/platform/files.h"

#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/base/text.h"

#include <ranges>

namespace Engine::Files {

namespace {

constexpr std::string_view TemporarySuffix = ".writing";
constexpr std::string_view SetAsideSuffix = ".unreadable";
constexpr std::string_view CopySuffix = ".copy";
constexpr std::string_view CheckSumMark = "\nsum ";

IFileSystem& Disk() { return Outside<IFileSystem>(); }

void RemoveIfPossible(const std::string& path) {
    try {
        Disk().Remove(path);
    } catch (const FileError&) {
        // The failure that led here is the one to report, and the next write truncates the file.
    }
}

} // namespace

std::string Combine(std::string_view folder, std::string_view name) {
    const bool needsSlash = !folder.empty() && !folder.ends_with('/');
    return std::string(folder).append(needsSlash ? "/" : "").append(name);
}

std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    // "a/b" gives "a". For "/a" the slash is at 0, and the maximum with 1 keeps it, so the folder
    // is "/" and not empty.
    return std::string(path.substr(0, std::max<std::size_t>(slash, 1)));
}

bool StaysInside(std::string_view relativePath) {
    // Whole steps are compared, so "a..b" passes and "a/../b" does not. A null character is
    // refused because a C path would end there.
    return !relativePath.starts_with('/') && relativePath.find('\0') == std::string_view::npos &&
           !Split(relativePath, '/').Contains("..");
}

bool Exists(const std::string& path) { return Disk().Exists(path); }

std::optional<std::string> Read(const std::string& path, std::size_t mostBytes) {
    return Disk().Read(path, mostBytes);
}

void Write(const std::string& path, std::string_view bytes) {
    const std::string temporaryPath = path + std::string(TemporarySuffix);
    CreateFolder(FolderOf(path));
    try {
        Disk().Write(temporaryPath, bytes);
        MoveIntoPlace(temporaryPath, path);
    } catch (const FileError&) {
        RemoveIfPossible(temporaryPath);
        throw;
    }
}

void MoveIntoPlace(const std::string& temporaryPath, const std::string& path) {
    // The content must reach the disk before the name does, or a crash could leave the new name on
    // an incomplete file. Syncing the folder then makes the rename itself last.
    Disk().Sync(temporaryPath);
    Disk().Rename(temporaryPath, path);
    Disk().Sync(FolderOf(path));
}

std::string SetAside(const std::string& path) { return SetAside(Disk(), path); }

std::string SetAside(IFileSystem& disk, const std::string& path) {
    const std::string stem = path + std::string(SetAsideSuffix);
    std::string freePath = stem;
    // Taken names are passed over, so that files set aside earlier are kept: "a.unreadable", then
    // "a.unreadable2", then "a.unreadable3".
    for (int number = 2; disk.HasEntry(freePath); ++number) freePath = stem + ToText(number);
    disk.Rename(path, freePath);
    return freePath;
}

std::optional<SetAsideThing> SetAsideUnlessFolder(IFileSystem& disk, const std::string& folder,
                                                  bool isLinkFollowed) {
    std::string why;
    // A followed link must lead to something; whether that is a folder shows when it is listed
    // below. A missing folder lists no names and so needs no setting aside.
    if (disk.IsLink(folder) && !(isLinkFollowed && disk.Exists(folder))) {
        why = "it is a link";
    } else {
        try {
            disk.NamesIn(folder);
            return std::nullopt;
        } catch (const FileError& failure) {
            why = failure.what();
        }
    }
    return SetAsideThing{.KeptAs = SetAside(disk, folder), .Why = why};
}

TwoCopies::TwoCopies(std::string path, std::size_t mostBytes,
                     std::function<std::string(const std::string&)> setAside)
    : _path(std::move(path)), _copyPath(_path + std::string(CopySuffix)), _mostBytes(mostBytes),
      _setAside(setAside ? std::move(setAside)
                         : [](const std::string& path) { return SetAside(path); }) {}

TwoCopies::TwoCopies(std::string path, std::string copyPath) : TwoCopies(std::move(path)) {
    _copyPath = std::move(copyPath);
}

std::string TwoCopies::CopyPath() const { return _copyPath; }

std::optional<std::string> TwoCopies::Read(const std::function<bool(const std::string&)>& isSound) {
    _keptAs.Clear();
    std::optional<std::string> sound;
    bool isEachSound = true;
    // Both copies are looked at even when the first is sound, so that a damaged or missing second
    // one is made again too.
    for (const std::string& path : {_path, CopyPath()}) {
        std::optional<std::string> bytes;
        bool isDamaged = false;
        try {
            bytes = Files::Read(path, _mostBytes);
            isDamaged = bytes && !isSound(*bytes);
        } catch (const std::exception& failure) {
            Log::Warning(Format("{0} cannot be read: {1}", path, failure.what()));
            // A failed read and an `isSound` that throws both count as damage.
            isDamaged = true;
        }
        if (isDamaged) {
            isEachSound = false;
            Guarded([&] {
                const std::string keptAs = _setAside(path);
                Log::Warning(Format("{0} is damaged; kept as {1}", path, keptAs));
                _keptAs.Add(keptAs);
            });
        } else if (!bytes) {
            // A missing copy leaves nothing to set aside, but still calls for a new write if the
            // other is sound.
            isEachSound = false;
        } else if (!sound) {
            sound = std::move(bytes);
        }
    }
    // Both copies again, from the sound one, before anything depends on the missing one.
    if (sound && !isEachSound) Guarded([&] { Write(*sound); });
    return sound;
}

void TwoCopies::Write(std::string_view bytes) const {
    Files::Write(_path, bytes);
    Files::Write(CopyPath(), bytes);
}

void TwoCopies::Delete() const {
    Files::Delete(_path);
    Files::Delete(CopyPath());
}

// FNV-1a: enough to tell damage, which is all that is asked of it.
std::string CheckSumOf(std::string_view bytes) {
    std::uint64_t sum = 0xcbf29ce484222325;
    for (const char byte : bytes) {
        // Without the cast, a signed char of 0x80 or more would fill the upper bits with ones.
        sum ^= static_cast<unsigned char>(byte);
        sum *= 0x100000001b3;
    }
    std::string digits(16, '0');
    // The lowest four bits give the last digit: a sum that ends in 0x2f puts 'f' last and '2'
    // before it.
    for (char& digit : std::views::reverse(digits)) {
        digit = "0123456789abcdef"[sum & 0xF];
        sum >>= 4;
    }
    return digits;
}

std::string WithCheckSum(std::string_view text) {
    return std::string(text).append(CheckSumMark).append(CheckSumOf(text)).append("\n");
}

std::optional<std::string> WithoutCheckSum(std::string_view checked) {
    // The last mark is the added one, so the text may hold the mark itself.
    const std::size_t mark = checked.rfind(CheckSumMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view text = checked.substr(0, mark);
    const std::string_view sum = checked.substr(mark + CheckSumMark.size());
    // The line break is compared too, so a cut end or added bytes are refused.
    if (sum != CheckSumOf(text) + "\n") return std::nullopt;
    return std::string(text);
}

void CreateFolder(const std::string& path) { Disk().CreateFolder(path); }

void Delete(const std::string& path) { Disk().Remove(path); }

void EmptyFolder(const std::string& folder) {
    // The names are listed before the first deletion; a failed one throws and leaves the later
    // names in place.
    for (const std::string& name : Disk().NamesIn(folder)) {
        if (!name.starts_with('.')) Delete(Combine(folder, name));
    }
}

} // namespace Engine::Files
