// Products sold in the store, one of each kind and two asked for in one frame, against a kill after
// every change of a file that the sale and its grant make: the store delivers a sale until the game
// confirms it, and the next start must find it granted once, whatever write the kill came after.
#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/platform/kits/stand_ins.h"
#include "features/model/feature_events.h"
#include "features/model/feature_save_records.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/model/iap_events.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/statistics/installation_data_storage_service.h"
#include "support/file_damage.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "ui/localization/lang.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace Testing {
namespace {

class StoreKillTest : public GameTest, public testing::WithParamInterface<const char*> {
protected:
    // Started, with a few gems and a piggy bank to break, written.
    void SetUp() override {
        Settings.StoreTestMode = true;
        StartGame();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        GameState::Hold(CurrencyType::Hard, 10);
        GameState::Progress().PiggyBankModel->BankValue = 3000;
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
    }

    // What a sale may give: gems, cards, the bag, the piggy bank's coins, the reward cards, the
    // season pass, the managers, the subscriptions and the offers bought; and the installation's
    // count of the sales, which opens and closes the catalogue's bundles.
    static std::string Holdings() {
        const PlayerProgressData& progress = GameState::Progress();
        const InstallationDataModel& installation = GameState::Installation();
        const PiggyBankModel& bank = *progress.PiggyBankModel;
        return Format(
            "gems {0}\ncards {1}\nbag {2}\npiggy bank {3} bought {4}\nreward cards {5}\n"
            "pass {6}\nmanagers {7} {8}\nsubscriptions {9} {10}\nweekly {11}\n"
            "sales counted {12}, latest {13}, in the event {14}",
            progress.HardCurrency, ToJsonText(progress.Pets), ToJsonText(progress.InventoryItems),
            bank.BankValue, bank.PurchasesCount, ToJsonText(progress.TripleRewardsModels),
            ToJsonText(progress.GamePassDatas), ToJsonText(progress.SpecialOffers),
            ToJsonText(installation.Managers), ToJsonText(progress.SubscriptionModel),
            // By name: a sale made again later ends later.
            Join(installation.SubscriptionModel.Keys(), " "), ToJsonText(progress.WeeklyOfferModel),
            ToJsonText(installation.IapPurchaseData), ToJsonText(installation.LastTenIaps),
            ToJsonText(installation.EventsPurchases));
    }

    // The products of the row: one, or several bought in one frame ("a+b").
    static List<std::string> Products() { return Split(GetParam(), '+'); }
    static int Sales() { return Products().Count(); }
    // The player buys the products of the row.
    static void Buy() {
        for (const std::string& product : Products()) {
            if (product == "piggy_bank")
                ViewEventBus::Publish(EventRequestClaimPiggyBankReward{});
            else
                ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = product});
        }
    }
    // The change of a file after which the store has noted the row's last sale; before it, not
    // everything was sold. The count of changes where the store noted none.
    static size_t SoldAt(const std::vector<NotingDisk::Step>& steps) {
        int notes = 0;
        for (size_t at = 0; at < steps.size(); ++at)
            if (steps[at].Path.ends_with(StoreStandIn::RecordName) && ++notes == Sales()) return at;
        return steps.size();
    }
    // Counts the sale's reports (with its revenue) that the game in play sends.
    void CountReports(std::atomic<int>& count) {
        Get::Service<AnalyticsService>()->Events->SendEvent.Add(
            this, [&count](const AnalyticsEventData& e) {
                if (e.Title == "PurchaseSuccess") ++count;
            });
    }
    // Two starts with room after the game ended: each holds what the sale gave, `after`, once,
    // with nothing left for the store to deliver; the reports of the sale, counted in `Reported`
    // from its run on, are one in all, or at most one where the request never reached the disk in
    // that run, so that the sale delivered again is none that this device is known to have asked.
    void ExpectGrantedOverTwoStarts(const std::string& after, const std::string& store,
                                    bool isRequestKept = true) {
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(Format("start {0} with room{1}", start + 1, store));
            StartGame([this] { CountReports(Reported); });
            Settle();
            const std::string found = Holdings();
            EXPECT_TRUE(found == after) << "found:\n" << found << "\nafter:\n" << after;
            EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
            Quit();
        }
        if (isRequestKept)
            EXPECT_EQ(Reported, Sales()) << "reports of the sales in all";
        else
            EXPECT_LE(Reported, Sales()) << "reports of the sales in all";
    }
    // The sale made once on a disk that notes its changes of files: the holdings before and after
    // it, the folder as it was before and those changes.
    struct Sold {
        std::string Before;
        FolderAtStep Folder;
        std::vector<NotingDisk::Step> Steps;
        std::string After;
    };
    Sold SellOnce() {
        std::string before = Holdings();
        FolderAtStep folder(DataPath(""));
        std::vector<NotingDisk::Step> steps = DiskStepsOf(Buy);
        Utils::FinishPendingWrites();
        Step(2);
        return {std::move(before), std::move(folder), std::move(steps), Holdings()};
    }
    // The folder put back as it stood before the sale and started there, the sale made again on
    // `disk`, its reports counted in `Reported`.
    void BuyAgainOn(const std::shared_ptr<IFileSystem>& disk, const FolderAtStep& folder,
                    const std::string& before) {
        Quit([&] { folder.PutBack({}, 0); });
        StartGame();
        Settle();
        ASSERT_EQ(Holdings(), before);
        Process::Current().Provide<IFileSystem>(disk);
        Reported = 0;
        CountReports(Reported);
        Buy();
    }
    // A few seconds of a start, with the network's time, for the store's deliveries and the writes.
    void Settle() {
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        RunFor(2);
        Utils::FinishPendingWrites();
        Step(2);
    }

    std::atomic<int> Reported = 0;
};

} // namespace

// The sale's report (with its revenue) is sent once in all, whichever change the kill came after:
// the start after sends it where the run did not.
TEST_P(StoreKillTest, ASaleIsGrantedOnceWhereverAKillEndsTheGame) {
    const std::string product = GetParam();
    const std::string before = Holdings();
    const FolderAtStep folder(DataPath(""));

    // Counted in the run of the sale, and in each start after a kill from its first frame on.
    std::atomic<int> reported = 0;
    std::atomic<int> reportedAgain = 0;
    CountReports(reported);
    const auto disk = std::make_shared<NotingDiskAnd<int>>([&] { return reported.load(); });
    const std::vector<NotingDisk::Step> steps = DiskStepsOf(Buy, disk);
    Utils::FinishPendingWrites();
    Step(2);
    const std::string after = Holdings();
    ASSERT_NE(after, before) << "nothing was granted";
    ASSERT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
    EXPECT_EQ(reported, Sales());

    // Before the store's own note of the sale, nothing was sold.
    const size_t sold = SoldAt(steps);
    ASSERT_LT(sold, steps.size()) << "the store noted no sale";
    int betweenTheCopies = 0;
    // The files kept twice that the sale writes, named before the kills: nothing of the game
    // stands between them.
    const std::pair<std::string, std::string> keptTwice[] = {
        {"progress.bin", DataPath("progress.bin")},
        {"installation_data.bin", DataPath("installation_data.bin")}};
    for (size_t count = sold + 1; count <= steps.size(); ++count) {
        // Killed between the save or the installation's data and its copy, also with that file
        // then damaged: its copy is of the write before, which the store has not been told of yet.
        std::optional<std::string> between;
        for (const auto& [name, path] : keptTwice)
            if (IsBetweenAFileAndItsCopy(steps, count, name)) between = path;
        for (const bool isDamaged : {false, true}) {
            if (isDamaged && !between) continue;
            betweenTheCopies += isDamaged;
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files: {2}{3}", count,
                                steps.size(), steps[count - 1].Path,
                                isDamaged ? ", and then that file damaged" : ""));
            Quit([&] {
                folder.PutBack(steps, count);
                if (isDamaged)
                    Host::Disk().Write(*between,
                                       FileDamage::FlippedBit(*Host::Disk().Read(*between)));
            });
            const int reportedBefore = disk->After(count);
            reportedAgain = 0;
            StartGame([&] { CountReports(reportedAgain); });
            ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
            RunFor(2);
            Utils::FinishPendingWrites();
            Step(2);
            const std::string found = Holdings();
            EXPECT_TRUE(found == after) << "found:\n" << found << "\nafter:\n" << after;
            EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
            EXPECT_EQ(reportedBefore + reportedAgain, Sales())
                << reportedBefore << " reports before the kill, " << reportedAgain << " after";
        }
    }
    std::cout << Format("{0}: killed after each of its {1} changes of files from the sale on, "
                        "{2} of them between the save or the installation's data and its copy, "
                        "also with that file then damaged; granted once each time\n",
                        product, steps.size() - sold, betweenTheCopies);
}

// Killed after each change of a file that the sale makes from the store's note of it on, and
// started again on a disk that is still full, as a phone's that ran out of room and battery at
// once, the store delivering what waits twice there: that start tells the player that the game is
// not saved, and the starts after, with room, find the sale granted once, nothing confirmed to the
// store that no write held.
TEST_P(StoreKillTest, ASaleKilledAnywhereIsGrantedOnceThoughTheNextStartFindsTheDiskFull) {
    const auto [before, folder, steps, after] = SellOnce();
    ASSERT_NE(after, before) << "nothing was granted";
    const size_t sold = SoldAt(steps);
    ASSERT_LT(sold, steps.size()) << "the store noted no sale";
    const std::string told = Lang::Get("Save.FailedTitle", ESheet::Common);
    for (size_t count = sold + 1; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files: {2}, then a start on the "
                            "full disk",
                            count, steps.size(), steps[count - 1].Path));
        const auto full = std::make_shared<FillingDisk>(0, StoreStandIn::RecordName);
        FileSystem = full;
        Quit([&] { folder.PutBack(steps, count); });
        Reported = 0;
        StartGame([this] { CountReports(Reported); });
        Settle();
        // The store, told of nothing, delivers what waits once more.
        Outside<StoreStandIn>().DeliverUnconfirmed();
        Settle();
        if (full->IsFull()) EXPECT_TRUE(Contains(Play("tree"), told)) << "the player was not told";
        FileSystem = nullptr;
        Quit();
        Logged.TakeErrors("No space left on device");
        ExpectGrantedOverTwoStarts(after, "", false);
        Logged.TakeErrors("No space left on device");
    }
    std::cout << Format("{0}: killed after each of its {1} changes of files from the sale on, each "
                        "start after on a full disk; granted once each time\n",
                        GetParam(), steps.size() - sold);
}

// The disk fills up at each write that the sale and its grant make in turn, and the game ends on
// it, or finds room again as it plays on. Whatever the store was told, the sale is granted once: at
// once if its grant reached the disk, and otherwise when the store delivers it again, and never
// twice on the starts after; and what the installation's data keep of it (a manager, the count)
// reaches the disk before the store is told.
TEST_P(StoreKillTest, ASaleIsGrantedOnceWhereverTheDiskFillsUp) {
    const std::string product = GetParam();
    const auto [before, folder, steps, after] = SellOnce();
    ASSERT_NE(after, before) << "nothing was granted";
    size_t writes = 0;
    for (const NotingDisk::Step& step : steps)
        if (step.Bytes && !step.Path.ends_with(StoreStandIn::RecordName)) ++writes;
    ASSERT_GT(writes, 0);

    for (const bool isRoomAgain : {false, true}) {
        for (size_t room = 0; room < writes; ++room) {
            SCOPED_TRACE(Format("the disk full after {0} of the sale's {1} writes{2}", room, writes,
                                isRoomAgain ? ", with room again a moment later" : ""));
            const auto disk = std::make_shared<FillingDisk>(room, StoreStandIn::RecordName);
            ASSERT_NO_FATAL_FAILURE(BuyAgainOn(disk, folder, before));
            RunFor(2);
            Utils::FinishPendingWrites();
            Step(2);
            // The last writes may be timed saves that came after the sale in the run counted.
            if (room == 0) ASSERT_TRUE(disk->IsFull()) << "the sale wrote nothing";
            if (isRoomAgain) {
                Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
                // Two of the timed saves of the progress.
                RunFor(10);
                Utils::FinishPendingWrites();
                Step(2);
            }
            Logged.TakeErrors("No space left on device");
            const bool confirmed = Outside<StoreStandIn>().Unconfirmed().IsEmpty();
            // Each request's write before the store's note of its sale, or any later write of the
            // installation's once there was room again.
            const std::string installation =
                Data::InstallationDataStorageService::FileName + std::string(".bin");
            bool isRequestKept = true;
            bool isThisRequestKept = false;
            int notes = 0;
            for (const NotingDisk::Step& step : disk->Steps()) {
                if (step.Path.ends_with(StoreStandIn::RecordName)) {
                    isRequestKept = isRequestKept && isThisRequestKept;
                    isThisRequestKept = false;
                    if (++notes == Sales()) break;
                    continue;
                }
                isThisRequestKept = isThisRequestKept || step.Path.ends_with(installation);
            }
            if (notes < Sales()) isRequestKept = isRequestKept && isThisRequestKept;
            isRequestKept = isRequestKept || isRoomAgain;
            // Ended, on the full disk as a kill or a quit leaves it or with room; then started
            // with room twice.
            Quit();
            ExpectGrantedOverTwoStarts(
                after, confirmed ? ", the store told of the grant" : ", the store still delivering",
                isRequestKept);
            // What the end on the full disk could not write; the next room's start follows.
            Logged.TakeErrors("No space left on device");
        }
    }
    std::cout << Format("{0}: the disk filled at each of its {1} writes, to the end and for a "
                        "moment; granted once each time\n",
                        product, writes);
}

// One write of the sale and its grant refused in turn, as a disk full for a moment refuses it, and
// the game plays on: the sale is granted once, in the run or when the store delivers it again, and
// never twice on the starts after; also where a kill then ends the run before its end writes again.
TEST_P(StoreKillTest, ASaleIsGrantedOnceWhicheverWriteIsRefused) {
    const std::string before = Holdings();
    const FolderAtStep folder(DataPath(""));
    Buy();
    Settle();
    const std::string after = Holdings();
    ASSERT_NE(after, before) << "nothing was granted";
    size_t refused = 0;
    int killed = 0;
    for (;; ++refused) {
        SCOPED_TRACE(Format("the sale's write {0} refused", refused));
        const auto disk = std::make_shared<RefusingOnceDisk>(refused);
        ASSERT_NO_FATAL_FAILURE(BuyAgainOn(disk, folder, before));
        RunFor(2);
        Utils::FinishPendingWrites();
        Step(2);
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        Logged.TakeErrors("No space left on device");
        if (disk->Refused().empty()) break;
        SCOPED_TRACE(disk->Refused());
        const std::vector<NotingDisk::Step> steps = disk->Steps();
        Quit();
        ExpectGrantedOverTwoStarts(after, "");
        Logged.TakeErrors("No space left on device");
        // A second fault: the game killed after any change of a file that the run made from the
        // store's note of the sale on, before its end could write again what was refused. For a
        // single sale: two sales' kills after each of their refusals would take minutes.
        const size_t sold = Sales() == 1 ? SoldAt(steps) : steps.size();
        for (size_t count = sold + 1; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("and then killed after {0} of {1} changes of files: {2}", count,
                                steps.size(), steps[count - 1].Path));
            Quit([&] { folder.PutBack(steps, count); });
            StartGame();
            Settle();
            const std::string found = Holdings();
            EXPECT_TRUE(found == after) << "found:\n" << found << "\nafter:\n" << after;
            EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
            ++killed;
        }
    }
    std::cout << Format("{0}: each of its {1} writes refused in turn, and then the game ended, or "
                        "killed after each change of a file from the sale on ({2} kills); "
                        "granted once each time\n",
                        GetParam(), refused, killed);
}

// One file that the sale puts in place cannot be written for good (its write, its sync or the
// rename into its place refused, in turn from file to file) while the others still can, and the
// game plays on through its timed saves before it is ended there; the starts after, with room,
// find the sale granted once.
TEST_P(StoreKillTest, ASaleIsGrantedOnceWhereOneOfItsFilesCannotBeWritten) {
    const auto [before, folder, steps, after] = SellOnce();
    ASSERT_NE(after, before) << "nothing was granted";
    const List<std::string> names = NamesPutInPlace(steps);
    ASSERT_FALSE(names.IsEmpty());

    const std::string told = Lang::Get("Save.FailedTitle", ESheet::Common);
    for (int i = 0; i < names.Count(); ++i) {
        const FailingStepDisk::Failing kind = FailingStepDisk::InTurn(i);
        SCOPED_TRACE(Format("{0} with {1}", names[i], FailingStepDisk::Describe(kind)));
        const auto disk = std::make_shared<FailingStepDisk>(kind, "/" + names[i]);
        ASSERT_NO_FATAL_FAILURE(BuyAgainOn(disk, folder, before));
        // Two of the timed saves of the progress.
        RunFor(10);
        Utils::FinishPendingWrites();
        Step(2);
        EXPECT_GT(disk->Failed(), 0) << "the file was written";
        // The store's own file is no save of the game's.
        if (!names[i].starts_with(StoreStandIn::RecordName))
            EXPECT_TRUE(Contains(Play("tree"), told)) << "the player was not told";
        Quit();
        Logged.TakeErrors(names[i]);
        ExpectGrantedOverTwoStarts(after, "", false);
        Logged.TakeErrors(names[i]);
    }
    std::cout << Format("{0}: each of its {1} files refused for good in turn ({2}); granted once "
                        "each time\n",
                        GetParam(), names.Count(), Join(names, ", "));
}

INSTANTIATE_TEST_SUITE_P(Products, StoreKillTest,
                         testing::Values("piggy_bank", "starter_bundle", "all_harthold_pass",
                                         "manager_ads_off", "manager_brewery_double_profit_week",
                                         "triple_card_gold", "guild_membership",
                                         // Two sales asked for in one frame.
                                         "manager_ads_off+gems_pouch"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::ranges::replace(name, '+', '_');
                             return name;
                         });

} // namespace Testing
