/*
 * Saves a small ledger through the storage helpers and checks what reaches the disk, what is
 * logged and what can be loaded again. Saves are queued, so a test must let them finish, by
 * FinishPendingWrites, by Quit or by a frame step, before it reads the file. Further tests cover
 * failed writes, broken files, deleting the player, and the comparison of versions and the median.
 */
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "support/file_steps.h"
#include "support/host_test.h"

namespace Testing {

class SaveFilesTest : public HostTest {
protected:
    struct Ledger {
        int Coins = 0;
        // Coins is stored under the key "C", which the tests look for in the raw text of the file.
        void Describe(Fields& fields) { fields("C", Coins); }
    };

    void Save(int coins, bool encoded = false) {
        // The name and the extension are passed apart and together give "ledger.bin".
        Utils::Save(DataPath("ledger"), Make<Ledger>(coins), ".bin", encoded);
    }
    bool Load(bool encoded = false) {
        return Utils::TryLoadData(DataPath("ledger"), Loaded, ".bin", encoded);
    }

    Shared<Ledger> Loaded;
};

TEST_F(SaveFilesTest, TheLastSnapshotOutlivesTheQuit) {
    const Shared<Ledger> ledger = Make<Ledger>();
    // The same object is changed after each Save, so a save must capture the value at the time of
    // its call. The loop leaves Coins at 21, while the file must hold 20.
    for (ledger->Coins = 1; ledger->Coins <= 20; ++ledger->Coins)
        Utils::Save(DataPath("ledger"), ledger, ".bin", true);
    Quit();

    ASSERT_TRUE(Load(true));
    EXPECT_EQ(Loaded->Coins, 20);
    // An encoded file must not show the key as readable text.
    EXPECT_FALSE(Contains(*Files::Read(DataPath("ledger.bin")), "\"C\""));
}

TEST_F(SaveFilesTest, FailedSavesAreLoggedAndChangeNothing) {
    Save(5);
    Utils::Save(DataPath("ledger"), Shared<Ledger>(), ".bin", false);
    // This path treats the file ledger.bin as a folder, so the write is bound to fail.
    Utils::Save(DataPath("ledger.bin/below"), Make<Ledger>(), ".bin", false);
    Utils::FinishPendingWrites();

    EXPECT_EQ(Logged.TakeErrors("Attempt to save NULL data, "), 1);
    EXPECT_EQ(Logged.TakeErrors("Save FAILED:\nE1: "), 1);
    EXPECT_EQ(Files::Read(DataPath("ledger.bin")), R"({"C":5})");
}

TEST_F(SaveFilesTest, ABrokenFileIsSetAside) {
    EXPECT_FALSE(Load());
    Files::Write(DataPath("ledger.bin"), "{broken");

    // A missing file gives false, but a broken one gives true with nothing loaded, so a caller has
    // to check the pointer as well as the result.
    EXPECT_TRUE(Load());
    EXPECT_FALSE(Loaded);
    EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 1);

    // The new save takes the name ledger.bin, so "{broken" can only be found in a copy that was
    // kept under another name.
    Save(1);
    Utils::FinishPendingWrites();
    EXPECT_TRUE(Outside<IFileSystem>()
                    .NamesIn(Outside<Application>().DataFolder)
                    .Any([&](const std::string& name) {
                        return name.starts_with("ledger") &&
                               Files::Read(DataPath(name)) == "{broken";
                    }));
}

TEST_F(SaveFilesTest, QueuedSavesDoNotBringADeletedPlayerBack) {
    Files::Write(DataPath("Content/bundle"), "x");
    // Writes may still be queued when the player is deleted, and none of them may recreate the
    // file afterwards.
    for (int coins = 0; coins < 50; ++coins) Save(coins);
    Utils::DeleteUser();
    Quit();

    EXPECT_FALSE(Load());
    EXPECT_FALSE(Files::Exists(DataPath("Content")));
}

// On the game's virtual time a write takes none, however slow the disk: the next frame tells
// whether it reached the disk, so that what waits for a save never falls behind the game's clock.
TEST_F(SaveFilesTest, AWriteOnASlowDiskIsToldInTheNextFrame) {
    Process::Current().Provide<IFileSystem>(std::make_shared<SlowDisk>());
    List<std::string> told;
    Utils::OnSaveWritten().Add(this, [&](const std::string& path, bool isWritten) {
        told.Add(Format("{0} {1}", path == DataPath("ledger") ? "ledger" : path, isWritten));
    });
    Save(1);
    Step();
    EXPECT_EQ(told, (List<std::string>{"ledger True"}));

    // One good and one failing write share a frame: both are told, in the order in which they were
    // saved.
    Save(2);
    Utils::Save(DataPath("ledger.bin/below"), Make<Ledger>(), ".bin", false);
    Step();
    EXPECT_EQ(told, (List<std::string>{"ledger True", "ledger True",
                                       DataPath("ledger.bin/below") + " False"}));
    EXPECT_EQ(Logged.TakeErrors("Save FAILED:"), 1);
    EXPECT_EQ(Files::Read(DataPath("ledger.bin")), R"({"C":2})");
}

TEST(VersionAndMedianTest, CompareAsNumbers) {
    // Parts are compared as numbers, so 1.10 is above 1.9. Absent or empty parts count as 0, which
    // makes 1.2 equal 1.2.0 and 1..3 equal 1.0.3.
    const struct {
        const char *First, *Second;
        int Order;
    } cases[] = {{"1.2", "1.2.0", 0},  {"1.10", "1.9", 1},       {"2", "10", -1},
                 {"1..3", "1.0.3", 0}, {"1.2.3", "1.2.3.1", -1}, {"", "0", 0}};
    for (const auto& each : cases)
        EXPECT_EQ(Utils::CompareVersion(each.First, each.Second), each.Order) << each.First;
    EXPECT_THROW(Utils::CompareVersion("1.2b", "1.2"), FormatError);

    EXPECT_EQ(Utils::Median({}), 0);
    EXPECT_EQ(Utils::Median({3, 1, 2}), 2);
    // With an even count the two middle values are averaged: (2 + 3) / 2.
    EXPECT_EQ(Utils::Median({4, 1, 3, 2}), 2.5);
}

} // namespace Testing
