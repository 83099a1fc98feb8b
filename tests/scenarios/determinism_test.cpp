// The same seed, start time and script give the same progress, but for the ids that each
// installation draws for itself.
#include "engine/base/text.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "host/storage/temporary_folder.h"
#include "support/saved_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include <sys/wait.h>

namespace Testing {
namespace {

// Plays the script and its last line, "save", in a fresh data folder, and gives what was saved.
Json PlayThrough(const std::string& script, int seed) {
    const Host::TemporaryFolder folder;
    const std::string programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const int status =
        std::system(Format("'{0}'/harthold-drive --data-dir '{1}/data' --seed {2} "
                           "--now 2025-06-02T08:30:00+02:00 '{3}' >'{1}/out' 2>'{1}/err'",
                           programs, folder.Path(), seed, script)
                        .c_str());
    const auto read = [&](const char* name) {
        return Host::Disk().Read(folder.Path() + name).value_or("");
    };
    if (WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << read("/err");
        return {};
    }
    const List<std::string> lines = Split(Trim(read("/out")), '\n');
    return Masked(Json::Parse(lines.Last()), {"UserID", "DeviceID", "ClaimsMark"});
}

TEST(Determinism, TwoRunsOfAScriptSaveTheSameProgress) {
    const Host::TemporaryFolder folder;
    const std::string playingOn = Files::Combine(Files::FolderOf(__FILE__), "playing_on.txt");
    const std::string script =
        folder.Add("script", Host::Disk().Read(playingOn).value() + "\nsave\n");

    // Side by side, each in a process of its own.
    const auto play = [&](int seed) {
        return std::async(std::launch::async, [&, seed] { return PlayThrough(script, seed); });
    };
    auto first = play(11), again = play(11), other = play(12);
    const Json progress = first.get();
    ASSERT_FALSE(progress.IsNull());
    EXPECT_EQ(Join(Differences(progress, again.get()), ", "), "");
    // The seed does matter: another one brings other guests, who pay otherwise.
    EXPECT_NE(Join(Differences(progress, other.get()), ", "), "");
}

} // namespace
} // namespace Testing
