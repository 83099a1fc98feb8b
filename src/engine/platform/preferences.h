// Small values kept by key between runs. Both stores belong to the main thread, and survive the
// emptying of the data folder.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// A value of another type reads as missing. The host saves changes soon after they are made, on
// pause and at quit.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;
    virtual std::string GetString(const std::string& key, std::string fallback = {}) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // For a value that unlocks other files: from now on it is kept out of the settings' file, in a
    // file of its own written in two copies, so that settings that are damaged or pruned never
    // take it along. One that the settings held until now is moved at once. Such a value is a
    // text: setting it as a number throws an ArgumentError.
    virtual void KeepApart(const std::string& key) = 0;
    // For a value kept apart whose two copies were both sound at the start and differed, as where
    // one was put back from another install: the second copy's value, the first being the one
    // read. Empty otherwise, and once the value is set again.
    virtual std::optional<std::string> OtherCopyOf(const std::string& key) const = 0;
    // Writes the changes now. A failure is logged and gives false, and the next save tries again.
    virtual bool Save() = 0;
};

// For secrets: stored encrypted, and written at once. A failed write throws a FileError.
class IProtectedStorage {
public:
    virtual ~IProtectedStorage() = default;

    virtual std::optional<std::string> Read(const std::string& key) const = 0;
    virtual void Write(const std::string& key, const std::string& secret) = 0;
    // All of them in one write: after a failure or a crash either all or none are stored.
    virtual void WriteTogether(const std::vector<std::pair<std::string, std::string>>& secrets) = 0;
    virtual void Delete(const std::string& key) = 0;
    // Where the stored secrets were set aside at the start of this process because they could not
    // be read; empty when they were read, or there were none.
    virtual std::optional<std::string> KeptUnreadable() const = 0;
    // Whether the stored secrets were gone at the start of this process though some had been kept:
    // removed, as by a cleaner or a backup put back without them.
    virtual bool IsLost() const = 0;
    // Sets the stored secrets aside as unreadable ones are, once the game has found them another
    // install's: none is read from then on, and `KeptUnreadable` tells where they went.
    virtual void SetAside() = 0;
};

} // namespace Engine
