// A new, empty folder that is deleted with this object.
#pragma once

#include <string>

namespace Host {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;

    const std::string& Path() const { return _path; }
    // Writes a file, creating the folders on the way, and returns its path.
    std::string Add(const std::string& name, const std::string& content) const;

private:
    std::string _path;
};

} // namespace Host
