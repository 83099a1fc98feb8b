// What the game's and the host's lists of kept files name, for the tests that damage each kept file
// and for those that note every file a stretch of play writes: a file written that no list names
// would be damaged by nobody.
#pragma once

#include "engine/platform/files.h"
#include "support/file_steps.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

// Whether the name, a path in the data folder (a folder's ends in "/"), is the pattern's.
bool MatchesKept(std::string_view pattern, std::string_view name);
// The entry of the lists that names the file or folder, and whether the file is its second copy.
std::optional<std::pair<Engine::KeptFile, bool>> ListedKeptFile(const std::string& name);
// The files in `dataFolder` that the steps wrote or renamed into place and that no list names, each
// once, by their path in it. A file still being written is the one it becomes; one set aside is
// never read again.
std::vector<std::string> UnlistedWrites(const std::vector<NotingDisk::Step>& steps,
                                        const std::string& dataFolder);
// Fails the test for each of them.
void ExpectEveryWriteListed(const std::vector<NotingDisk::Step>& steps,
                            const std::string& dataFolder);

} // namespace Testing
