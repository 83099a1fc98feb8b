// Spends of coins and of tokens, which the gems ledger never hears of: a building bought, an
// upgrade, a hire and a step of the landmark for coins; a piece of the token event's picture and a
// card ordered for piastres. Each takes its price and gives what it bought in the progress. A kill
// after any change of a file that the spend makes, and a disk that fills up at any of its writes,
// leave at the next start what it bought with its price taken, or neither.
#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "core/storage/utils.h"
#include "events/model/live_events.h"
#include "events/token/token_event_special_logic.h"
#include "presentation/model/view_common_vars.h"
#include "state/balance/economy_utils.h"
#include "state/economy/gem_purchases.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/location_economy.h"
#include "state/wallet/token_system.h"
#include "support/game_state.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/model/events/building_events.h"
#include "world/model/landmark_economy_data.h"

#include <iostream>

namespace Testing {
namespace {

// The token event of this test, driven by hand on the shipped picture.
constexpr auto TheSpendPuzzle = "SpendPuzzle";
Shared<TokenEventSpecialLogic> TheSpendPuzzleLogic;

TokenType PuzzleTokens() {
    return EconomyUtils::GetEconomy<TokenEventEconomy>("Solvenday")->TokenType;
}

int Coins() { return static_cast<int>(GameState::Held(CurrencyType::Soft)); }

struct Spend {
    const char* Kind;
    // Makes the spend possible where it is not.
    std::function<void()> Prepare;
    // Gives the player what pays for it; the price.
    std::function<int()> Hold;
    std::function<void()> Buy;
    // What pays for it, as the player holds it.
    std::function<int()> Held;
    // The members of the progress that hold what it buys.
    List<std::string> Goods;
    // Whether each start undoes what `Prepare` did, which lives in the economy or the event.
    bool IsPreparedAtEachStart = false;
    // Paid in coins, which the inn's income and wages move meanwhile by far less than any price
    // here; tokens stand still.
    bool IsInCoins = true;
    // What it bought where the members cannot tell: the count of the picture's cells opened, each
    // drawn at random.
    std::function<std::string()> Bought = nullptr;
};

// Coins beyond the price, so that no wage left unpaid sends a worker home.
constexpr int CoinsBeside = 50'000;

int HoldCoinsFor(int price) {
    GameState::Hold(CurrencyType::Soft, static_cast<float>(price + CoinsBeside));
    return price;
}

const Spend Spends[] = {
    {"BuildingForCoins",
     {},
     [] {
         const auto room = Get::Service<BuildingsSystem>()->GetBuildingById("Room2");
         return HoldCoinsFor(static_cast<int>(room->PurchasePrice()));
     },
     [] { ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = "Room"}); },
     Coins,
     {"Locations/Location0/Buildings/Room2"}},
    {"UpgradeForCoins",
     [] {
         const auto room = Get::Service<BuildingsSystem>()->GetBuildingById("Room1");
         for (auto& level : room->GetUpgradeEconomy("Bed")->Levels) level.HardCurrency = false;
     },
     [] {
         const auto room = Get::Service<BuildingsSystem>()->GetBuildingById("Room1");
         return HoldCoinsFor(static_cast<int>(
             room->GetUpgradeEconomy("Bed")->Levels[room->GetUpgradeLevel("Bed")].PurchasePrice));
     },
     [] {
         ServiceEventBus::Publish(
             EventRequestBuildingUpgrade{.BuildingId = "Room1", .UpgradeId = "Bed"});
     },
     Coins,
     {"Locations/Location0/Buildings/Room1"},
     // The bed's prices in coins are set in the economy, which each start loads anew.
     true},
    {"Hire",
     {},
     [] {
         const auto reception =
             Get::Service<BuildingsSystem>()->GetBuildingById("Reception").As<ServiceBuilding>();
         return HoldCoinsFor(static_cast<int>(reception->BuildingEconomy().EmployeeHirePrice));
     },
     [] { ViewEventBus::Publish(EventRequestHireEmployee{.BuildingId = "Reception"}); },
     Coins,
     {"Locations/Location0/Employees"}},
    {"LandmarkStepForCoins",
     [] {
         // The inn's landmark sells its first step for coins, and the stars allow it.
         const auto landmark =
             EconomyUtils::GetEconomy<LocationEconomy>("Location0")->GetLandmark();
         landmark->LandmarkUpgrades[0].HardCurrency = false;
         landmark->LandmarkUpgrades[0].PurchasePrice = 20'000;
         Get::ViewVars().GlobalLocationStars.SetValue(landmark->RequiredStar);
     },
     [] { return HoldCoinsFor(20'000); },
     [] { ViewEventBus::Publish(EventUpgradeLandmark{}); },
     Coins,
     {"LandmarkModels/Location0"},
     // The step's price is set in the economy, which each start loads anew.
     true},
    {"PuzzlePiece",
     [] {
         auto setting = Make<TimeLimitedEventSettingData>();
         setting->EventId = TheSpendPuzzle;
         setting->StartAt = 1'000'000;
         setting->Duration = 3'600;
         const auto economy = EconomyUtils::GetEconomy<TokenEventEconomy>("Solvenday");
         TheSpendPuzzleLogic = Make<TokenEventSpecialLogic>();
         TheSpendPuzzleLogic->Init(economy, setting);
         TheSpendPuzzleLogic->Subscribe();
         TheSpendPuzzleLogic->ActivateEvent();
     },
     [] {
         const auto economy = EconomyUtils::GetEconomy<TokenEventEconomy>("Solvenday");
         const int price = economy->PiecePrices.First();
         const auto tokens = Get::Service<TokenSystem>();
         tokens->ModifyTokenItem(PuzzleTokens(), price - tokens->GetTokenAmount(PuzzleTokens()),
                                 false);
         return price;
     },
     [] { ViewEventBus::Publish(EventBuyNextPuzzlePieceRequest{.EventId = TheSpendPuzzle}); },
     [] { return Get::Service<TokenSystem>()->GetTokenAmount(PuzzleTokens()); },
     {"SpecialCards"},
     true,
     false,
     [] {
         const Shared<TLEModel> record = GameState::Progress().TLEModels.GetOr(TheSpendPuzzle);
         return Format("cells opened {0}", record ? record->UnlockedPieces.Count() : -1);
     }},
    {"CardOrderedForPiastres",
     {},
     [] {
         const auto card = Get::Service<CardService>()->Cards.FirstOrDefault(
             [](const auto& c) { return c->GetPetViewOrigin()->OrderPrice > 0; });
         const int price = card->GetPetViewOrigin()->OrderPrice;
         const auto tokens = Get::Service<TokenSystem>();
         tokens->ModifyTokenItem(TokenType::Piastres,
                                 price - tokens->GetTokenAmount(TokenType::Piastres), false);
         return price;
     },
     [] {
         const auto card = Get::Service<CardService>()->Cards.FirstOrDefault(
             [](const auto& c) { return c->GetPetViewOrigin()->OrderPrice > 0; });
         ViewEventBus::Publish(
             EventOrderCard{.CardViewOrigin = card->GetPetViewOrigin(), .Amount = 1});
     },
     [] { return Get::Service<TokenSystem>()->GetTokenAmount(TokenType::Piastres); },
     {"Pets"},
     false,
     false},
};

class SpendKillTest : public GemsOnTheBackend, public testing::WithParamInterface<int> {
protected:
    const Spend& TheSpend() const { return Spends[GetParam()]; }

    // Started with the spend possible and its price held, all on disk.
    void StartReady() {
        StartGame();
        WaitForLogin();
        if (TheSpend().Prepare) TheSpend().Prepare();
        _price = TheSpend().Hold();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        RunFor(1);
        Utils::FinishPendingWrites();
        _before = Bought();
        _heldBefore = TheSpend().Held();
    }
    std::string Bought() const {
        return Goods(TheSpend().Goods) + (TheSpend().Bought ? TheSpend().Bought() : "");
    }
    void StartAgain() {
        StartGame();
        WaitForLogin();
        if (TheSpend().IsPreparedAtEachStart) TheSpend().Prepare();
    }
    // What is held at a start: what was bought with its price taken, or neither. Whether bought.
    bool ExpectWholeOrNotAtAll() {
        const std::string goods = Bought();
        const bool isBought = goods == _after;
        EXPECT_TRUE(isBought || goods == _before) << "found:\n"
                                                  << goods << "\nbefore:\n"
                                                  << _before << "\nafter:\n"
                                                  << _after;
        const int owed = isBought ? _heldBefore - _price : _heldBefore;
        const int held = TheSpend().Held();
        if (TheSpend().IsInCoins)
            EXPECT_NEAR(held, owed, _price / 4) << (isBought ? "bought" : "not bought");
        else
            EXPECT_EQ(held, owed) << (isBought ? "bought" : "not bought");
        return isBought;
    }

    // The spend, and play until the progress has been written since: its timed save comes within
    // five seconds of a change.
    void BuyAndPlayOn() {
        TheSpend().Buy();
        RunFor(6);
    }

    int _price = 0;
    int _heldBefore = 0;
    std::string _before, _after;
};

} // namespace

// A kill after each change of a file that the spend makes, and before the first; then the disk
// full from each of its writes on until the game ends, and a start with room.
TEST_P(SpendKillTest, AKillOrAFullDiskAtAnyWriteFindsTheSpendWholeOrNotAtAll) {
    StartReady();
    const FolderAtStep folder(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([&] { BuyAndPlayOn(); });
    _after = Bought();
    ASSERT_NE(_after, _before) << "nothing was bought";
    // What it took, which a discount may make less than the price asked for.
    _price = _heldBefore - TheSpend().Held();
    ASSERT_GT(_price, 0) << "not paid";

    int bought = 0;
    for (size_t count = 0; count <= steps.size(); ++count) {
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files", count, steps.size()));
        Quit([&] { folder.PutBack(steps, count); });
        StartAgain();
        bought += ExpectWholeOrNotAtAll();
    }

    const auto writes = static_cast<size_t>(
        std::ranges::count_if(steps, [](const NotingDisk::Step& step) { return !!step.Bytes; }));
    int boughtOnAFullDisk = 0;
    for (size_t room = 0; room < writes; ++room) {
        SCOPED_TRACE(Format("the disk full after {0} of the spend's {1} writes", room, writes));
        Quit([&] { folder.PutBack(steps, 0); });
        StartAgain();
        ASSERT_EQ(Bought(), _before);
        const auto disk = std::make_shared<FillingDisk>(room, "");
        Process::Current().Provide<IFileSystem>(disk);
        BuyAndPlayOn();
        Utils::FinishPendingWrites();
        if (room == 0) ASSERT_TRUE(disk->IsFull()) << "the spend wrote nothing";
        Quit();
        // What the end on the full disk could not write.
        Logged.TakeErrors("No space left on device");
        StartAgain();
        boughtOnAFullDisk += ExpectWholeOrNotAtAll();
    }
    std::cout << Format("{0} for {1}: killed after each of its {2} changes of files and before the "
                        "first, {3} found it bought; the disk full at each of its {4} writes, {5} "
                        "found it bought; the others found neither\n",
                        TheSpend().Kind, _price, steps.size(), bought, writes, boughtOnAFullDisk);
}

INSTANTIATE_TEST_SUITE_P(EachSpend, SpendKillTest, testing::Range(0, int(std::size(Spends))),
                         [](const auto& info) { return std::string(Spends[info.param].Kind); });

} // namespace Testing
