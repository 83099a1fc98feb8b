// A new, empty folder that is deleted with this object, and held by it for as long as it lives: a
// run that is killed leaves its folder behind, unheld, and the first folder that a later run makes
// removes such leftovers.
#pragma once

#include "host/descriptor.h"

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

    // Removes the folders in `parent` that are named as these are, belong to this user and are
    // held by no living run, once a minute has passed since they last changed (a folder just made
    // is held a moment later). Gives how many went.
    static int RemoveLeftOvers(const std::string& parent);

private:
    std::string _path;
    Descriptor _hold;
};

} // namespace Host
