// The saves that cloud copies replaced. Each is kept whole, every file of the progress as it stood
// (the progress, the statistics, the gems ledger, the merge board and whatever else the game keeps
// beside them), in a folder of its own below `FolderName` in the data folder, named by its number
// and the time it was replaced. A later replacement never writes over an earlier one: the newest
// few are kept, and so is the one that holds the most progress, however old, while it holds more
// than the save that is played now.
#pragma once

#include "core/prelude.h"

namespace Source {
struct PlayerProgressData;
}

namespace BackendApi {

class ReplacedSaves {
public:
    static constexpr const char* FolderName = "ReplacedSaves";
    // How many are kept besides the one with the most progress.
    static constexpr int MostKept = 5;

    // Makes the folder for the next save to keep and returns its path; throws `FileError` when it
    // cannot be made, and then no save may be replaced. It is hidden, and not among `Folders`,
    // until `Keep` has filled it, so that a game ended meanwhile leaves no part of a save among
    // the kept ones; such a leftover goes at the next call.
    static std::string MakeFolder();
    // Keeps the data folder's files as they are on disk in `folder`, with `replaced` in place of
    // the progress file, gives the folder its name among the kept ones, and then drops the oldest
    // past the limit. `replacement` is the progress that takes its place. Returns the folder's
    // path. On the main thread, once every other save is written.
    static std::string Keep(const std::string& folder,
                            const Shared<Source::PlayerProgressData>& replaced,
                            const Source::PlayerProgressData& replacement);
    // Both at once; returns the new folder's path.
    static std::string Keep(const Shared<Source::PlayerProgressData>& replaced,
                            const Source::PlayerProgressData& replacement);
    // The kept folders' paths, oldest first.
    static List<std::string> Folders();
    // Prestige before stars: which of two saves has come further.
    static bool HasMoreProgress(const Source::PlayerProgressData& progress,
                                const Source::PlayerProgressData& than);
};

} // namespace BackendApi
