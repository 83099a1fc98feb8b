/*
 * Checks that file operations keep the player's data whole when a step fails, when something odd
 * stands at the path, or when a name points outside. Failures come from a disk that throws at one
 * chosen step and is put in the place of the process's file system; the odd things, such as pipes,
 * links and folders, are made on the real disk. The last test uses the same failing disk to see
 * that preferences survive a failed save.
 */
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "host/storage/disk.h"
#include "support/host_test.h"

#include <chrono>
#include <filesystem>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Testing {

namespace {

// Fails one step. A failed write leaves half of its bytes, as on a full disk.
class FailingDisk final : public Host::Disk {
public:
    // Steps count from 0, over all the operations below together.
    explicit FailingDisk(int failingStep) : _stepsLeft(failingStep) {}

    // Writes half first and the whole after the step, so a throw in between leaves the half
    // behind.
    void Write(const std::string& path, std::string_view bytes) override {
        Disk::Write(path, bytes.substr(0, bytes.size() / 2));
        TakeStep("write");
        Disk::Write(path, bytes);
    }
    // Nothing is synced here; the call just counts as a step that can fail.
    void Sync(const std::string&) override { TakeStep("sync"); }
    void Rename(const std::string& from, const std::string& to) override {
        TakeStep("rename");
        Disk::Rename(from, to);
    }
    void CreateFolder(const std::string& path) override {
        TakeStep("folder");
        Disk::CreateFolder(path);
    }

private:
    void TakeStep(const std::string& name) {
        // The count goes on below zero, so a single step fails and the clean-up and reads after it
        // work.
        if (_stepsLeft-- == 0) throw FileError(name);
    }

    int _stepsLeft;
};

// Puts a new disk in place, so the count starts afresh with each call.
void FailAtStep(int step) {
    Process::Current().Provide<IFileSystem>(std::make_shared<FailingDisk>(step));
}

} // namespace

using FilesTest = HostTest;

TEST_F(FilesTest, AWriteThatFailsAtAnyStepLeavesTheOldFileOrTheNew) {
    const std::string path = DataPath("saves/progress.bin");
    Files::Write(path, "old content");

    std::vector<std::string> outcomes;
    // Fails a later step in each round until a write gets through. A write takes five steps
    // (folder, write, sync, rename, sync), so steps 0 to 4 fail and the round with step 5 leaves
    // the loop.
    for (int step = 0;; ++step) {
        FailAtStep(step);
        try {
            Files::Write(path, "new content");
            break;
        } catch (const FileError& failure) {
            outcomes.push_back(Format("{0}: {1}", failure.what(), Files::Read(path)));
        }
        // One name in the folder means that the failed write left no temporary file beside the
        // real one.
        EXPECT_EQ(Outside<IFileSystem>().NamesIn(DataPath("saves")).Count(), 1) << step;
    }
    // The rename is the turning point: a failure up to and including it leaves the old content,
    // while the second sync comes after it and finds the new.
    EXPECT_THAT(outcomes, testing::ElementsAre("folder: old content", "write: old content",
                                               "sync: old content", "rename: old content",
                                               "sync: new content"));
}

TEST_F(FilesTest, SettingAsideNeverOverwrites) {
    const std::string path = DataPath("progress.bin");
    Files::Write(path, "first");
    const std::string first = Files::SetAside(path);
    Files::Write(path, "second");
    const std::string second = Files::SetAside(path);

    // The file was moved and not copied, so nothing is left at its path, and a missing file reads
    // as nullopt.
    EXPECT_EQ(Files::Read(path), std::nullopt);
    EXPECT_EQ(Files::Read(first), "first");
    EXPECT_EQ(Files::Read(second), "second");

    // A link holds its name, even one to nothing.
    const std::string link = second.substr(0, second.size() - 1) + "3";
    // The link's target does not exist, so a check that follows links would take the name for
    // free.
    std::filesystem::create_symlink(DataPath("nowhere"), link);
    Files::Write(path, "third");
    const std::string third = Files::SetAside(path);
    EXPECT_NE(third, link);
    // symlink_status looks at the link itself; following it would report a missing file.
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(Files::Read(third), "third");
}

TEST_F(FilesTest, AFileThatCannotBeReadIsNotTakenForMissing) {
    // A folder at the path makes the read fail. It must throw, since a nullopt would tell the
    // caller that there is nothing saved.
    Files::CreateFolder(DataPath("progress.bin"));
    EXPECT_THROW(Files::Read(DataPath("progress.bin")), FileError);
}

// A device, a pipe or a file longer than the read allows is refused at once, without being read.
TEST_F(FilesTest, AReadTakesOnlyARegularFileOfAtMostItsLimit) {
    const std::string path = DataPath("progress.bin");
    // Clears the path, lets the case put something there and returns the error's text, or "read"
    // if the read went through.
    const auto refusal = [&](const std::function<void()>& make) {
        Files::Delete(path);
        make();
        try {
            Files::Read(path, 1 << 20);
        } catch (const FileError& failure) {
            return std::string(failure.what());
        }
        return std::string("read");
    };
    EXPECT_THAT(refusal([&] { std::filesystem::create_symlink("/dev/zero", path); }),
                testing::HasSubstr("no file"));
    EXPECT_THAT(refusal([&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }),
                testing::HasSubstr("no file"));
    EXPECT_THAT(refusal([&] {
                    Files::Write(path, "");
                    // Growing the file sets its length without writing the bytes: 1048577, one
                    // more than the limit.
                    std::filesystem::resize_file(path, (1 << 20) + 1);
                }),
                testing::HasSubstr("longer than 1048576 bytes"));
    // Exactly the limit is still allowed.
    EXPECT_EQ(refusal([&] { Files::Write(path, std::string(1 << 20, 'x')); }), "read");
}

// What a kill or a hand left where a file is about to be written (a pipe, whose opening waits for a
// reader for ever; a link, which would be written through; a folder) is replaced, whether it
// stands in the place of a write's temporary file or of a file written directly.
TEST_F(FilesTest, AWriteReplacesWhateverStandsInItsPlace) {
    const std::string path = DataPath("progress.bin");
    const std::string elsewhere = DataPath("elsewhere.txt");
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;
    } cases[] = {
        {"a pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a link elsewhere",
         [&](const std::string& at) { std::filesystem::create_symlink(elsewhere, at); }},
        {"a folder",
         [](const std::string& at) {
             // With a file inside, the folder cannot be removed as an empty one could.
             Files::CreateFolder(at);
             Files::Write(at + "/inside", "x");
         }},
    };
    const struct {
        const char* Name;
        std::string Place;
        std::function<void()> Write;
    } writes[] = {
        {"the temporary file of a write", path + ".writing", [&] { Files::Write(path, "new"); }},
        {"a file written directly", path, [&] { Host::Disk().Write(path, "new"); }},
    };
    for (const auto& write : writes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(Format("{0} in the place of {1}", c.Name, write.Name));
            Files::Delete(path);
            Files::Delete(write.Place);
            // Written anew in each round, so that a write through the link would show as changed
            // text.
            Files::Write(elsewhere, "not the game's");
            c.Make(write.Place);
            // Runs on a thread of its own, because opening a pipe that has no reader would block
            // the test.
            auto written = std::async(std::launch::async, [&] {
                try {
                    write.Write();
                    return std::string("written");
                } catch (const FileError& failure) {
                    return std::string(failure.what());
                }
            });
            // A future from std::async waits in its destructor, so giving up here is not enough:
            // the blocked write has to be released first.
            if (written.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                ADD_FAILURE() << "the write waits";
                // A reader lets the waiting write go on.
                const int reader = open(write.Place.c_str(), O_RDONLY | O_NONBLOCK);
                // The reader stays open until the write is done, as writing to a pipe without one
                // raises SIGPIPE.
                written.wait();
                close(reader);
            }
            EXPECT_EQ(written.get(), "written");
            EXPECT_EQ(Files::Read(path), "new");
            EXPECT_EQ(Files::Read(elsewhere), "not the game's");
        }
    }
}

// Two dots within a name are harmless, while a/../../b goes down one folder and up two, ending
// above the start.
TEST_F(FilesTest, NamesFromOutsideMustStayInside) {
    EXPECT_TRUE(Files::StaysInside("Economy/a..b.stowpak"));
    for (const char* path : {"/etc/passwd", "..", "a/../../b"}) {
        EXPECT_FALSE(Files::StaysInside(path)) << path;
    }
}

TEST_F(FilesTest, APreferenceThatFailedToSaveIsSavedNextTime) {
    Outside<IPreferences>().SetInt("Vibration", 0);
    // Step 0 is the folder, so step 1 fails the write itself. Save logs the error and does not
    // throw.
    FailAtStep(1);
    Outside<IPreferences>().Save();
    EXPECT_EQ(Logged.TakeErrors("write"), 1);

    Quit();
    // The default of 1 differs from the stored 0, so a lost preference would show.
    EXPECT_EQ(Outside<IPreferences>().GetInt("Vibration", 1), 0);
}

} // namespace Testing
