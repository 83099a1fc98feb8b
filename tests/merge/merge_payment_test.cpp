// Purchases on the merge board against a kill at every step of their writes, and the records of
// payments that no purchase can have made.
#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "merge/model/merge_shop_view_origins.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/shop/merge_shop_windows.h"
#include "merge_test_support.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/progress/progress_storage_service.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/windows/popup_manager.h"

#include <iostream>

namespace Testing {
namespace {

using namespace Merge;

class MergePaymentTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static Shared<MergeEconomy> Economy() {
        return EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
    }
    static void Bind() { Get::Service<MergeService>()->InitMergeService(Economy(), nullptr); }
    void Confirm() { Play("until-window ConfirmWindow \n tap ConfirmWindow/Yes \n wait 1"); }

    // The gems held, and what the board holds that gems buy, at its price.
    static long long Worth() {
        return static_cast<long long>(GameState::Held(CurrencyType::Hard)) +
               PurchasesWorth(*Board(), *Economy());
    }
};

} // namespace

// Each purchase on the board writes the board and the progress. A kill may leave the data folder
// as it stood after any change of a file; each is put back in turn, and at the next start the gems
// with what the board holds are worth what they were before: nothing is given, nothing is lost.
TEST_F(MergePaymentTest, AKillAfterAnyWriteOfAPurchaseSettlesItOnce) {
    const struct {
        const char* Kind;
        std::function<void()> Buy;
    } purchases[] = {
        {"energy",
         [this] {
             Get::Service<MergeEnergyPurchaseService>()->BuyFullEnergy();
             Confirm();
         }},
        {"chest",
         [this] {
             ViewEventBus::Publish(EventMergeChestPurchased{
                 .ViewOrigin = Get::ViewVars().MergeChestShopOrigins.Value().First()});
             Confirm();
         }},
        {"piece",
         [this] {
             ViewEventBus::Publish(EventMergeItemPurchased{
                 .ViewOrigin = Get::ViewVars().MergeShopItemsViewOrigins.Value().First()});
             Confirm();
         }},
        {"new offers",
         [this] {
             ViewEventBus::Publish(EventRequestRefreshMergeShopItems{});
             PopupManager::Instance()
                 ->GetPopupByType<MergeShopRefreshWindow>(PopupType::MergeShopRefreshWindow)
                 ->PurchaseClicked();
             Confirm();
         }},
    };
    for (const auto& purchase : purchases) {
        SCOPED_TRACE(purchase.Kind);
        Bind();
        GameState::Hold(CurrencyType::Hard, 1000);
        Get::Service<MergeStorageService>()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(2);
        Utils::FinishPendingWrites();
        const long long before = Worth();
        const int expiry = Board()->MergeShopDataModel.First().ItemExpiredTime;
        const FolderAtStep folder(DataPath(""));

        const auto disk = std::make_shared<NotingDisk>();
        Process::Current().Provide<IFileSystem>(disk);
        purchase.Buy();
        RunFor(2);
        Utils::FinishPendingWrites();
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        const std::vector<NotingDisk::Step> steps = disk->Steps();
        ASSERT_LT(Worth(), before + 1000) << "nothing was bought";
        // New offers are worth what they cost while they are new.
        const bool isRefresh = std::string(purchase.Kind) == "new offers";
        const auto bought = [&] {
            return isRefresh && Board()->MergeShopDataModel.First().ItemExpiredTime != expiry ? 10
                                                                                              : 0;
        };
        EXPECT_EQ(Worth() + bought(), before);

        for (size_t count = 0; count <= steps.size(); ++count) {
            SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
            Quit([&] { folder.PutBack(steps, count); });
            StartGame();
            Bind();
            EXPECT_EQ(Worth() + bought(), before);
        }
        std::cout << Format("{0}: killed after each of its {1} changes of files and before the "
                            "first; settled once each time\n",
                            purchase.Kind, steps.size());
    }
}

// A record of a payment is for no more than one purchase on the board can cost. A larger one, in
// the board's file or in the progress, is refused and logged, and neither charged nor paid back.
TEST_F(MergePaymentTest, ARecordAboveWhatAnyPurchaseCostsIsRefused) {
    // The shipped event's dearest purchase is its third energy refill, for 40 gems.
    ASSERT_EQ(Economy()->MostPurchaseCost(), 40);
    const struct {
        const char* Board;
        const char* Unstored;
        float Gems;
        int Refused;
    } cases[] = {
        {R"([{"id": 1, "gems": 2147483647}, {"id": 2, "gems": 2147483647}])", nullptr, 1000, 2},
        {R"([{"id": 1, "gems": 40}, {"id": 2, "gems": 41}])", nullptr, 960, 1},
        {R"([{"id": 1, "gems": -50}])", nullptr, 1000, 1},
        {"[]", "1:2147483647", 1000, 1},
        {"[]", "1:40", 1040, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Board + std::string(" ") + (c.Unstored ? c.Unstored : ""));
        GameState::Hold(CurrencyType::Hard, 1000);
        auto& keys = GameState::Progress().UserKeyValueProperty;
        keys.Set("MergePaymentsSettled", c.Unstored ? "1" : "0");
        if (c.Unstored)
            keys.Set("MergePaymentsUnstored", c.Unstored);
        else
            keys.Remove("MergePaymentsUnstored");
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        Utils::FinishPendingWrites();
        SerializationFactory::WriteText(Format(R"({{"field": [], "payments": {0}}})", c.Board),
                                        Data::Serialization::DataProviders::FileGameDataWriter(
                                            DataPath(MergeStorageService::FileName)),
                                        true);
        Restart();
        EXPECT_EQ(Logged.TakeErrors("is not what a purchase on the merge board can cost"),
                  c.Refused);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        // Refused for good: the next start neither charges it nor logs it again.
        Restart();
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        EXPECT_EQ(Logged.TakeErrors("is not what a purchase on the merge board can cost"), 0);
        Files::Delete(DataPath(MergeStorageService::FileName));
    }
}

} // namespace Testing
