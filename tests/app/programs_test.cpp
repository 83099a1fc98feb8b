// The built programs, started as a user starts them.
#include "engine/base/text.h"
#include "host/storage/disk.h"
#include "host/storage/temporary_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>

#include <sys/wait.h>

namespace Testing {

using namespace Engine;

// Each test gets a fresh fixture, so the files that one test adds are unknown to the others;
// several starts within a test share the folder and what the earlier ones left there.
class ProgramsTest : public testing::Test {
protected:
    struct Outcome {
        int ExitCode;
        std::string Output;
        std::string Errors;
    };

    // In the folder, with no display, and with a temporary folder of its own, so that what other
    // runs left behind (and the line a start logs when it clears it) is never this run's.
    Outcome Start(const std::string& command, const std::string& input = {}) {
        // The programs are looked for next to the running test binary, so they have to be built
        // into the same folder.
        const std::string programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        // Written even when empty: the program then meets the end of its input at once instead of
        // waiting on a terminal.
        Folder.Add("in", input);
        // The first word of the command is joined to the programs' folder, and the rest are its
        // arguments. A start that hangs is ended after 120 seconds, and timeout then exits with
        // 124.
        const int status =
            std::system(Format("cd '{0}' && unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER "
                               "HARTHOLD_PACK_KEEP_GOING && mkdir -p tmp && TMPDIR=\"$PWD/tmp\" "
                               "XDG_RUNTIME_DIR=\"$PWD\" XDG_DATA_HOME=\"$PWD/xdg\" "
                               "timeout 120 '{1}'/{2} <in >out 2>err",
                               Folder.Path(), programs, command)
                            .c_str());
        const auto read = [&](const char* name) {
            return *Host::Disk().Read(Folder.Path() + name);
        };
        // std::system gives a wait status, in which an exit code of 1 stands as 256; the macro
        // takes the code out.
        return {WEXITSTATUS(status), read("/out"), read("/err")};
    }

    Host::TemporaryFolder Folder;
};

TEST_F(ProgramsTest, HelpAndVersionNeedNoDisplay) {
    EXPECT_EQ(Start("harthold --version").Output, "harthold 2.0.0\n");
    const Outcome help = Start("harthold --help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Output, testing::HasSubstr("--data-dir DIR"));
}

TEST_F(ProgramsTest, WhatIsWrongGetsOneLineAndANonZeroExit) {
    Folder.Add("typo.json", R"({"ContentHots": "x"})");
    Folder.Add("type.json", R"({"TimeServer": 123})");
    Folder.Add("broken.json", "{\n\"TimeServer\"");
    Folder.Add("port.json", R"({"TimeServer": "time.example.com:99999"})");
    // 2 << 20 is 2,097,152, so the value alone is 2 MiB long.
    Folder.Add("long.json", "{\"TimeServer\": \"" + std::string(2 << 20, 'x') + "\"}");
    // The value is a string that holds JSON of its own, and it is this inner text that breaks off.
    Folder.Add("promo.json", R"({"CrossPromoData": "{\"IsActive\": tru"})");
    Folder.Add("assets/resources/Bad.json", R"({"Class": "Teapot"})");
    // Each command stands with a text that its error line has to contain.
    const std::pair<const char*, const char*> cases[] = {
        {"harthold --colour", "--colour"},
        {"harthold --size 540", "WxH"},
        {"harthold --size 0x0", "WxH"},
        {"harthold --config none.json", "none.json"},
        {"harthold --config typo.json", "ContentHots"},
        {"harthold --config type.json", "TimeServer"},
        {"harthold --config broken.json", "broken.json"},
        {"harthold --config port.json", "TimeServer"},
        {"harthold-drive --config promo.json -", "CrossPromoData"},
        {"harthold --data-dir assets", "not the game's"},
        {"harthold", "no display"},
        {"harthold-drive", "SCRIPT"},
        {"harthold-drive none.txt", "none.txt"},
        {"harthold-drive --seed many -", "--seed"},
        {"harthold-drive --now tomorrow -", "--now"},
        {"harthold-drive --now 9999-12-31T23:59:59Z -", "--now"},
        {"harthold-drive --now 1969-12-31T23:59:59Z -", "--now"},
        {"harthold --config /dev/zero", "/dev/zero"},
        {"harthold --config .", "no file"},
        {"harthold --config long.json", "longer than"},
        {"harthold-drive --consent maybe -", "--consent"},
    };
    for (const auto& [command, named] : cases) {
        const Outcome outcome = Start(command);
        EXPECT_NE(outcome.ExitCode, 0) << command;
        // One matcher means exactly one line on the error output; Trim takes off the final
        // newline, which could otherwise count as an empty second line.
        EXPECT_THAT(Split(Trim(outcome.Errors), '\n').Std(),
                    testing::ElementsAre(testing::HasSubstr(named)));
    }

    // The packer is held to the exit code 1, and its errors may take more than one line.
    const Outcome packed = Start("harthold-pack assets package");
    EXPECT_EQ(packed.ExitCode, 1);
    EXPECT_THAT(packed.Errors, testing::HasSubstr("resources/Bad.json"));
}

TEST_F(ProgramsTest, ADriveFailsOnAFailedCommandAndOnALoggedError) {
    // The wait succeeds, so the failure has to name the second line, counted from 1.
    const Outcome failed = Start("harthold-drive --data-dir data -", "wait 5\ntap Nothing\n");
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_THAT(failed.Errors, testing::HasSubstr("harthold-drive: line 2: tap Nothing"));

    // The save and its copy, so that no sound one is left.
    Folder.Add("data/progress.bin", "not a save");
    Folder.Add("data/progress.bin.copy", "not a save");
    // The one command succeeds here; the exit code comes from the logged error.
    const Outcome logged = Start("harthold-drive --data-dir data -", "wait 1\n");
    EXPECT_EQ(logged.ExitCode, 1);
    EXPECT_THAT(logged.Errors, testing::HasSubstr("an error was logged"));
}

TEST_F(ProgramsTest, ADriveRepeatsExactly) {
    const char* command = "harthold-drive --seed 7 --now 2025-06-01T09:00:00+02:00 -";
    const char* script = "wait 30\ntree\nsave\n";
    const Outcome first = Start(command, script);
    // Two starts that failed alike would also print the same, so the first has to succeed.
    ASSERT_EQ(first.ExitCode, 0) << first.Errors;
    // 09:00 at two hours ahead of UTC is 07:00 UTC, which is 1748761200 in Unix seconds, so the
    // output shows the time that was passed in.
    EXPECT_THAT(first.Output, testing::HasSubstr("1748761200"));

    // These are unique to an installation and to a progress begun, whatever the seed.
    const std::regex ids(R"re("(UserID|DeviceID|ClaimsMark)":"[^"]*")re");
    EXPECT_EQ(std::regex_replace(Start(command, script).Output, ids, ""),
              std::regex_replace(first.Output, ids, ""));
}

} // namespace Testing
