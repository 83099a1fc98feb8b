#include "core/storage/corvane_constants.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/platform/preferences.h"
#include "features/model/landmark_events.h"
#include "host/storage/disk.h"
#include "online/model/cloud_save_events.h"
#include "online/settings/user_credentials.h"
#include "quests/model/tutorial_events.h"
#include "state/model/events/currency_events.h"
#include "state/progress/progress_surfing_service.h"
#include "state/serialization/save_file.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "support/file_damage.h"
#include "support/game_state.h"
#include "support/window_samples.h"
#include "ui/localization/localization_utils.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

#include <filesystem>

namespace Testing {
namespace {

using namespace GameState;

// A notice of a file lost at the start, with the place it is kept at, as the player reads it.
ConfirmWindowArgs LostNotice(const char* titleKey, const char* descriptionKey,
                             const std::string& keptAs, List<std::string> lostWithKey = {}) {
    const std::string& folder = CorvaneConstants::PersistentDataPath();
    return ProgressStorageService::NoticeArgs({.TitleKey = titleKey,
                                               .DescriptionKey = descriptionKey,
                                               .KeptAs = Replace(keptAs, "DATA", folder),
                                               .LostWithKey = std::move(lostWithKey)});
}

// The longest notices of lost files, in every language: the saves' key with all that can go with
// it, a file beside the save, unreadable or gone, the login, and the gems' record with its copy.
const WindowSample LostFileNotices[] = {
    {PopupType::ConfirmWindow, "KeyLost",
     [] {
         return LostNotice("Save.KeyLostTitle", "Save.KeyLostDescription", "DATA",
                           {"Save.KeyLost.Progress", "Save.KeyLost.Statistics",
                            "Save.KeyLost.Purchases", "Save.KeyLost.Board", "Save.KeyLost.Gems",
                            "Save.KeyLost.Login"});
     }},
    {PopupType::ConfirmWindow, "PurchasesUnreadable",
     [] {
         return LostNotice("Save.UnreadableTitle", "Save.PurchasesUnreadableDescription",
                           "DATA/installation_data.bin.unreadable");
     }},
    {PopupType::ConfirmWindow, "PurchasesMissing",
     [] {
         return LostNotice("Save.MissingTitle", "Save.PurchasesMissingDescription",
                           "DATA/installation_data.bin");
     }},
    {PopupType::ConfirmWindow, "BoardMissing",
     [] {
         return LostNotice("Save.MissingTitle", "Save.BoardMissingDescription",
                           "DATA/mergeEvent.json");
     }},
    {PopupType::ConfirmWindow, "HeldRewardsMissing",
     [] {
         return LostNotice("Save.MissingTitle", "Save.HeldRewardsMissingDescription",
                           "DATA/mergeHeldRewards.json");
     }},
    {PopupType::ConfirmWindow, "LoginUnreadable",
     [] {
         return LostNotice("Save.LoginUnreadableTitle", "Save.LoginUnreadableDescription",
                           "DATA/.harthold/secrets.bin.unreadable");
     }},
    {PopupType::ConfirmWindow, "LoginMissing",
     [] { return LostNotice("Save.LoginMissingTitle", "Save.LoginMissingDescription", ""); }},
    {PopupType::ConfirmWindow, "GemsUnreadable",
     [] {
         return LostNotice("Save.UnreadableTitle", "Save.GemsLedgerUnreadableDescription",
                           "DATA/coins_transactions.bin.unreadable\n"
                           "DATA/coins_transactions.bin.copy.unreadable");
     }},
};

// Refuses to write the files whose path holds a given piece.
struct FullDisk : Host::Disk {
    void Write(const std::string& path, std::string_view bytes) override {
        if (!Contains(path, Refused)) return Disk::Write(path, bytes);
        Disk::Write(path, bytes.substr(0, bytes.size() / 2));
        throw FileError("No space left on device");
    }

    std::string Refused;
};

class ProgressStorageTest : public GameTest {
protected:
    static ProgressStorageService& Storage() { return *Get::Service<ProgressStorageService>(); }

    // Lets the boot's own requests drain, and stops the clock that would make more.
    void StartQuietGame() {
        StartGame();
        Clock::SetTimeScale(0);
        RunFor(6);
        ServiceEventBus::Subscribe(Action<BackendApi::Events::EventForceProgressSave>(
            this, [this](const auto& e) { CloudReasons.Add(e.Source); }));
    }

    int WritesDuring(float seconds) {
        int writes = 0;
        for (int frame = 0; frame < RoundToInt(seconds * 30); ++frame) {
            const DateTime before = Storage().LastSaveTime();
            Step();
            if (Storage().LastSaveTime() != before) ++writes;
        }
        return writes;
    }

    void SaveNow() {
        Storage().ForceSaveProgress(false, true);
        Utils::FinishPendingWrites();
    }

    void RefuseWritesOf(std::string piece) {
        const auto disk = std::make_shared<FullDisk>();
        disk->Refused = std::move(piece);
        Utils::FinishPendingWrites();
        Process::Current().Provide<IFileSystem>(disk);
    }

    // The save and its copy both hold `bytes`, or are both gone: the inn is lost on the device.
    void DamageBothCopies(const std::optional<std::string>& bytes) const {
        for (const std::string& path : {DataPath("progress.bin"), DataPath("progress.bin.copy")}) {
            if (bytes)
                Files::Write(path, *bytes);
            else
                Files::Delete(path);
        }
    }

    bool IsKeptAside(const std::string& content) {
        return Outside<IFileSystem>().NamesIn(DataPath("")).Any([&](const std::string& name) {
            return name.starts_with("progress.bin.") && Files::Read(DataPath(name)) == content;
        });
    }

    List<std::string> CloudReasons;
};

TEST_F(ProgressStorageTest, ANewSaveIsCompleteScrambledAndComesBack) {
    StartGame();
    const std::string user = Progress().UserID.value_or("");
    EXPECT_EQ(user.size(), 36u);
    EXPECT_EQ(Progress().SaveVersion, 1);
    EXPECT_EQ(Progress().LastAppVersion, "2.0.0");
    EXPECT_EQ(Progress().ActiveLocation, "Location0");
    EXPECT_EQ(Progress().SpinWheelModel->AdsSpinLeft, 5);
    EXPECT_EQ(Progress().ABTestGroups->Source, GroupIdSource::Client);
    EXPECT_TRUE(Statistic().IsUseCloudSave);

    // Neither request has had its turn when the game quits.
    Hold(CurrencyType::Soft, 4321);
    Statistic().EggOpenCount = 7;
    Get::Service<Data::GameStatisticService>()->Save();
    Quit();
    EXPECT_FALSE(Contains(*Files::Read(DataPath("progress.bin")), "UserID"));
    Launch();
    EXPECT_EQ(Progress().UserID, user);
    EXPECT_EQ(Progress().Locations.At("Location0")->SoftCurrency, 4321);
    EXPECT_EQ(Statistic().EggOpenCount, 7);
}

TEST_F(ProgressStorageTest, RequestsAreFoldedAndKeepTheirCloudReasons) {
    StartQuietGame();
    Storage().SaveProgress(false, true, "First;");
    Storage().SaveProgress(false, false, "Ignored;");
    EXPECT_EQ(WritesDuring(5.5f), 1);
    Storage().SaveProgress(true);
    Storage().SaveProgress(true, true, "Urgent;");
    EXPECT_EQ(WritesDuring(0.1f), 1);
    Storage().ForceSaveProgress(true, false, "Soon;");
    EXPECT_EQ(WritesDuring(1.1f), 1);
    EXPECT_EQ(Join(CloudReasons, " "),
              "First;PeriodicSavingRoutine; Urgent;UpdateSaving; Soon;PeriodicSavingRoutine;");
}

TEST_F(ProgressStorageTest, SwitchingSavingOffHoldsAllButInstantWrites) {
    StartQuietGame();
    Storage().SaveProgress();
    Storage().ToggleSaving(false);
    Storage().SaveProgress(true);
    EXPECT_EQ(WritesDuring(12), 0);
    Storage().ForceSaveProgress(true, true, "Now;");
    EXPECT_EQ(Join(CloudReasons, " "), "Now;instantly;");
    Storage().ToggleSaving(true);
    EXPECT_EQ(WritesDuring(1.1f), 1);
}

TEST_F(ProgressStorageTest, AnUnreadableSaveIsSetAsideAndNeverOverwritten) {
    Launch();
    SaveNow();
    const std::string good = *Files::Read(DataPath("progress.bin"));
    const std::string mistyped = SerializationFactory::Encoder()->Encrypt(R"({"Locations":7})");
    for (const std::string& bad :
         {good.substr(0, good.size() / 2), std::string(), std::string("\xFF garbage"), mistyped}) {
        Quit();
        DamageBothCopies(bad);
        Launch();
        SaveNow();
        EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 1);
        EXPECT_TRUE(IsKeptAside(bad));
    }
}

// The save is kept twice, each write the same bytes in the file and then in its copy: either one
// damaged or gone alone, as a failing disk or a cleaner leaves it, costs nothing. The inn is read
// whole from the other, nothing is told, the damaged one goes aside, and both are made again.
TEST_F(ProgressStorageTest, ASaveOrItsCopyDamagedAloneKeepsTheInnWhole) {
    StartGame();
    Progress().HardCurrency = 4321;
    Hold(CurrencyType::Soft, 1234);
    SaveNow();
    Quit();
    const std::string folder = DataPath("");
    const std::string save = DataPath("progress.bin");
    const std::string copy = save + ".copy";
    const std::string sound = *Files::Read(save);
    EXPECT_EQ(Files::Read(copy), sound) << "the copy holds another write";
    const std::pair<const char*, std::function<std::optional<std::string>(std::string)>> ways[] = {
        {"a bit flipped", FileDamage::FlippedBit},
        {"garbled", FileDamage::Garbled},
        {"zeros", FileDamage::Zeros},
        {"cut in half", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"emptied", [](const std::string&) { return std::string(); }},
        {"gone", [](const std::string&) { return std::nullopt; }},
    };
    for (const auto& [way, damage] : ways) {
        for (const std::string& damaged : {save, copy}) {
            SCOPED_TRACE(Format("{0}, {1}", damaged, way));
            Quit([&] {
                for (const std::string& name : Host::Disk().NamesIn(folder))
                    if (name.starts_with("progress.bin.") && Contains(name, ".unreadable"))
                        Host::Disk().Remove(Files::Combine(folder, name));
                for (const std::string& path : {save, copy}) Host::Disk().Write(path, sound);
                if (const std::optional<std::string> bytes = damage(sound))
                    Host::Disk().Write(damaged, *bytes);
                else
                    Host::Disk().Remove(damaged);
            });
            StartGame();
            EXPECT_EQ(Progress().HardCurrency, 4321);
            EXPECT_EQ(Held(CurrencyType::Soft), 1234);
            RunFor(2);
            EXPECT_FALSE(IsShown(PopupType::ConfirmWindow)) << "a loss was told";
            EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 0);
            if (const std::optional<std::string> bytes = damage(sound))
                EXPECT_TRUE(IsKeptAside(*bytes)) << "not set aside";
            Utils::FinishPendingWrites();
            EXPECT_EQ(Files::Read(save), Files::Read(copy)) << "not made again";
            Logged.TakeErrors("");
        }
    }
}

// Of the save and its copy, the one written later is read, whichever of the two it is: a game
// ended between the two writes leaves the file newer than its copy, and a backup put back the file
// alone leaves it older. The other is made again from it as it is read, before anything depends on
// it, so that a kill at once and then the newer one damaged never brings the older write back. A
// save of an older version, without a copy, reads as it did.
TEST_F(ProgressStorageTest, OfTheSaveAndItsCopyTheOneWrittenLaterIsRead) {
    StartGame();
    Progress().HardCurrency = 10;
    SaveNow();
    const std::string save = DataPath("progress.bin");
    const std::string copy = save + ".copy";
    const std::string older = *Files::Read(save);
    Progress().HardCurrency = 20;
    SaveNow();
    const std::string newer = *Files::Read(save);
    Quit();
    const struct {
        const char* Case;
        std::optional<std::string> Save;
        std::optional<std::string> Copy;
        float Gems;
    } cases[] = {
        {"killed between the file and its copy", newer, older, 20},
        {"the file put back older", older, newer, 20},
        {"the copy put back older", newer, older, 20},
        {"without a copy, as older versions wrote it", older, std::nullopt, 10},
        {"the copy alone", std::nullopt, newer, 20},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.Case);
        Quit([&] {
            for (const auto& [path, bytes] : {std::pair(save, one.Save), std::pair(copy, one.Copy)})
                if (bytes)
                    Host::Disk().Write(path, *bytes);
                else
                    Host::Disk().Remove(path);
        });
        Launch();
        EXPECT_EQ(Progress().HardCurrency, one.Gems);
        // Made again at the read, before the game has written anything.
        const std::optional<std::string> taken = one.Gems == 20 ? newer : older;
        EXPECT_EQ(Files::Read(save), taken);
        EXPECT_EQ(Files::Read(copy), taken);
        EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 0);
        Logged.TakeErrors("");
    }
}

// The record of purchases is kept twice as the save is: one of its two files damaged or gone
// alone, or put back older than the other, keeps the manager and the sales bought for money, with
// no word of a loss, and both are made again from the one read.
TEST_F(ProgressStorageTest, ARecordOfPurchasesOrItsCopyDamagedAloneKeepsTheManagersBought) {
    StartGame();
    const auto save = [] {
        Get::Service<Data::InstallationDataStorageService>()->Save();
        Utils::FinishPendingWrites();
    };
    save();
    const std::string folder = DataPath("");
    const std::string record = DataPath("installation_data.bin");
    const std::string copy = record + ".copy";
    const std::string before = *Files::Read(record);
    Installation().Managers.Add(ManagerOfferType::DoubleProfitRegular);
    Installation().IapPurchaseData.Set("manager_double_profit", 1);
    save();
    const std::string bought = *Files::Read(record);
    EXPECT_EQ(Files::Read(copy), bought) << "the copy holds another write";
    const auto cut = [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); };
    const struct {
        std::string Case;
        std::optional<std::string> Record;
        std::optional<std::string> Copy;
    } cases[] = {
        {"the file with a bit flipped", FileDamage::FlippedBit(bought), bought},
        {"the copy with a bit flipped", bought, FileDamage::FlippedBit(bought)},
        {"the file garbled", FileDamage::Garbled(bought), bought},
        {"the copy all zeros", bought, FileDamage::Zeros(bought)},
        {"the file cut in half", cut(bought), bought},
        {"the copy emptied", bought, std::string()},
        {"the file gone", std::nullopt, bought},
        {"the copy gone", bought, std::nullopt},
        {"the file put back older", before, bought},
    };
    Quit();
    for (const auto& one : cases) {
        SCOPED_TRACE(one.Case);
        Quit([&] {
            for (const std::string& name : Host::Disk().NamesIn(folder))
                if (name.starts_with("installation_data.bin.") && Contains(name, ".unreadable"))
                    Host::Disk().Remove(Files::Combine(folder, name));
            for (const auto& [path, bytes] :
                 {std::pair(record, one.Record), std::pair(copy, one.Copy)})
                if (bytes)
                    Host::Disk().Write(path, *bytes);
                else
                    Host::Disk().Remove(path);
        });
        StartGame();
        EXPECT_TRUE(Installation().Managers.Contains(ManagerOfferType::DoubleProfitRegular))
            << "the manager bought is gone";
        EXPECT_EQ(Installation().IapPurchaseData.GetOr("manager_double_profit", 0), 1);
        RunFor(2);
        EXPECT_FALSE(IsShown(PopupType::ConfirmWindow)) << "a loss was told";
        EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 0);
        Utils::FinishPendingWrites();
        EXPECT_EQ(Files::Read(record), Files::Read(copy)) << "not made again";
        Logged.TakeErrors("");
    }
}

// A new game that began because the save could not be read says so once, and where the old save
// is kept, so that the player does not take the inn for lost.
TEST_F(ProgressStorageTest, AnUnreadableSaveIsToldOnceWithWhereItIsKept) {
    StartGame();
    Progress().HardCurrency = 77;
    Quit();
    DamageBothCopies("\xFF garbage");
    StartGame();
    EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 1);
    Play("until-window ConfirmWindow \n expect-text Your saved inn could not be read \n "
         "expect-text " +
         DataPath("progress.bin.unreadable"));
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/unreadable_save.png", shots));
    Play("tap ConfirmWindow/Yes \n wait 1");
    EXPECT_TRUE(IsKeptAside("\xFF garbage"));
    Restart();
    RunFor(2);
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
}

// A save that is gone while the files beside it show that there was an inn costs the inn as an
// unreadable one does, and is told with where it belongs; a new game in an empty folder says
// nothing.
TEST_F(ProgressStorageTest, AMissingSaveBesideTheInnsOtherFilesIsTold) {
    StartGame();
    RunFor(2);
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    Progress().HardCurrency = 77;
    Quit();
    DamageBothCopies(std::nullopt);
    StartGame();
    EXPECT_NE(Progress().HardCurrency, 77);
    // A missing save is no unreadable one, and says so in its title too.
    const std::string told =
        Play("until-window ConfirmWindow \n expect-text Your saved inn was not "
             "found \n expect-text " +
             DataPath("progress.bin") + "\n tree");
    EXPECT_THAT(told, testing::HasSubstr("\"Save not found\""));
    EXPECT_THAT(told, testing::Not(testing::HasSubstr("Save could not be read")));
    Play("tap ConfirmWindow/Yes \n wait 1");
    Restart();
    RunFor(2);
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
}

// A login lost from its protected storage, unreadable or gone, is told under a title that names
// the login: the inn's save is read whole.
TEST_F(ProgressStorageTest, ALostLoginIsToldUnderATitleOfItsOwn) {
    const struct {
        const char* Damage;
        const char* Title;
        const char* Description;
    } cases[] = {
        {"garbled", "Login could not be read", "Your login could not be read"},
        {"gone", "Login not found", "Your login was not found"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Damage);
        StartGame();
        Outside<IProtectedStorage>().WriteTogether(
            {{BackendApi::UserCredentials::PasswordKey, "password"},
             {BackendApi::UserCredentials::PasswordLoginKey, "login"}});
        Outside<IPreferences>().SetString(BackendApi::UserCredentials::LoginKey, "login");
        const std::string secrets = DataPath(".harthold/secrets.bin");
        // The file and its copy alike: one alone costs nothing.
        Quit([&] {
            for (const std::string& copy : {secrets, secrets + ".copy"}) {
                if (std::string_view(row.Damage) == "gone")
                    std::filesystem::remove(copy);
                else
                    Host::Disk().Write(copy, "\xFF garbage");
            }
        });
        StartGame();
        const std::string told =
            Play(Format("until-window ConfirmWindow \n expect-text {0} \n tree", row.Description));
        const std::string title = Split(told, '\n').FirstOrDefault([](const std::string& line) {
            return Contains(line, "ConfirmWindow/Panel/Plaque/Title");
        });
        EXPECT_THAT(title, testing::EndsWith(Format("\"{0}\"", row.Title)));
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/login_{1}.png", shots, row.Damage));
        Play("tap ConfirmWindow/Yes \n wait 1");
        Quit();
        Logged.TakeErrors("");
    }
}

// A very first start that ends before its first save (a kill, a full disk) leaves files beside no
// save: they tell of no inn, and the next start says nothing of a missing one.
TEST_F(ProgressStorageTest, AFirstStartEndedBeforeItsFirstSaveTellsOfNoMissingSave) {
    const auto disk = std::make_shared<FullDisk>();
    disk->Refused = "progress.bin";
    // The disk of the next run.
    FileSystem = disk;
    Quit();
    StartGame();
    RunFor(6);
    Get::Service<Data::GameStatisticService>()->SaveProgress();
    Utils::FinishPendingWrites();
    const std::string progress = DataPath("progress.bin");
    const std::string statistics = DataPath("generalStatistic.bin");
    FileSystem = nullptr;
    Quit();
    ASSERT_FALSE(std::filesystem::exists(progress));
    ASSERT_TRUE(std::filesystem::exists(statistics));
    StartGame();
    RunFor(3);
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
    Logged.TakeErrors("");
}

// The statistics and the record of purchases are told of as the save is: each loss in words, with
// where the old file is kept.
TEST_F(ProgressStorageTest, UnreadableStatisticsAndPurchasesAreToldToo) {
    StartGame();
    Quit();
    Files::Write(DataPath("generalStatistic.bin"), "\xFF garbage");
    // The record of purchases with its copy, so that no sound one is left.
    Files::Write(DataPath("installation_data.bin"), "");
    Files::Write(DataPath("installation_data.bin.copy"), "");
    StartGame();
    EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 2);
    std::string told;
    for (int window = 0; window < 2; ++window) {
        told += Play("until-window ConfirmWindow \n tree");
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/unreadable_beside_the_save_{1}.png", shots, window));
        Play("tap ConfirmWindow/Yes \n wait 1");
    }
    EXPECT_THAT(told, testing::HasSubstr("counters and switches could not be read"));
    EXPECT_THAT(told, testing::HasSubstr(DataPath("generalStatistic.bin.unreadable")));
    EXPECT_THAT(told, testing::HasSubstr("record of your purchases could not be read"));
    EXPECT_THAT(told, testing::HasSubstr(DataPath("installation_data.bin.unreadable")));
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
}

// One copy of the saves' key replaced by another install's sound key, either copy: the one that
// opens the saves is the key, and both copies take it, so that the next damage to the copy that
// held it leaves the inn.
TEST_F(ProgressStorageTest, TheSavesKeyWhoseCopiesDifferIsWrittenToBoth) {
    const std::string first = DataPath(".harthold/apart/EncryptionKey.value");
    const std::string second = DataPath(".harthold/apart.copy/EncryptionKey.value");
    for (const std::string& replaced : {first, second}) {
        SCOPED_TRACE(replaced);
        StartGame();
        Progress().HardCurrency = 4321;
        SaveNow();
        Quit([&] {
            Host::Disk().Write(replaced, Files::WithCheckSum(Json(Random::NewGuid()).ToString()));
        });
        StartGame();
        EXPECT_EQ(Progress().HardCurrency, 4321);
        Quit([&] {
            EXPECT_EQ(Host::Disk().Read(first), Host::Disk().Read(second));
            Host::Disk().Remove(first);
        });
        StartGame();
        EXPECT_EQ(Progress().HardCurrency, 4321);
        Logged.TakeErrors("");
        Quit();
    }
}

// A bit flipped inside a save file's scrambled text, in a number, as a failing disk leaves it: the
// markers stay whole and the text still reads as a record, the number changed. The file's sum
// tells it from a sound one, so that it goes aside and is told of as any unreadable file is.
TEST_F(ProgressStorageTest, ABitFlippedInsideASaveFileIsToldOfAsUnreadable) {
    const struct {
        const char* File;
        const char* Stored;
        std::function<void()> Keep;
        std::function<int()> Read;
        const char* Told;
    } cases[] = {
        {"progress.bin", R"("HardCurrency":4321)",
         [this] {
             Progress().HardCurrency = 4321;
             SaveNow();
         },
         [] { return static_cast<int>(Progress().HardCurrency); },
         "Your saved inn could not be read"},
        {"generalStatistic.bin", R"("EggOpenCount":4321)",
         [] {
             Statistic().EggOpenCount = 4321;
             Get::Service<Data::GameStatisticService>()->Save();
         },
         [] { return Statistic().EggOpenCount; }, "counters and switches could not be read"},
        {"installation_data.bin", R"("probe.pack":4321)",
         [] {
             Installation().IapPurchaseData.Set("probe.pack", 4321);
             Get::Service<Data::InstallationDataStorageService>()->Save();
         },
         [] { return Installation().IapPurchaseData.GetOr("probe.pack", 0); },
         "record of your purchases could not be read"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.File);
        StartGame();
        one.Keep();
        const std::string path = DataPath(one.File);
        const Shared<ApiClientSdk::IEncryptor> encoder = SerializationFactory::Encoder();
        Quit([&] {
            std::string text = encoder->Decrypt(*Host::Disk().Read(path));
            const std::size_t at = text.find(one.Stored);
            ASSERT_NE(at, std::string::npos);
            // 4321 becomes 5321, in the copy of a file kept twice too.
            text[at + std::string_view(one.Stored).find('4')] ^= 0x01;
            for (const std::string& copy : {path, path + ".copy"})
                if (copy == path || Host::Disk().Exists(copy))
                    Host::Disk().Write(copy, encoder->Encrypt(text));
        });
        StartGame();
        EXPECT_NE(one.Read(), 5321);
        EXPECT_EQ(Logged.TakeErrors("Load FAILED:"), 1);
        const std::string told = Play("until-window ConfirmWindow \n tree");
        EXPECT_THAT(told, testing::HasSubstr(one.Told));
        EXPECT_THAT(told, testing::HasSubstr(path + ".unreadable"));
        Play("tap ConfirmWindow/Yes \n wait 1");
        Logged.TakeErrors("");
        Quit();
    }
}

// Without the key that the save files are locked with, none of them can be read: the player is
// told once, with what went with the key, and never that the inn is safe. Both folders that keep
// the key, or the host's folder as a whole, lost at once.
TEST_F(ProgressStorageTest, ALostKeyIsToldOnceWithWhatWentWithIt) {
    const std::function<void(const std::string&)> losses[] = {
        [](const std::string& host) {
            std::filesystem::remove_all(host + "/apart");
            std::filesystem::remove_all(host + "/apart.copy");
            Host::Disk().Write(host + "/apart.copy", "\x5A garbage");
        },
        [](const std::string& host) {
            std::filesystem::remove_all(host);
            Host::Disk().Write(host, "");
        },
    };
    const char* shots = std::getenv("HARTHOLD_SHOTS");
    const LanguageCode everyLanguage[] = {LanguageCode::EN, LanguageCode::DE, LanguageCode::RU,
                                          LanguageCode::JA};
    for (const auto& lose : losses) {
        for (const LanguageCode language : everyLanguage) {
            // The language lies with the settings, which the apart folders do not take with them.
            if (language != LanguageCode::EN && (!shots || &lose != losses)) continue;
            StartGame();
            Get::LocalizationUtils().SetLanguage(language);
            Progress().HardCurrency = 77;
            Installation().IapPurchaseData.Set("probe.pack", 3);
            Get::Service<Data::InstallationDataStorageService>()->Save();
            SaveNow();
            const std::string host = DataPath(".harthold");
            Quit([&] { lose(host); });
            StartGame();
            EXPECT_NE(Progress().HardCurrency, 77);
            const std::string folder = Outside<Application>().DataFolder;
            const std::string told = Play("until-window ConfirmWindow \n tree");
            if (shots)
                Play(Format("screenshot {0}/lost_key_{1}_{2}.png", shots, &lose - losses,
                            NameOf(language)));
            Play("tap ConfirmWindow/Yes \n wait 3");
            EXPECT_FALSE(IsShown(PopupType::ConfirmWindow)) << "more than one notice";
            Logged.TakeErrors("");
            Quit();
            if (language != LanguageCode::EN) continue;
            EXPECT_THAT(told, testing::HasSubstr("Saved files locked"));
            EXPECT_THAT(told, testing::HasSubstr("your inn and all it had reached"));
            EXPECT_THAT(told, testing::HasSubstr("counters and switches"));
            EXPECT_THAT(told, testing::HasSubstr("the record of your purchases"));
            EXPECT_THAT(told, testing::HasSubstr(folder));
            EXPECT_THAT(told, testing::Not(testing::HasSubstr("not affected")));
            EXPECT_THAT(told, testing::Not(testing::HasSubstr("go with it")));
            EXPECT_THAT(told, testing::Not(testing::HasSubstr("in case it can be mended")));
        }
    }
}

// The key of the save files lies apart from the settings: a settings file damaged any way costs
// the settings and nothing else. A data folder that kept the key among the settings still loads.
TEST_F(ProgressStorageTest, ADamagedSettingsFileKeepsTheInn) {
    StartGame();
    Progress().HardCurrency = 77;
    Outside<IPreferences>().SetString("Probe", "kept");
    SaveNow();
    Quit();
    const std::string settings = DataPath(".harthold/preferences.json");
    const std::string sound = *Files::Read(settings);
    for (const std::string& damaged : {sound.substr(0, sound.size() / 2), std::string(),
                                       std::string("\x01 garbage"), std::string(100 << 20, '{')}) {
        Quit([&] { Host::Disk().Write(settings, damaged); });
        StartGame();
        EXPECT_EQ(Progress().HardCurrency, 77) << damaged.size();
        EXPECT_EQ(Outside<IPreferences>().GetString("Probe"), "");
        EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));
        Outside<IPreferences>().SetString("Probe", "kept");
        Quit();
    }
    EXPECT_EQ(Logged.TakeErrors(""), 0);
}

TEST_F(ProgressStorageTest, AnOlderDataFolderWithTheKeyAmongTheSettingsLoadsAndMovesIt) {
    StartGame();
    Progress().HardCurrency = 77;
    SaveNow();
    const std::string key = SerializationFactory::EncryptionKey();
    const std::string settings = DataPath(".harthold/preferences.json");
    const std::string apart = DataPath(".harthold/apart");
    Quit([&] {
        Host::Disk().Remove(apart);
        Host::Disk().Write(settings, Format(R"({{"EncryptionKey":"{0}","Probe":"kept"}})", key));
    });
    StartGame();
    EXPECT_EQ(Progress().HardCurrency, 77);
    EXPECT_EQ(Outside<IPreferences>().GetString("Probe"), "kept");
    Quit([&] {
        EXPECT_THAT(*Host::Disk().Read(settings), testing::Not(testing::HasSubstr(key)));
        Host::Disk().Write(settings, "[1, 2");
    });
    StartGame();
    EXPECT_EQ(Progress().HardCurrency, 77);
}

TEST_F(ProgressStorageTest, ALostKeyCostsNoFile) {
    Launch();
    SaveNow();
    Quit();
    const std::string old = *Files::Read(DataPath("progress.bin"));
    Outside<IPreferences>().SetString("EncryptionKey", "  ");
    Launch();
    SaveNow();
    EXPECT_EQ(SerializationFactory::EncryptionKey().size(), 36u);
    EXPECT_GE(Logged.TakeErrors("Load FAILED:"), 2);
    EXPECT_TRUE(IsKeptAside(old));
}

TEST_F(ProgressStorageTest, AFullDiskLeavesTheOldFile) {
    Launch();
    SaveNow();
    const auto before = Files::Read(DataPath("progress.bin"));
    RefuseWritesOf("progress");
    Progress().HardCurrency = 99;
    SaveNow();
    EXPECT_EQ(Logged.TakeErrors("Save FAILED:"), 1);
    EXPECT_EQ(Files::Read(DataPath("progress.bin")), before);
    RefuseWritesOf("nothing at all");
}

TEST_F(ProgressStorageTest, ThePlayerIsToldOnceThatNothingIsSavedAndAgainWhenItIs) {
    StartGame();
    RefuseWritesOf("progress");
    for (int save = 0; save < 3; ++save) {
        Progress().HardCurrency = static_cast<float>(save);
        SaveNow();
        Step();
    }
    EXPECT_GE(Logged.TakeErrors("Save FAILED:"), 3);
    Play("until-window ConfirmWindow \n expect-text Progress not saved");
    Play("tap ConfirmWindow/Yes \n wait 1");
    SaveNow();
    Step();
    EXPECT_GE(Logged.TakeErrors("Save FAILED:"), 1);
    EXPECT_FALSE(IsShown(PopupType::ConfirmWindow));

    RefuseWritesOf("nothing at all");
    SaveNow();
    Step();
    Play("until-window ConfirmWindow \n expect-text Saving again");
    EXPECT_EQ(SaveFile<PlayerProgressData>("progress").Load()->HardCurrency, 2);
}

TEST_F(ProgressStorageTest, NothingIsWrittenUntilTheKeyIsOnDisk) {
    const SaveFile<InstallationDataModel> file("purchases");
    RefuseWritesOf("EncryptionKey");
    file.Save(Make<InstallationDataModel>());
    EXPECT_EQ(Logged.TakeErrors("Save FAILED:"), 1);
    EXPECT_GE(Logged.TakeErrors("No space left"), 1);
    RefuseWritesOf("nothing at all");
    EXPECT_FALSE(Files::Exists(DataPath("purchases.bin")));

    file.Save(Make<InstallationDataModel>());
    Quit();
    EXPECT_TRUE(file.Load());
}

TEST_F(ProgressStorageTest, PermanentUpgradesNeverFallAndSeedANewRecord) {
    StartGame();
    for (const int level : {4, 2}) {
        ServiceEventBus::Publish(EventBuildingUpgraded{
            .LocationId = "Location0",
            .Building = Get::Service<BuildingsSystem>()->GetBuildingById("Reception"),
            .BuildingId = "Reception",
            .UpgradeId = "Desk",
            .Level = level,
            .IsPermanent = true});
    }
    const ProgressSurfingService& surfing = *Get::Service<ProgressSurfingService>();
    EXPECT_EQ(surfing.GetBuilding("Location0", "Reception", false)->Upgrades.At("Desk"), 2);
    surfing.GetOrCreateLocation("Location0")->Buildings.Clear();
    EXPECT_FALSE(surfing.GetBuilding("Location0", "Reception", false));
    EXPECT_EQ(surfing.GetBuilding("Location0", "Reception", true)->Upgrades.At("Desk"), 4);
}

TEST_F(ProgressStorageTest, FactsAreMirroredIntoTheSave) {
    StartQuietGame();
    const auto landmark = Get::Service<ProgressSurfingService>()->GetLandmark("Location1");
    landmark->EndBuildingTime = DateTime(2025, 3, 4, 12);
    for (int i = 0; i < 2; ++i) {
        ServiceEventBus::Publish(EventLandmarkTimeSkip{.IsHard = true, .LocationId = "Location1"});
        ServiceEventBus::Publish(EventTutorialModuleCompleted{.CompletedModuleId = "Welcome"});
        RunFor(1.1f);
    }
    EXPECT_EQ(landmark->EndBuildingTime, DateTime(2025, 3, 4, 11));
    EXPECT_EQ(ToJsonText(landmark->SkipsData), R"({"1":60})");
    EXPECT_EQ(Join(CloudReasons, " "), "EventTutorialModuleCompleted;PeriodicSavingRoutine;");
}

TEST_F(ProgressStorageTest, StatisticsAreWrittenEveryTenSecondsOrOnRequest) {
    StartGame();
    const auto secondsToNextWrite = [&] {
        const auto last = Statistic().SessionEvent;
        const DateTime start = DateTime::UtcNow();
        EXPECT_TRUE(RunUntil([&] { return Statistic().SessionEvent != last; }));
        return (DateTime::UtcNow() - start).TotalSeconds();
    };
    RunFor(4);
    secondsToNextWrite();
    EXPECT_NEAR(secondsToNextWrite(), 10, 0.5);
    Get::Service<Data::GameStatisticService>()->Save();
    EXPECT_NEAR(secondsToNextWrite(), 1, 0.1);
}

} // namespace
} // namespace Testing
