// The changes of files that a stretch of play makes, noted as they reach the disk, so that a test
// can put a data folder back as a kill would have left it after any one of them.
#pragma once

#include "host/storage/disk.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Testing {

// Provided as the file system, it notes every write, rename and removal in the order they come.
class NotingDisk : public Host::Disk {
public:
    struct Step {
        std::string Path;
        // The bytes written; for a rename, what is now at `Path` came from `From`; neither for a
        // file that went.
        std::optional<std::string> Bytes;
        std::optional<std::string> From;
        // A folder renamed, with what it holds.
        bool IsFolder = false;
    };

    void Write(const std::string& path, std::string_view bytes) override;
    void Rename(const std::string& from, const std::string& to) override;
    void Remove(const std::string& path) override;
    std::vector<Step> Steps();

private:
    void Note(Step step);

    std::mutex _mutex;
    std::vector<Step> _steps;
};

// Notes each change of a file, and just before it whatever else a kill would leave as it stood then
// (a backend's accounts), as `now` gives it: a game killed after a change left the rest as it stood
// when the next change began, the answers that came meanwhile included.
template <class State> class NotingDiskAnd : public NotingDisk {
public:
    explicit NotingDiskAnd(std::function<State()> now) : _now(std::move(now)) {}

    void Write(const std::string& path, std::string_view bytes) override {
        const std::lock_guard lock(_order);
        _before.push_back(_now());
        NotingDisk::Write(path, bytes);
    }
    void Rename(const std::string& from, const std::string& to) override {
        const std::lock_guard lock(_order);
        _before.push_back(_now());
        NotingDisk::Rename(from, to);
    }
    void Remove(const std::string& path) override {
        const std::lock_guard lock(_order);
        _before.push_back(_now());
        NotingDisk::Remove(path);
    }
    // The rest as a kill after the first `count` steps leaves it.
    State After(size_t count) {
        const std::lock_guard lock(_order);
        return count < _before.size() ? _before[count] : _now();
    }

private:
    std::function<State()> _now;
    std::recursive_mutex _order;
    std::vector<State> _before;
};

// A disk with little room left, as a phone's that is nearly full: a file longer than `Room` bytes
// is refused as a full disk refuses it, and a shorter one is written, and noted.
class NearlyFullDisk : public NotingDisk {
public:
    explicit NearlyFullDisk(std::size_t room) : Room(room) {}

    void Write(const std::string& path, std::string_view bytes) override;
    // The writes refused so far, in order: the path, and how many bytes it needed.
    std::vector<std::pair<std::string, std::size_t>> Refused();
    // The first write refused whose path holds `part`, as "PATH: N bytes where the room is R";
    // empty where none was. A test that leaves room for a file asks it of that file, so that the
    // room follows what the writes really needed rather than a guess of how long the file grows.
    std::string RefusedOf(const std::string& part);

    const std::size_t Room;

private:
    std::mutex _refusedMutex;
    std::vector<std::pair<std::string, std::size_t>> _refused;
};

// A disk that fills up: after `writes` files written it refuses every other, as a full disk
// refuses it. Files whose paths hold `spared` stand for another party's and are always written.
class FillingDisk : public NotingDisk {
public:
    FillingDisk(std::size_t writes, std::string spared)
        : _left(writes), _spared(std::move(spared)) {}

    void Write(const std::string& path, std::string_view bytes) override;
    // Whether a write was refused.
    bool IsFull();

private:
    std::mutex _countMutex;
    std::size_t _left;
    bool _isFull = false;
    const std::string _spared;
};

// A disk that refuses one write, the `refused`th (from 0), as a disk refuses it that is full for a
// moment, until another program frees some room; every other write is made and noted.
class RefusingOnceDisk : public NotingDisk {
public:
    explicit RefusingOnceDisk(std::size_t refused) : _left(refused) {}

    void Write(const std::string& path, std::string_view bytes) override;
    // The path of the write refused, empty while none was.
    std::string Refused();

private:
    std::mutex _countMutex;
    std::optional<std::size_t> _left;
    std::string _refused;
};

// A disk on which one step of putting a file in place fails, for every file whose path holds
// `part`: its temporary file cannot be written (a full disk, a quota), made to last (a sync that
// fails), or renamed into place (a file made read-only, a folder that cannot be renamed into).
// Every other step is made and noted.
class FailingStepDisk : public NotingDisk {
public:
    enum class Failing { Write, Sync, Rename };

    FailingStepDisk(Failing step, std::string part) : _step(step), _part(std::move(part)) {}

    void Write(const std::string& path, std::string_view bytes) override;
    void Sync(const std::string& path) override;
    void Rename(const std::string& from, const std::string& to) override;
    // How many steps failed so far.
    int Failed();
    // "its write refused", and so on.
    static const char* Describe(Failing step);
    // Each step in turn: the write for 0, the sync for 1, the rename for 2, the write for 3, ...
    static Failing InTurn(int number);

private:
    // Throws as the disk refuses the step, when it is the failing one and of such a file.
    void FailIfRefused(Failing step, const std::string& path);

    const Failing _step;
    const std::string _part;
    std::mutex _countMutex;
    int _failed = 0;
};

// A disk that is slow to make a file last, as a busy one is: the game goes on while its writes
// wait behind one another.
class SlowDisk : public NotingDisk {
public:
    void Sync(const std::string& path) override;
};

// The names of the files that the steps put in place, each once, in the order of their first
// rename.
Engine::List<std::string> NamesPutInPlace(const std::vector<NotingDisk::Step>& steps);

// Whether a kill after the first `count` steps falls between a file kept twice, at a path that ends
// in `name`, and its copy: the last of them put the file in place, and its copy still stands as the
// write before left it.
bool IsBetweenAFileAndItsCopy(const std::vector<NotingDisk::Step>& steps, size_t count,
                              const std::string& name);

// The regular files of a folder as they are now, to be put back with some of the steps after. The
// store's own folder of the process that runs (outside the data folder) goes with it: a kill leaves
// the store's record as it stood at that moment too.
class FolderAtStep {
public:
    explicit FolderAtStep(const std::string& folder);
    // The folder as it was, then changed by the first `count` steps; whatever else is in it goes.
    void PutBack(const std::vector<NotingDisk::Step>& steps, size_t count) const;

private:
    std::vector<std::string> _folders;
    std::map<std::string, std::string> _before;
};

} // namespace Testing
