#include "engine/data/json.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/host_test.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include <sys/stat.h>

namespace Testing {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(DataFolderTest, RefusesForeignFilesAndLeavesThemAlone) {
    const TemporaryFolder folder;
    folder.Add("thesis.txt", "years of work");
    EXPECT_THAT([&] { Host::DataFolder{folder.Path()}; },
                ThrowsMessage<FileError>(HasSubstr("not the game's")));
    EXPECT_EQ(Host::Disk().NamesIn(folder.Path()), List<std::string>{"thesis.txt"});
}

// Without its hidden folder (a backup or a cleaner that passes over hidden folders), a folder that
// holds the game's save and nothing but the game's files is still the game's, and its hidden folder
// is made again; beside anything else, or without the save, it is not.
TEST(DataFolderTest, KnowsItsOwnSaveWithoutItsHiddenFolder) {
    const List<KeptFile> gameFiles{{"progress.bin", Holding::Progress, true},
                                   {"coins_transactions.dat", Holding::Gems, true},
                                   {"Content/Economy/*", Holding::Content}};
    const auto isTaken = [&](const List<std::string>& names) {
        const TemporaryFolder folder;
        for (const std::string& name : names) folder.Add(name, "saved");
        try {
            const Host::DataFolder taken(folder.Path(), gameFiles);
            return Host::Disk().Exists(folder.Path() + "/.harthold");
        } catch (const FileError& refused) {
            EXPECT_THAT(refused.what(), HasSubstr("not the game's"));
            return false;
        }
    };
    EXPECT_TRUE(isTaken({"progress.bin"}));
    EXPECT_TRUE(isTaken({"progress.bin.copy", "coins_transactions.dat", "Content/Economy/Shop"}));
    EXPECT_TRUE(isTaken({"progress.bin.unreadable", "progress.bin.copy.writing"}));
    EXPECT_FALSE(isTaken({"progress.bin", "thesis.txt"}));
    EXPECT_FALSE(isTaken({"coins_transactions.dat", "Content/Economy/Shop"}));
    EXPECT_FALSE(isTaken({"progress.binder"}));
}

TEST(DataFolderTest, ServesOneInstanceAtATime) {
    const TemporaryFolder folder;
    const std::string path = folder.Path() + "/new/data";
    {
        const Host::DataFolder first(path);
        folder.Add("new/data/progress.bin", "saved");
        EXPECT_THAT([&] { Host::DataFolder{path}; }, ThrowsMessage<FileError>(HasSubstr("in use")));
    }
    EXPECT_NO_THROW(Host::DataFolder{path});
}

// A run that is killed leaves its temporary folder behind, no longer held: the first folder that a
// later run makes removes those, and only those. One that a living run holds stays, as do one just
// made, which its run holds a moment later, and whatever is not named as the game names them.
TEST(TemporaryFolderTest, TheFoldersThatKilledRunsLeftGoAndNoOthers) {
    namespace fs = std::filesystem;
    const TemporaryFolder parent;
    const auto made = [&](const std::string& name) {
        const fs::path path = fs::path(parent.Path()) / name;
        fs::create_directories(path / "inside");
        Host::Disk().Write((path / "inside" / "progress.bin").string(), "saved");
        return path;
    };
    const auto aged = [](const fs::path& path) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
        return path;
    };
    const fs::path leftByAKill = aged(made("harthold-Ab12Cd"));
    const fs::path leftByAnother = aged(made("harthold-x9Y8z7"));
    const fs::path justMade = made("harthold-Q1w2E3");
    const fs::path notOurs = aged(made("harthold-data"));
    const fs::path othersName = aged(made("program-Ab12Cd"));
    fs::create_directory_symlink(leftByAKill, fs::path(parent.Path()) / "harthold-Link01");
    Host::Disk().Write(parent.Path() + "/harthold-File01", "not a folder");
    // A folder that a living run holds, moved in as old as the others.
    std::optional<TemporaryFolder> living(std::in_place);
    const fs::path held = fs::path(parent.Path()) / "harthold-Held01";
    fs::rename(living->Path(), held);
    aged(held);

    EXPECT_EQ(TemporaryFolder::RemoveLeftOvers(parent.Path()), 2);
    List<std::string> left = Host::Disk().NamesIn(parent.Path());
    left.Sort(std::less());
    EXPECT_EQ(left, (List<std::string>{"harthold-File01", "harthold-Held01", "harthold-Link01",
                                       "harthold-Q1w2E3", "harthold-data", "program-Ab12Cd"}));
    EXPECT_FALSE(fs::exists(leftByAKill));
    EXPECT_FALSE(fs::exists(leftByAnother));
    EXPECT_TRUE(fs::exists(justMade / "inside" / "progress.bin"));
    // Moved back, so that its run removes it as it ends.
    fs::rename(held, living->Path());
    living.reset();
}

using HostStorageTest = HostTest;

TEST_F(HostStorageTest, TheStoresOutliveARestartAndTheEmptyingOfTheDataFolder) {
    const std::string deviceId = Outside<Application>().DeviceId;
    Outside<IPreferences>().SetInt("Count", -3);
    Outside<IPreferences>().SetFloat("Share", 2);
    Outside<IPreferences>().SetString("Name", "Трактир");
    Outside<IPreferences>().SetString("Gone", "soon");
    Outside<IPreferences>().DeleteKey("Gone");
    Outside<IProtectedStorage>().Write("Password", "hunter2");
    Files::Write(DataPath("Content/Manifest.json"), "{}");

    Files::EmptyFolder(Outside<Application>().DataFolder);
    Files::Write(DataPath("progress.bin"), "written at quit");
    Quit();

    const IPreferences& preferences = Outside<IPreferences>();
    EXPECT_FALSE(Files::Exists(DataPath("Content")));
    EXPECT_EQ(preferences.GetInt("Count"), -3);
    EXPECT_EQ(preferences.GetFloat("Share"), 2);
    EXPECT_EQ(preferences.GetString("Name"), "Трактир");
    EXPECT_EQ(preferences.GetInt("Name", 7), 7);
    EXPECT_FALSE(preferences.HasKey("Gone"));
    EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "hunter2");
    EXPECT_THAT(*Files::Read(DataPath(".harthold/secrets.bin")), Not(HasSubstr("hunter2")));
    EXPECT_EQ(Outside<Application>().DeviceId, deviceId);
}

TEST_F(HostStorageTest, DamagedStoresAreSetAside) {
    Outside<IProtectedStorage>().Write("Password", "hunter2");
    const std::string tampered = *Files::Read(DataPath(".harthold/secrets.bin")) + "x";
    Files::Write(DataPath(".harthold/secrets.bin"), tampered);
    Files::Write(DataPath(".harthold/secrets.bin.copy"), tampered);
    Files::Write(DataPath(".harthold/preferences.json"), "[1, 2");
    Quit();

    EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), std::nullopt);
    EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(),
              DataPath(".harthold/secrets.bin.unreadable"));
    EXPECT_EQ(Files::Read(DataPath(".harthold/secrets.bin.unreadable")), tampered);
    EXPECT_EQ(Files::Read(DataPath(".harthold/secrets.bin.copy.unreadable")), tampered);
    EXPECT_EQ(Files::Read(DataPath(".harthold/preferences.json.unreadable")), "[1, 2");
}

// A key named twice keeps the value that the start read: written again as it stood, the file
// gave the next start the later value instead (another login than the one played with).
TEST_F(HostStorageTest, AKeyNamedTwiceKeepsTheValueRead) {
    const std::string path = DataPath(".harthold/preferences.json");
    Quit([&] {
        Host::Disk().Write(path,
                           R"({"LoginKey": "keeper-1", "Volume": 3, "LoginKey": "keeper-9"})");
    });
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-1");
    Outside<IPreferences>().SetInt("Volume", 4);
    EXPECT_TRUE(Outside<IPreferences>().Save());
    Quit();
    EXPECT_EQ(Outside<IPreferences>().GetString("LoginKey"), "keeper-1");
    EXPECT_EQ(Outside<IPreferences>().GetInt("Volume", 0), 4);
    EXPECT_THAT(*Files::Read(path), Not(HasSubstr("keeper-9")));
}

// Something that is no folder where the host keeps its files, or where the values kept apart lie (a
// file, a pipe, a link to a device), is set aside, so that the keys kept there are written again
// and outlive the next start; in the host's place it stopped every start.
TEST_F(HostStorageTest, AFileInThePlaceOfAHostFolderIsSetAside) {
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Spoil;
    } ways[] = {
        {"a file", [](const std::string& at) { Host::Disk().Write(at, "not a folder"); }},
        {"a pipe", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
        {"a link to /dev/zero",
         [](const std::string& at) { std::filesystem::create_symlink("/dev/zero", at); }},
        {"a link to nothing",
         [](const std::string& at) { std::filesystem::create_symlink(at + ".nowhere", at); }},
    };
    const std::pair<const char*, const char*> folders[] = {{".harthold/apart", "cannot be read"},
                                                           {".harthold", "is no folder"}};
    for (const auto& [name, told] : folders) {
        const std::string folder = DataPath(name);
        for (const auto& way : ways) {
            SCOPED_TRACE(Format("{0} is {1}", name, way.Name));
            Quit([&] {
                std::filesystem::remove_all(folder);
                std::filesystem::remove_all(folder + ".unreadable");
                way.Spoil(folder);
            });
            EXPECT_EQ(Logged.TakeErrors(told), 1);
            Logged.TakeErrors("");
            Outside<IPreferences>().KeepApart("Key");
            Outside<IPreferences>().SetString("Key", "kept");
            Quit();
            EXPECT_EQ(Outside<IPreferences>().GetString("Key"), "kept");
            EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(folder)));
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::symlink_status(folder + ".unreadable")));
        }
    }
}

// A value kept apart has its second copy in another folder, so that losing either folder, or an
// older install's layout with both copies in one folder, costs none of it.
TEST_F(HostStorageTest, AValueKeptApartOutlivesTheLossOfEitherFolder) {
    const std::string apart = DataPath(".harthold/apart");
    const std::string copies = DataPath(".harthold/apart.copy");
    const struct {
        const char* Name;
        std::function<void()> Spoil;
    } cases[] = {
        {"the folder replaced by a file",
         [&] {
             std::filesystem::remove_all(apart);
             Host::Disk().Write(apart, "not a folder");
         }},
        {"the folder removed", [&] { std::filesystem::remove_all(apart); }},
        {"the copies' folder replaced by a link to /dev/zero",
         [&] {
             std::filesystem::remove_all(copies);
             std::filesystem::create_symlink("/dev/zero", copies);
         }},
        {"an older layout, the copy beside a damaged first",
         [&] {
             const std::string bytes = *Host::Disk().Read(apart + "/Key.value");
             std::filesystem::remove_all(copies);
             Host::Disk().Write(apart + "/Key.value.copy", bytes);
             Host::Disk().Write(apart + "/Key.value", "garbled");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Outside<IPreferences>().KeepApart("Key");
        Outside<IPreferences>().SetString("Key", "kept");
        Quit(c.Spoil);
        Logged.TakeErrors("");
        EXPECT_EQ(Outside<IPreferences>().GetString("Key"), "kept");
        // Both copies are where they belong again, and the older one is gone.
        EXPECT_TRUE(Files::Exists(apart + "/Key.value"));
        EXPECT_TRUE(Files::Exists(copies + "/Key.value"));
        EXPECT_FALSE(Files::Exists(apart + "/Key.value.copy"));
        Quit([&] {
            std::filesystem::remove_all(apart + ".unreadable");
            std::filesystem::remove_all(copies + ".unreadable");
        });
        EXPECT_EQ(Outside<IPreferences>().GetString("Key"), "kept");
    }
}

// The protected storage's first secret, killed after each change of a file that it makes: the next
// start, and the one after, find the secret or nothing, and nothing lost. Once it is kept, its file
// and its copy removed (a cleaner, a backup put back without them) are lost, though its key is
// there; the file alone removed costs nothing.
TEST_F(HostStorageTest, TheProtectedStorageIsLostOnlyWhereItKeptSecrets) {
    const FolderAtStep before(DataPath(""));
    const std::string secrets = DataPath(".harthold/secrets.bin");
    const auto noting = std::make_shared<NotingDisk>();
    FileSystem = noting;
    Quit();
    Outside<IProtectedStorage>().Write("Password", "hunter2");
    const std::vector<NotingDisk::Step> steps = noting->Steps();
    FileSystem = nullptr;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { before.PutBack(steps, count); });
        const std::optional<std::string> kept = Outside<IProtectedStorage>().Read("Password");
        EXPECT_TRUE(!kept || *kept == "hunter2");
        EXPECT_FALSE(Outside<IProtectedStorage>().IsLost());
        Quit();
        EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), kept);
        EXPECT_FALSE(Outside<IProtectedStorage>().IsLost()) << "at the start after";
    }
    EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "hunter2");
    Quit([&] { std::filesystem::remove(secrets); });
    EXPECT_FALSE(Outside<IProtectedStorage>().IsLost()) << "the file alone removed";
    EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "hunter2");
    Quit([&] {
        std::filesystem::remove(secrets);
        std::filesystem::remove(secrets + ".copy");
    });
    EXPECT_TRUE(Outside<IProtectedStorage>().IsLost());
    EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), std::nullopt);
    Logged.TakeErrors("");
}

// Both copies of a value kept apart sound and unlike, as where one was put back from another
// install: the first is read, and the second is told, for the game to choose between them, until
// the value is set again, in both copies.
TEST_F(HostStorageTest, TwoSoundCopiesOfAValueKeptApartThatDifferTellTheSecond) {
    IPreferences& preferences = Outside<IPreferences>();
    preferences.KeepApart("Key");
    preferences.SetString("Key", "kept");
    ASSERT_TRUE(preferences.Save());
    EXPECT_EQ(preferences.OtherCopyOf("Key"), std::nullopt);
    const std::string first = DataPath(".harthold/apart/Key.value");
    Quit([&] { Host::Disk().Write(first, Files::WithCheckSum(Json("another").ToString())); });
    EXPECT_EQ(Outside<IPreferences>().GetString("Key"), "another");
    EXPECT_EQ(Outside<IPreferences>().OtherCopyOf("Key"), "kept");
    Outside<IPreferences>().SetString("Key", "kept");
    EXPECT_EQ(Outside<IPreferences>().OtherCopyOf("Key"), std::nullopt);
    ASSERT_TRUE(Outside<IPreferences>().Save());
    Quit();
    EXPECT_EQ(Outside<IPreferences>().GetString("Key"), "kept");
    EXPECT_EQ(Outside<IPreferences>().OtherCopyOf("Key"), std::nullopt);
}

// The protected storage's key in two sound copies that differ, either way, as where one was put
// back from another install: the copy that opens the storage is its key, and both copies take it,
// so that a later damage of the other copy keeps the secrets too.
TEST_F(HostStorageTest, TheProtectedStoragesKeyWhoseCopiesDifferIsTheOneThatOpensIt) {
    const std::string first = DataPath(".harthold/secrets.key");
    const std::string second = DataPath(".harthold/secrets.key.copy");
    const std::string secrets = DataPath(".harthold/secrets.bin");
    for (const auto& [replaced, other] : {std::pair(first, second), std::pair(second, first)}) {
        SCOPED_TRACE(replaced);
        Quit([&] {
            for (const std::string& path : {first, second, secrets}) std::filesystem::remove(path);
        });
        Outside<IProtectedStorage>().Write("Password", "hunter2");
        Quit([&] { Host::Disk().Write(replaced, Files::WithCheckSum(std::string(32, '\x5A'))); });
        EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "hunter2");
        EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(), std::nullopt);
        Quit([&] { Host::Disk().Write(other, "garbage"); });
        EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "hunter2")
            << "the other copy damaged";
        Logged.TakeErrors("");
    }
}

// The protected storage's file or its copy damaged alone, each way a disk or a hand damages it:
// the other keeps every secret, nothing is told lost, and both are whole again for the next damage.
// Both damaged, the secrets are kept unreadable as one file alone was; both gone, they are lost.
TEST_F(HostStorageTest, TheProtectedStorageOutlivesItsFileOrItsCopyDamagedAlone) {
    const std::string secrets = DataPath(".harthold/secrets.bin");
    const std::string copy = secrets + ".copy";
    const std::string hostFolder = DataPath(".harthold");
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Spoil;
    } ways[] = {
        {"one bit flipped",
         [](const std::string& at) {
             Host::Disk().Write(at, FileDamage::FlippedBit(*Host::Disk().Read(at)));
         }},
        {"garbled",
         [](const std::string& at) {
             Host::Disk().Write(at, FileDamage::Garbled(*Host::Disk().Read(at)));
         }},
        {"emptied", [](const std::string& at) { Host::Disk().Write(at, ""); }},
        {"gone", [](const std::string& at) { std::filesystem::remove(at); }},
        {"grown past what a kept file holds",
         [](const std::string& at) {
             Host::Disk().Write(at, std::string(Files::MostKeptFileBytes + 1, 'x'));
         }},
        {"a folder in its place",
         [](const std::string& at) {
             std::filesystem::remove(at);
             std::filesystem::create_directory(at);
         }},
    };
    const auto clearAside = [&] {
        for (const std::string& path : {secrets, copy})
            for (const std::string& aside : {path + ".unreadable", path + ".unreadable2"})
                std::filesystem::remove_all(aside);
    };
    for (const auto& way : ways) {
        for (const std::string& damaged : {secrets, copy}) {
            SCOPED_TRACE(Format("{0} {1}", damaged, way.Name));
            Outside<IProtectedStorage>().Write("Password", "hunter2");
            const std::string sealed = *Host::Disk().Read(secrets);
            ASSERT_TRUE(Files::Exists(damaged)) << "there is no such file";
            Quit([&] {
                clearAside();
                way.Spoil(damaged);
            });
            EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "hunter2");
            EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(), std::nullopt);
            EXPECT_FALSE(Outside<IProtectedStorage>().IsLost());
            EXPECT_EQ(Host::Disk().Read(secrets), sealed);
            EXPECT_EQ(Host::Disk().Read(copy), sealed);
            Logged.TakeErrors("");
        }
        SCOPED_TRACE(Format("both {0}", way.Name));
        Quit([&] {
            clearAside();
            way.Spoil(secrets);
            way.Spoil(copy);
        });
        EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), std::nullopt);
        if (std::string_view(way.Name) == "gone") {
            EXPECT_TRUE(Outside<IProtectedStorage>().IsLost());
        } else {
            EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(), secrets + ".unreadable");
            EXPECT_TRUE(std::filesystem::exists(copy + ".unreadable"));
        }
        Logged.TakeErrors("");
        // Written afresh, for the next way.
        Quit([&] { std::filesystem::remove_all(hostFolder); });
    }
}

// The file and its copy from two writes, either way round, as a kill between them or a backup put
// back beside one leaves them: the later write is read, and both copies take it.
TEST_F(HostStorageTest, OfTheProtectedStorageAndItsCopyTheOneWrittenLaterIsRead) {
    const std::string secrets = DataPath(".harthold/secrets.bin");
    for (const std::string& older : {secrets, secrets + ".copy"}) {
        SCOPED_TRACE(older);
        Outside<IProtectedStorage>().Write("Password", "first");
        const std::string first = *Host::Disk().Read(secrets);
        Outside<IProtectedStorage>().Write("Password", "second");
        const std::string second = *Host::Disk().Read(secrets);
        Quit([&] { Host::Disk().Write(older, first); });
        EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "second");
        EXPECT_EQ(Host::Disk().Read(secrets), second);
        EXPECT_EQ(Host::Disk().Read(secrets + ".copy"), second);
    }
    // An older install's file, without a copy or a count, reads as it did and gets its copy.
    Quit([&] { std::filesystem::remove(secrets + ".copy"); });
    EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), "second");
    EXPECT_EQ(Host::Disk().Read(secrets + ".copy"), Host::Disk().Read(secrets));
}

// Secrets given up (a login's password deleted, as a sign-out, a lost login or a deleted account
// empties the storage), killed after each change of a file that the emptying makes: the next
// start finds them kept or gone, gone once the file was written, and a later start with the file
// damaged finds what that start found: the copy never brings them back.
TEST_F(HostStorageTest, SecretsGivenUpNeverComeBackFromTheCopy) {
    const std::string secrets = DataPath(".harthold/secrets.bin");
    Outside<IProtectedStorage>().WriteTogether({{"Password", "hunter2"}, {"Login", "keeper-1"}});
    Quit();
    const FolderAtStep before(DataPath(""));
    const auto noting = std::make_shared<NotingDisk>();
    FileSystem = noting;
    Quit();
    Outside<IProtectedStorage>().Delete("Password");
    Outside<IProtectedStorage>().Delete("Login");
    const std::vector<NotingDisk::Step> steps = noting->Steps();
    FileSystem = nullptr;
    ASSERT_FALSE(steps.empty());
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { before.PutBack(steps, count); });
        const std::optional<std::string> kept = Outside<IProtectedStorage>().Read("Password");
        const bool isFileWritten =
            std::any_of(steps.begin(), steps.begin() + count, [&](const NotingDisk::Step& step) {
                return step.Path == secrets && step.From;
            });
        if (isFileWritten) EXPECT_EQ(kept, std::nullopt) << "the file was written";
        Quit([&] {
            Host::Disk().Write(secrets, FileDamage::FlippedBit(*Host::Disk().Read(secrets)));
        });
        EXPECT_EQ(Outside<IProtectedStorage>().Read("Password"), kept) << "the file damaged then";
        EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(), std::nullopt);
        Logged.TakeErrors("");
        Quit([&] { std::filesystem::remove(secrets + ".unreadable"); });
    }
}

// A full disk that refuses the copy's write once the file took the new secrets: the copy goes
// rather than stay older, so that the file damaged afterwards loses the storage as a lone file
// would, and never brings back the secrets that the write replaced. The next write makes both.
TEST_F(HostStorageTest, ACopyThatCannotBeWrittenGoesRatherThanStayOlder) {
    const std::string secrets = DataPath(".harthold/secrets.bin");
    Outside<IProtectedStorage>().Write("Login", "keeper-1");
    const auto refusing = std::make_shared<RefusingOnceDisk>(1);
    FileSystem = refusing;
    Quit();
    Outside<IProtectedStorage>().Write("Login", "keeper-2");
    ASSERT_EQ(refusing->Refused(), secrets + ".copy.writing");
    EXPECT_FALSE(Files::Exists(secrets + ".copy"));
    FileSystem = nullptr;
    Quit([&] { Host::Disk().Write(secrets, FileDamage::FlippedBit(*Host::Disk().Read(secrets))); });
    EXPECT_EQ(Outside<IProtectedStorage>().Read("Login"), std::nullopt);
    EXPECT_EQ(Outside<IProtectedStorage>().KeptUnreadable(), secrets + ".unreadable");
    Logged.TakeErrors("");
}

} // namespace Testing
