/*
 * Holds the files that a test wrote against the patterns of the game's and the data folder's kept
 * files. ExpectEveryWriteListed reports what UnlistedWrites collects; that turns disk paths into
 * names relative to the data folder and looks each up through ListedKeptFile, which matches them
 * with MatchesKept.
 */
#include "support/kept_lists.h"

#include "app/kept_files.h"
#include "engine/base/text.h"
#include "host/storage/data_folder.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace Testing {

bool MatchesKept(std::string_view pattern, std::string_view name) {
    // A folder's pattern names folders alone, and a file's files.
    if (pattern.ends_with('/') != name.ends_with('/')) return false;
    while (true) {
        const std::size_t patternEnd = std::min(pattern.find('/'), pattern.size());
        const std::size_t nameEnd = std::min(name.find('/'), name.size());
        const std::string_view part = pattern.substr(0, patternEnd);
        const std::string_view named = name.substr(0, nameEnd);
        const std::size_t star = part.find('*');
        // A star stays within one part of the path, and only the first in a part is special. The
        // length check keeps the text before and after it from overlapping: ab*ba takes abba,
        // where the star stands for nothing, but not aba.
        const bool isMatch = star == std::string_view::npos
                                 ? part == named
                                 : !named.empty() && named.size() + 1 >= part.size() &&
                                       named.starts_with(part.substr(0, star)) &&
                                       named.ends_with(part.substr(star + 1));
        if (!isMatch) return false;
        // Both must run out at the same part, so a pattern for a folder's files does not match
        // deeper ones.
        if (patternEnd == pattern.size() || nameEnd == name.size())
            return patternEnd == pattern.size() && nameEnd == name.size();
        pattern.remove_prefix(patternEnd + 1);
        name.remove_prefix(nameEnd + 1);
    }
}

std::optional<std::pair<Engine::KeptFile, bool>> ListedKeptFile(const std::string& name) {
    Engine::List<Engine::KeptFile> lists = Source::KeptFiles();
    lists.AddRange(Host::DataFolder::KeptFiles());
    constexpr std::string_view copy = ".copy";
    for (const Engine::KeptFile& file : lists) {
        // The copy is tried before the plain name, so that a pattern wide enough to match the
        // .copy name itself still reports it as a copy.
        if (file.HasCopy && name.ends_with(copy) &&
            MatchesKept(file.Pattern, std::string_view(name).substr(0, name.size() - copy.size())))
            return std::pair(file, true);
        if (MatchesKept(file.Pattern, name)) return std::pair(file, false);
    }
    return std::nullopt;
}

std::vector<std::string> UnlistedWrites(const std::vector<NotingDisk::Step>& steps,
                                        const std::string& dataFolder) {
    constexpr std::string_view writing = ".writing";
    // The closing slash keeps a neighbour such as data2 from passing as inside data.
    const std::string inside = dataFolder.ends_with('/') ? dataFolder : dataFolder + "/";
    std::vector<std::string> unlisted;
    for (const NotingDisk::Step& step : steps) {
        if (!step.Bytes && !step.From) continue;
        // What is set aside is never read again.
        if (!step.Path.starts_with(inside) || Engine::Contains(step.Path, ".unreadable")) continue;
        std::string name = step.Path.substr(inside.size());
        // A temporary file is judged by the name it will be renamed to, so both steps give one
        // entry.
        if (name.ends_with(writing)) name.resize(name.size() - writing.size());
        if (step.IsFolder) name += "/";
        if (!ListedKeptFile(name) && std::ranges::find(unlisted, name) == unlisted.end())
            unlisted.push_back(name);
    }
    return unlisted;
}

// ADD_FAILURE does not end the test, so one run reports all the unlisted names.
void ExpectEveryWriteListed(const std::vector<NotingDisk::Step>& steps,
                            const std::string& dataFolder) {
    for (const std::string& name : UnlistedWrites(steps, dataFolder))
        ADD_FAILURE() << name
                      << " is written, but no list of the kept files names it: no test "
                         "damages it";
}

} // namespace Testing
