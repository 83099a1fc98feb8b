// Purchases for gems away from the merge board, against a kill at every change of a file that
// they make: a card chest, a daily boost and a weekly pack; and a gem pack bought in the store.
#include "cards/chests/card_chest_service.h"
#include "cards/model/card_events.h"
#include "core/storage/utils.h"
#include "core/time/network_time_helper.h"
#include "engine/platform/files.h"
#include "engine/platform/kits/stand_ins.h"
#include "host/storage/data_folder.h"
#include "host/storage/disk.h"
#include "merge/model/merge_economy.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "shop/daily/daily_boost_services.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "shop/weekly/weekly_offer_service.h"
#include "state/balance/economy_utils.h"
#include "state/income/paid_offer_service.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "support/backend_game_test.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace Testing {
namespace {

// The game starts on a Monday at noon, while the weekly pack of the early week is on sale.
class ShopPurchaseKillTest : public GameTest {
protected:
    void SetUp() override {
        Settings.StoreTestMode = true;
        StartGame();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    }
    void Confirm() { Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1"); }

    // What a purchase for gems changes in the progress: the gems, the cards, the bag, the marks of
    // the weekly packs bought and the days of the boosts bought.
    static std::string Holdings() {
        const PlayerProgressData& progress = GameState::Progress();
        return Format("gems {0}\ncards {1}\nbag {2}\nweekly {3}\nboost {4}", progress.HardCurrency,
                      ToJsonText(progress.Pets), ToJsonText(progress.InventoryItems),
                      ToJsonText(progress.WeeklyOfferModel),
                      progress.ActionEventUnixTime.GetOr(DailyIncomeBoostService::GroupId));
    }
};

} // namespace

// Each purchase changes the progress, and some of them other files too. A kill may leave the data
// folder as it stood after any change of a file; each is put back in turn, and the next start finds
// the purchase whole or not at all: nothing given, nothing lost.
TEST_F(ShopPurchaseKillTest, AKillAfterAnyWriteOfAPurchaseFindsItWholeOrNotAtAll) {
    const struct {
        const char* Kind;
        std::function<void()> Buy;
    } purchases[] = {
        {"card chest",
         [this] {
             const auto chest = Get::Service<CardChestService>()->LoadedChests().FirstOrDefault(
                 [](const auto& c) { return c->RarityType == RarityType::Rare; });
             ASSERT_TRUE(chest);
             ViewEventBus::Publish(EventRequestPurchasePetChestItem{.ItemId = chest->StoreId});
             Confirm();
         }},
        {"boost",
         [this] {
             ViewEventBus::Publish(EventRequestPurchaseDailyBoost{
                 .Data = Get::GlobalEconomy().DailyIncomeBoostDataList.First()});
             Confirm();
         }},
        {"weekly pack",
         [this] {
             const auto offer =
                 EconomyUtils::GetEconomy<WeeklyOffersEconomy>()->WeeklyOfferData.FirstOrDefault(
                     [](const auto& o) { return o->Id == "weekly_early_week"; });
             ASSERT_TRUE(offer);
             ViewEventBus::Publish(
                 EventWeeklyOfferPurchase{.WeeklyOfferData = offer, .AnalyticsKey = "Test"});
             Confirm();
         }},
    };
    for (const auto& purchase : purchases) {
        SCOPED_TRACE(purchase.Kind);
        GameState::Hold(CurrencyType::Hard, 1000);
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        const std::string before = Holdings();
        const FolderAtStep folder(DataPath(""));

        const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { purchase.Buy(); });
        const std::string after = Holdings();
        ASSERT_NE(after, before) << "nothing was bought";
        ASSERT_LT(GameState::Held(CurrencyType::Hard), 1000);

        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
            Quit([&] { folder.PutBack(steps, count); });
            StartGame();
            ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
            const std::string found = Holdings();
            EXPECT_TRUE(found == before || found == after) << "found:\n"
                                                           << found << "\nbefore:\n"
                                                           << before << "\nafter:\n"
                                                           << after;
        }
        std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                            "first; found whole or not at all each time\n",
                            purchase.Kind, steps.size());
        // The next purchase starts from the purchase whole.
        Quit([&] { folder.PutBack(steps, steps.size()); });
        StartGame();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        PopupManager::Instance()->HidePopupByType(PopupType::ConfirmWindow);
    }
}

// Goods of a purchase for gems that are kept in a file of their own, as an event's content may sell
// them in the weekly pack: crates for the merge board, which wait in the held pieces' file until a
// merge event binds the board, or join the queue of the board that is bound; and a manager, which
// the installation's data keep. A kill after any change of a file that the purchase makes, and a
// disk that fills up at any of its writes, leave the goods with their price taken, or neither.
TEST_F(ShopPurchaseKillTest, GoodsKeptApartBoughtForGemsAreFoundPaidForOrNotAtAll) {
    static constexpr int Crates = 2;
    // Held for a board, or queued on the one bound.
    const auto pieces = [] {
        const Shared<MergeModel>& board = Get::Service<MergeStorageService>()->Model();
        return Get::Service<MergeRewardService>()->HeldElements().Count() +
               (board ? board->RewardsQueue.Count() : 0);
    };
    const auto bindTheBoard = [] {
        Get::Service<MergeService>()->InitMergeService(
            EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent"), nullptr);
    };
    const struct {
        const char* Kind;
        std::function<void(RewardArray&)> Add;
        // At each start, before the goods are counted.
        std::function<void()> Prepare;
        std::function<int()> Count;
        int Given;
        // The file that keeps them.
        const char* KeptIn;
    } cases[] = {
        {"crates held for a board",
         [](RewardArray& rewards) {
             rewards.MergeChestRewards.Add(
                 Make<MergeChestRewardEntity>(Crates, MergeChestType::SmallChest));
         },
         [] {}, pieces, Crates, MergeRewardService::HeldFileName},
        {"crates queued on the board",
         [](RewardArray& rewards) {
             rewards.MergeChestRewards.Add(
                 Make<MergeChestRewardEntity>(Crates, MergeChestType::SmallChest));
         },
         bindTheBoard, pieces, Crates, MergeRewardService::HeldFileName},
        {"a manager",
         [](RewardArray& rewards) {
             rewards.ManagerRewards.Add(
                 Make<ManagerRewardEntity>(1, ManagerOfferType::DoubleProfitRegular));
         },
         [] {},
         [] {
             return Get::Service<PaidOfferService>()->IsManagerBought(
                        ManagerOfferType::DoubleProfitRegular)
                        ? 1
                        : 0;
         },
         1, "installation_data"},
    };
    for (const auto& goods : cases) {
        SCOPED_TRACE(goods.Kind);
        goods.Prepare();
        GameState::Hold(CurrencyType::Hard, 1000);
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        if (Get::Service<MergeStorageService>()->Model())
            Get::Service<MergeStorageService>()->Save();
        RunFor(2);
        Utils::FinishPendingWrites();
        const int before = goods.Count();
        const FolderAtStep folder(DataPath(""));
        const auto buy = [&] {
            const auto offer =
                EconomyUtils::GetEconomy<WeeklyOffersEconomy>()->WeeklyOfferData.FirstOrDefault(
                    [](const auto& o) { return o->Id == "weekly_early_week"; });
            goods.Add(*offer->RewardArray);
            ViewEventBus::Publish(
                EventWeeklyOfferPurchase{.WeeklyOfferData = offer, .AnalyticsKey = "Test"});
            Confirm();
        };
        const std::vector<NotingDisk::Step> steps = DiskStepsOf(buy);
        const int price = 1000 - static_cast<int>(GameState::Held(CurrencyType::Hard));
        ASSERT_GT(price, 0) << "nothing was paid";
        ASSERT_EQ(goods.Count(), before + goods.Given) << "nothing was given";
        // At the next start: the goods with their price taken, or neither. Whether bought.
        const auto startPaidForOrNot = [&] {
            StartGame();
            EXPECT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
            goods.Prepare();
            const int found = goods.Count();
            const int gems = static_cast<int>(GameState::Held(CurrencyType::Hard));
            const bool isBought = found == before + goods.Given && gems == 1000 - price;
            EXPECT_TRUE(isBought || (found == before && gems == 1000))
                << found - before << " found, " << gems << " gems held, the price " << price;
            return isBought;
        };

        int bought = 0;
        std::optional<size_t> firstBought;
        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
            Quit([&] { folder.PutBack(steps, count); });
            const bool isBought = startPaidForOrNot();
            bought += isBought;
            if (isBought && !firstBought) firstBought = count;
        }
        // Killed once the progress holds the purchase and before its charge: the next start
        // charges it, on a disk that refuses the file that keeps the goods until the game ends
        // there. The start after, with room, finds them bought.
        ASSERT_TRUE(firstBought);
        {
            SCOPED_TRACE(Format("killed after {0} changes, then {1} refused at the start",
                                *firstBought, goods.KeptIn));
            Quit([&] { folder.PutBack(steps, *firstBought); });
            const auto refusing = std::make_shared<FailingStepDisk>(
                FailingStepDisk::Failing::Write, std::string("/") + goods.KeptIn);
            StartGame([&] { Process::Current().Provide<IFileSystem>(refusing); });
            ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
            goods.Prepare();
            RunFor(2);
            Utils::FinishPendingWrites();
            EXPECT_GT(refusing->Failed(), 0) << goods.KeptIn << " was written";
            Quit();
            Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
            Logged.TakeErrors(goods.KeptIn);
            EXPECT_TRUE(startPaidForOrNot()) << "not bought";
        }
        const auto writes = static_cast<size_t>(std::ranges::count_if(
            steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));
        int boughtOnAFullDisk = 0;
        for (size_t room = 0; room < writes; ++room) {
            SCOPED_TRACE(
                Format("the disk full after {0} of the purchase's {1} writes", room, writes));
            Quit([&] { folder.PutBack(steps, 0); });
            StartGame();
            ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
            goods.Prepare();
            Process::Current().Provide<IFileSystem>(std::make_shared<FillingDisk>(room, ""));
            buy();
            RunFor(2);
            Utils::FinishPendingWrites();
            Quit();
            // What the end on the full disk could not write.
            Logged.TakeErrors("No space left on device");
            boughtOnAFullDisk += startPaidForOrNot();
        }
        // Two faults: one write refused, as a disk full for a moment refuses it, each in turn, and
        // the game then killed after any change of a file that it made from the refused write on
        // (before it, the folder stands as a kill of the purchase alone leaves it).
        int refusedThenKilled = 0;
        int boughtAfterARefusal = 0;
        for (size_t refused = 0; refused < writes; ++refused) {
            SCOPED_TRACE(Format("the purchase's write {0} of {1} refused", refused, writes));
            Quit([&] { folder.PutBack(steps, 0); });
            StartGame();
            ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
            goods.Prepare();
            const auto disk = std::make_shared<RefusingOnceDisk>(refused);
            const std::vector<NotingDisk::Step> made = DiskStepsOf(buy, disk);
            Logged.TakeErrors("No space left on device");
            SCOPED_TRACE(disk->Refused());
            size_t from = 0;
            for (size_t written = 0; from < made.size() && written < refused; ++from)
                if (made[from].Bytes) ++written;
            for (size_t count = from; count <= made.size(); ++count) {
                SCOPED_TRACE(
                    Format("killed after {0} of {1} changes of files", count, made.size()));
                Quit([&] { folder.PutBack(made, count); });
                boughtAfterARefusal += startPaidForOrNot();
                ++refusedThenKilled;
            }
        }
        std::cout << Format("{0}: killed after each of the purchase's {1} changes of files and "
                            "before the first, {2} found it bought; the disk full at each of its "
                            "{3} writes, {4} found it bought; each write refused and then a kill "
                            "after each change, {5} kills, {6} found it bought; the others found "
                            "neither\n",
                            goods.Kind, steps.size(), bought, writes, boughtOnAFullDisk,
                            refusedThenKilled, boughtAfterARefusal);
        Quit([&] { folder.PutBack(steps, 0); });
        StartGame();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
    }
}

// A gem pack is sold once the store has noted the sale; whatever write of the game a kill comes
// after, the next start finds the pack granted once: the store delivers it again until the game
// confirms it, a write after the grant, and a delivery that the progress holds is not granted
// twice.
TEST_F(ShopPurchaseKillTest, AGemPackThatTheStoreSoldIsGrantedOnceWhereverAKillEndsTheGame) {
    GameState::Hold(CurrencyType::Hard, 10);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(2);
    Utils::FinishPendingWrites();
    const std::string before = Holdings();
    const FolderAtStep folder(DataPath(""));

    const std::vector<NotingDisk::Step> steps = DiskStepsOf(
        [] { ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"}); });
    const std::string after = Holdings();
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), 70);
    // Confirmed on the frame after the write that holds the grant is on disk.
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());

    // Before the store's own note of the sale, nothing was sold.
    const std::string storeFile = StoreStandIn::RecordName;
    size_t sold = 0;
    while (sold < steps.size() && !steps[sold].Path.ends_with(storeFile)) ++sold;
    sold = sold < steps.size() ? sold + 1 : 0;
    for (size_t count = sold; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        StartGame();
        ASSERT_TRUE(RunUntil(NetworkTimeHelper::IsHaveNotCheatedTime));
        RunFor(2);
        Utils::FinishPendingWrites();
        Step(2);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), 70);
        EXPECT_TRUE(Holdings() == after) << "found:\n" << Holdings() << "\nafter:\n" << after;
        EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
    }
    std::cout << Format("gem pack: killed after each of its {0} changes of files from the sale "
                        "on; granted once each time\n",
                        steps.size() - sold + 1);
}

namespace {

class GemPackLedgerKillTest : public BackendGameTest {};

} // namespace

// Out of reach of the backend, a pack's gems wait in the ledger. A kill after the ledger has
// written them and before the progress holds the grant makes the next start grant the pack again:
// its gems are then the change that the ledger holds already, and the backend is given them once.
TEST_F(GemPackLedgerKillTest, AGemPackGrantedAgainAfterAKillReachesTheBackendOnce) {
    Settings.StoreTestMode = true;
    StartGame();
    WaitForLogin();
    ASSERT_TRUE(Settled());
    const int gems = BackendGems();
    Backend.Stop();
    RunFor(2);
    Utils::FinishPendingWrites();
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf(
        [] { ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = "gems_pouch"}); });
    ASSERT_EQ(GameState::Held(CurrencyType::Hard), gems + 60);
    size_t ledger = 0;
    while (ledger < steps.size() && !steps[ledger].Path.ends_with(".dat")) ++ledger;
    ASSERT_LT(ledger, steps.size()) << "the ledger never wrote the pack's gems";

    Quit([&] { folder.PutBack(steps, ledger + 1); });
    Logged.TakeErrors("Couldn't connect to server");
    Backend.Resume();
    StartGame();
    WaitForLogin();
    EXPECT_TRUE(Settled());
    EXPECT_EQ(BackendGems(), gems + 60);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), gems + 60);
    // Confirmed once the progress that holds the grant is on disk.
    Utils::FinishPendingWrites();
    Step(2);
    EXPECT_TRUE(Outside<StoreStandIn>().Unconfirmed().IsEmpty());
}

} // namespace Testing
