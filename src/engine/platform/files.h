// Files on the device. There is one way of writing: temporary file, sync, rename, so a file is
// always the old one or the new one. Any thread may call these; a failure throws a FileError.
#pragma once

#include "engine/base/list.h"

#include <functional>

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The single steps, which the host provides and a test can make fail one by one.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    // Whether anything lies at the path itself: unlike `Exists`, a link counts, even one to
    // nothing.
    virtual bool HasEntry(const std::string& path) = 0;
    virtual bool IsLink(const std::string& path) = 0;
    // Empty when there is no such file. Takes only a regular file of at most `mostBytes`: anything
    // else (a folder, a device, a pipe, a longer file) throws a FileError, and is not read.
    virtual std::optional<std::string> Read(const std::string& path, std::size_t mostBytes) = 0;
    // Creates or truncates. The file is for its owner's eyes only.
    virtual void Write(const std::string& path, std::string_view bytes) = 0;
    // Of a file or a folder.
    virtual void Sync(const std::string& path) = 0;
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    // A file, or a folder with all it holds. What is missing is no failure.
    virtual void Remove(const std::string& path) = 0;
    // With the folders above it.
    virtual void CreateFolder(const std::string& path) = 0;
    // Ordered; none for a missing folder.
    virtual List<std::string> NamesIn(const std::string& folder) = 0;
};

// What a file that the game keeps for the player holds: what losing it would cost.
enum class Holding {
    Progress,
    Statistics,
    Purchases,
    Board,
    Gems,
    Login,
    Key,
    Settings,
    Content,
    Other
};

// One entry of a list of the files kept in the player's data folder.
struct KeptFile {
    // Relative to the data folder; a "*" stands for any name within one folder.
    std::string Pattern;
    Holding Holds = Holding::Other;
    // Kept in two copies (`Files::TwoCopies`), so that it comes back when one is damaged.
    bool HasCopy = false;
    // Written as one thing the player does begins and removed as it ends: only a kill in between
    // leaves it, so a save played to a rest never holds it.
    bool IsLeftOnlyByAKill = false;
};

namespace Files {

// "a" and "b" give "a/b".
std::string Combine(std::string_view folder, std::string_view name);
std::string FolderOf(std::string_view path);
// True for a name from outside that stays below the folder it is combined with: not absolute, and
// without a ".." step.
bool StaysInside(std::string_view relativePath);

// The most that a read takes, unless it asks for less.
inline constexpr std::size_t MostFileBytes = std::size_t{256} << 20;
// The most that one of the files the game keeps for the player may hold: a longer one is damaged.
inline constexpr std::size_t MostKeptFileBytes = std::size_t{16} << 20;

// A file or a folder.
bool Exists(const std::string& path);
// Empty when there is no such file. Anything but a regular file of at most `mostBytes` throws a
// FileError without being read, so a device or a pipe in the place of a file is never read for
// ever.
std::optional<std::string> Read(const std::string& path, std::size_t mostBytes = MostFileBytes);
// Creates the folder when it is missing.
void Write(const std::string& path, std::string_view bytes);
// The last two steps of `Write`, for a temporary file that was filled some other way.
void MoveIntoPlace(const std::string& temporaryPath, const std::string& path);
// Renames a file that cannot be read to a free name beside it, and returns that path. A name that
// a link holds, even one to nothing, is not free.
std::string SetAside(const std::string& path);
std::string SetAside(IFileSystem& disk, const std::string& path);

// What stood where a folder belongs, and was set aside.
struct SetAsideThing {
    std::string KeptAs;
    std::string Why;
};
// Sets aside what stands in the place of a folder and cannot be listed as one (a file, a pipe, a
// link to a device or to nothing), so that the folder can be made again; a link to a folder too,
// unless `isLinkFollowed`. Nothing when a folder is there, or nothing at all.
std::optional<SetAsideThing> SetAsideUnlessFolder(IFileSystem& disk, const std::string& folder,
                                                  bool isLinkFollowed);

// A small file that other files depend on, kept twice: each write replaces "<path>", then
// "<path>.copy", so that one damaged file, or an end between the two writes, loses nothing.
class TwoCopies {
public:
    // `setAside` moves a damaged copy out of the way and gives where it went; `Files::SetAside`
    // unless told otherwise.
    explicit TwoCopies(std::string path, std::size_t mostBytes = MostKeptFileBytes,
                       std::function<std::string(const std::string&)> setAside = {});
    // The second copy at `copyPath`, e.g. in another folder, so that one damaged folder loses
    // nothing either.
    TwoCopies(std::string path, std::string copyPath);

    const std::string& Path() const { return _path; }
    std::string CopyPath() const;
    // The first copy that `isSound` takes (it may throw to refuse one). A copy that cannot be read
    // or is refused is set aside, and made again from the sound one. Empty when there is no sound
    // copy; `KeptAs` then names where the damaged ones were put.
    std::optional<std::string> Read(const std::function<bool(const std::string&)>& isSound);
    // Throws a FileError when the first copy could not be written; the second is then untouched.
    void Write(std::string_view bytes) const;
    void Delete() const;
    // Where the damaged copies met by the last `Read` were set aside.
    const List<std::string>& KeptAs() const { return _keptAs; }

private:
    std::string _path;
    std::string _copyPath;
    std::size_t _mostBytes;
    std::function<std::string(const std::string&)> _setAside;
    List<std::string> _keptAs;
};

// Sixteen hex digits that differ for any two texts that differ in one byte, and nearly always
// otherwise: enough to tell damage, not to stand against a forger.
std::string CheckSumOf(std::string_view bytes);
// A text with a sum of its bytes added, and back: the second gives nothing for a text that is not
// whole, so that a damaged file is not taken for a sound one.
std::string WithCheckSum(std::string_view text);
std::optional<std::string> WithoutCheckSum(std::string_view checked);

void CreateFolder(const std::string& path);
// A file, or a folder with all it holds. What is missing is no failure.
void Delete(const std::string& path);
// Spares the names that start with a dot: the host keeps the preferences under one.
void EmptyFolder(const std::string& folder);

} // namespace Files

} // namespace Engine
