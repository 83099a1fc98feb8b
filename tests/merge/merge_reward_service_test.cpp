#include "core/events/buses.h"
#include "engine/data/json.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/controls/button.h"
#include "features/model/inventory_item.h"
#include "host/storage/disk.h"
#include "merge/model/merge_effect_events.h"
#include "merge/model/merge_events.h"
#include "merge/rewards/merge_board_placement.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/views/merge_field_view.h"
#include "merge/window/merge_window.h"
#include "merge_test_support.h"
#include "state/model/rewards/reward_entities.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"
#include "support/file_steps.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/localization/lang.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"

#include <filesystem>

namespace Testing {
namespace {

using namespace Merge;

// A bound board of the small balance record (six cells, one of them empty), its window asked for.
class MergeRewardServiceTest : public GameTest {
protected:
    void SetUp() override {
        StartGame();
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        ViewEventBus::Publish(EventRequestShowPopup{.PopupType = PopupType::MergeWindow});
        ServiceEventBus::Subscribe(Action<EventMergeElementClaimEffect>(
            this, [this](const EventMergeElementClaimEffect& e) { _effects.Add(e.Element); }));
        ServiceEventBus::Subscribe(Action<EventMergeRewardsQueueChanged>(
            this,
            [this](const EventMergeRewardsQueueChanged& e) { _queueShown = e.FirstElement; }));
    }

    static MergeRewardService& Rewards() { return *Get::Service<MergeRewardService>(); }
    static const Shared<MergeModel>& Board() {
        return Get::Service<MergeStorageService>()->Model();
    }
    static List<std::string> Queue() {
        return Board()->RewardsQueue.Select([](const Shared<MergeElement>& element) {
            return Format("{0}:{1}:{2}", element->ElementType(),
                          element->ClarifyType().value_or(""), element->Level);
        });
    }
    static Shared<MergeRewardEntity_MergeItem> Vegetables(int level, int amount = 1) {
        auto item = Make<MergeRewardEntity_MergeItem>(amount);
        item->ItemType = MergeItemType::Vegetables;
        item->Level = level;
        return item;
    }
    // Reads the board back from its file.
    static Shared<MergeModel> Reloaded() {
        Get::Service<MergeStorageService>()->LoadOrCreate(SmallEconomy());
        return Board();
    }
    static int EmptyCells() {
        int count = 0;
        Board()->ForEachCell([&](const Shared<MergeElement>& element) {
            if (element->ElementType() == MergeElementType::Empty) ++count;
        });
        return count;
    }
    static void FillTheBoard() {
        GridPosition cell;
        while (Board()->TryGetRandomPositionForSpawn(cell))
            Board()->SetElement(cell, Piece(MergeElementType::Item, "Vegetables", 3));
    }

    List<Shared<MergeElement>> _effects;
    Shared<MergeElement> _queueShown;
};

} // namespace

TEST_F(MergeRewardServiceTest, ABundlePaysEachKindWhereItBelongs) {
    GameState::Hold(CurrencyType::Hard, 0);
    const int energy = Get::Service<MergeEnergyService>()->EnergyAmount();
    MergeRewardArray bundle;
    bundle.HardCurrency->Amount = 5;
    auto chest = Make<MergeRewardEntity_CardsChest>(1);
    chest->RarityType = RarityType::Rare;
    bundle.CardChests.Add(chest);
    bundle.MergeItems.Add(Vegetables(2));
    // An amount of two still gives a single piece.
    bundle.MergeItems.Add(Vegetables(1, 2));
    bundle.MergeEnergy->Amount = 3;

    Rewards().ApplyReward(bundle, "MergeOrder");

    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 5);
    ASSERT_EQ(GameState::Progress().InventoryItems.Count(), 1);
    const auto& stored = GameState::Progress().InventoryItems[0]->FirstReward();
    EXPECT_EQ(stored->GetRewardType(), RewardType::PetChest);
    EXPECT_EQ(stored->GetRewardSubType(), "Rare");
    EXPECT_EQ(Get::Service<MergeEnergyService>()->EnergyAmount(), energy + 3);
    EXPECT_EQ(Queue(), (List<std::string>{"Item:Vegetables:2", "Item:Vegetables:1"}));
    EXPECT_EQ(_effects, Board()->RewardsQueue);
    EXPECT_EQ(_queueShown, Board()->RewardsQueue[0]);
    // The queue is saved with the board.
    EXPECT_EQ(Reloaded()->RewardsQueue.Count(), 2);
}

TEST_F(MergeRewardServiceTest, MergeCratesBoughtInTheShopQueueOneLevelOneChestEach) {
    Get::Service<RewardArrayApplierService>()->ApplyReward(
        Make<MergeChestRewardEntity>(3, MergeChestType::SmallChest), "Shop");
    EXPECT_EQ(Queue(), (List<std::string>{"Chest:SmallChest:1", "Chest:SmallChest:1",
                                          "Chest:SmallChest:1"}));
    EXPECT_EQ(_effects.Count(), 3);
    EXPECT_EQ(Reloaded()->RewardsQueue.Count(), 3);
}

// A crate paid before any merge event has bound the board in this run waits, across a restart
// too, and joins the queue of the next board that is bound, once.
TEST_F(MergeRewardServiceTest, CratesGrantedBeforeABoardIsBoundWaitForIt) {
    Get::Service<MergeStorageService>()->Save();
    Restart();
    ASSERT_FALSE(Board());
    Get::Service<RewardArrayApplierService>()->ApplyReward(
        Make<MergeChestRewardEntity>(2, MergeChestType::SmallChest), "Shop");
    EXPECT_EQ(Rewards().HeldElements().Count(), 2);
    Restart();
    Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
    EXPECT_EQ(Queue(), (List<std::string>{"Chest:SmallChest:1", "Chest:SmallChest:1"}));
    EXPECT_TRUE(Rewards().HeldElements().IsEmpty());
    Restart();
    Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
    EXPECT_EQ(Board()->RewardsQueue.Count(), 2);
}

// The file of the held pieces cannot be put in place for a while as a crate is held (the disk full
// for it, its sync failing, or the rename into its place refused), and then can again: the player
// is told that the board's pieces are not saved, the crate reaches the disk once there is room, and
// the next board takes it, once.
TEST_F(MergeRewardServiceTest, ACrateHeldWhileItsFileCannotBeWrittenIsKeptOnceItCan) {
    Get::Service<MergeStorageService>()->Save();
    const std::string told = Lang::Get("Save.BoardFailedTitle", ESheet::Common);
    using Failing = FailingStepDisk::Failing;
    int crates = 0;
    for (const Failing step : {Failing::Write, Failing::Sync, Failing::Rename}) {
        SCOPED_TRACE(Format("the held pieces' file with {0}", FailingStepDisk::Describe(step)));
        Restart();
        ASSERT_FALSE(Board());
        const auto disk = std::make_shared<FailingStepDisk>(step, MergeRewardService::HeldFileName);
        Process::Current().Provide<IFileSystem>(disk);
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
        ++crates;
        EXPECT_GT(disk->Failed(), 0) << "the held pieces were written";
        EXPECT_TRUE(Contains(Play("wait-for-window ConfirmWindow 5 \n tree"), told))
            << "the player was not told";
        PopupManager::Instance()->CloseAllEscapables();
        // Room again: the timed saves come, then the game ends.
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        RunFor(10);
        Restart();
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        EXPECT_EQ(Board()->RewardsQueue.Count(), crates) << "the crate is lost";
        crates = Board()->RewardsQueue.Count();
        Logged.TakeErrors("");
    }
}

// The board, noting the file of held pieces that it takes, is written before that file goes, and
// before the settings note it taken. An end between the two, once or again and again, leaves the
// file behind: its pieces join the queue once, and a crate held after such an end, before a board
// is bound again, joins as well.
TEST_F(MergeRewardServiceTest, HeldPiecesLeftBehindByAKillJoinTheBoardOnce) {
    Get::Service<MergeStorageService>()->Save();
    Restart();
    const auto grant = [](int crates) {
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<MergeChestRewardEntity>(crates, MergeChestType::SmallChest), "Shop");
    };
    const auto bind = [] {
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
    };
    grant(2);
    const std::string path = DataPath(MergeRewardService::HeldFileName);
    const std::string settings = DataPath(".harthold/preferences.json");
    const std::optional<std::string> held = Files::Read(path);
    ASSERT_TRUE(held);
    // As the end left them: the file there, and the settings without the note.
    const auto leave = [&] {
        Host::Disk().Write(path, *held);
        Json values = Json::Parse(*Host::Disk().Read(settings));
        values.Remove("HeldMergePiecesTaken");
        Host::Disk().Write(settings, values.ToString());
    };
    Restart();
    bind();
    EXPECT_EQ(Board()->RewardsQueue.Count(), 2);
    EXPECT_FALSE(Files::Exists(path));
    for (int kill = 1; kill <= 3; ++kill) {
        SCOPED_TRACE(Format("the file left behind {0} times", kill));
        Quit(leave);
        StartGame();
        bind();
        EXPECT_EQ(Board()->RewardsQueue.Count(), 2);
        EXPECT_FALSE(Files::Exists(path));
    }
    Quit(leave);
    StartGame();
    grant(1);
    bind();
    EXPECT_EQ(Queue(), (List<std::string>{"Chest:SmallChest:1", "Chest:SmallChest:1",
                                          "Chest:SmallChest:1"}));
    EXPECT_EQ(Logged.Count("on the board already"), 4);
}

// A file of held pieces that a board took, put back from a backup later: the last one that board
// took, or one it took before that. Its pieces are on the board already, and are not given again.
TEST_F(MergeRewardServiceTest, AFileOfHeldPiecesPutBackAfterABoardTookItGivesNothingAgain) {
    Get::Service<MergeStorageService>()->Save();
    const std::string path = DataPath(MergeRewardService::HeldFileName);
    const auto holdAndTake = [&] {
        Restart();
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
        const std::optional<std::string> held = Files::Read(path);
        Restart();
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        return held;
    };
    const std::optional<std::string> earlier = holdAndTake();
    const std::optional<std::string> last = holdAndTake();
    ASSERT_TRUE(earlier && last);
    ASSERT_EQ(Board()->RewardsQueue.Count(), 2);
    for (const auto& [named, bytes] :
         {std::pair("the last taken", *last), std::pair("one taken before the last", *earlier)}) {
        SCOPED_TRACE(named);
        Quit([&] { Host::Disk().Write(path, bytes); });
        StartGame();
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        EXPECT_EQ(Board()->RewardsQueue.Count(), 2) << "the crate was given again";
        EXPECT_FALSE(Files::Exists(path));
        Logged.TakeErrors("");
    }
}

// A crate held and then taken by a board, killed after each change of the settings or of the
// board's files: the start after the kill tells of held pieces only when some are lost, and with
// their file then removed as well, it tells exactly when that cost pieces that the board would have
// taken.
TEST_F(MergeRewardServiceTest, HeldPiecesAreToldOfAsLostOnlyWhenAKillOrARemovalLostThem) {
    Get::Service<MergeStorageService>()->Save();
    Restart();
    const std::string path = DataPath(MergeRewardService::HeldFileName);
    const FolderAtStep before(DataPath(""));
    const std::vector<NotingDisk::Step> steps = DiskStepsOf([] {
        Get::Service<RewardArrayApplierService>()->ApplyReward(
            Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
    });
    ASSERT_FALSE(Files::Exists(path));
    const std::string lost =
        Split(Lang::Get("Save.HeldRewardsMissingDescription", ESheet::Common), ',')[0];
    // Whether the start told of lost held pieces, and the pieces that the board then holds.
    const auto start = [&](size_t count, bool isRemoved) {
        Quit([&] {
            before.PutBack(steps, count);
            if (isRemoved) std::filesystem::remove(path);
        });
        StartGame();
        bool isTold = false;
        while (RunUntil([] { return GameState::TakesTaps(PopupType::ConfirmWindow); }, 1)) {
            isTold |= Contains(Play("tree"), lost);
            Play("tap ConfirmWindow/Yes \n wait 0.5");
        }
        Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
        return std::pair(isTold, Board()->RewardsQueue.Count());
    };
    // Killed after each change of the board's files, and of the settings where the mark of the
    // held pieces or the note of those taken changed, the settings' move into place included.
    const auto valueIn = [](const NotingDisk::Step& step,
                            const char* key) -> std::optional<std::string> {
        if (!step.Path.ends_with("preferences.json.writing") || !step.Bytes) return std::nullopt;
        const Json values = Json::Parse(*step.Bytes);
        const Json* held = values.Find(key);
        return held && held->IsString() ? held->AsString() : "";
    };
    std::optional<std::string> mark = "";
    std::optional<std::string> taken = "";
    int killed = 0, told = 0;
    bool isCleared = false;
    std::vector<bool> isKilled(steps.size() + 1, false);
    isKilled[0] = isKilled[steps.size()] = true;
    for (size_t at = 0; at < steps.size(); ++at) {
        const std::optional<std::string> now = valueIn(steps[at], "HeldMergePieces");
        const std::optional<std::string> nowTaken = valueIn(steps[at], "HeldMergePiecesTaken");
        const bool isMarkChanged = now && now != mark;
        if (now) mark = now;
        if (nowTaken && nowTaken != taken) {
            isKilled[at + 1] = true;
            if (at + 1 < steps.size()) isKilled[at + 2] = true;
        }
        if (nowTaken) taken = nowTaken;
        // The board is written again and again as it plays on, the crate taken by then.
        if ((std::filesystem::path(steps[at].Path).filename().string().starts_with("merge") &&
             !isCleared) ||
            isMarkChanged)
            isKilled[at + 1] = true;
        isCleared |= isMarkChanged && mark->empty();
        if (isMarkChanged && at + 1 < steps.size()) isKilled[at + 2] = true;
    }
    for (size_t count = 0; count <= steps.size(); ++count) {
        if (!isKilled[count]) continue;
        SCOPED_TRACE(Format("killed after {0} of {1} changes of files, the last of {2}", count,
                            steps.size(), count > 0 ? steps[count - 1].Path : "none"));
        const auto [isTold, pieces] = start(count, false);
        EXPECT_LE(pieces, 1) << "the held crate was taken twice";
        // Told as left by the kill only where the crate held in the killed run never reached the
        // board: its file not yet written.
        if (isTold) EXPECT_EQ(pieces, 0) << "a loss told that did not happen";
        const auto [isToldRemoved, piecesRemoved] = start(count, true);
        EXPECT_EQ(isToldRemoved, isTold || piecesRemoved < pieces)
            << "the file's removal cost " << pieces - piecesRemoved << " pieces";
        Logged.TakeErrors("");
        ++killed;
        told += isTold + isToldRemoved;
    }
    EXPECT_GT(told, 0) << "no start found held pieces lost";
    std::printf("killed after %d of %zu changes of files, %d starts told\n", killed, steps.size(),
                told);
}

// A file of held pieces that carries no mark in the settings: of the oldest form (the pieces
// alone), of the form with an id that came before the mark, or beside settings that were lost. The
// start that finds it marks it, so that its removal before a board takes it is told; bound, a board
// takes its pieces once and nothing is told. Pieces alone that a board noted as taken before its
// end came are not given again.
TEST_F(MergeRewardServiceTest, HeldPiecesWithoutTheirMarkAreMarkedAtTheStart) {
    enum class Form { PiecesAlone, IdWithoutMark, SettingsLost, PiecesAloneTaken };
    const std::pair<Form, const char*> forms[] = {
        {Form::PiecesAlone, "the pieces alone"},
        {Form::IdWithoutMark, "an id without the mark"},
        {Form::SettingsLost, "the settings lost"},
        {Form::PiecesAloneTaken, "the pieces alone, noted taken by the board"},
    };
    const std::string path = DataPath(MergeRewardService::HeldFileName);
    const std::string folder = DataPath("");
    const std::string settings = DataPath(".harthold/preferences.json");
    const std::string lost =
        Split(Lang::Get("Save.HeldRewardsMissingDescription", ESheet::Common), ',')[0];
    const auto isTold = [&] {
        bool told = false;
        while (RunUntil([] { return GameState::TakesTaps(PopupType::ConfirmWindow); }, 1)) {
            told |= Contains(Play("tree"), lost);
            Play("tap ConfirmWindow/Yes \n wait 0.5");
        }
        return told;
    };
    for (const auto& [form, named] : forms) {
        for (const bool isRemoved : {false, true}) {
            SCOPED_TRACE(Format("{0}{1}", named, isRemoved ? ", then removed" : ""));
            Quit([&] { std::filesystem::remove_all(folder); });
            StartGame();
            Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
            const bool isTaken = form == Form::PiecesAloneTaken;
            // As a version that noted the pieces alone taken, and ended before their file went.
            if (isTaken) {
                Board()->HeldPiecesTaken = ":1";
                Board()->RewardsQueue.Add(Piece(MergeElementType::Chest, "SmallChest", 1));
            }
            Get::Service<MergeStorageService>()->Save();
            Restart();
            Get::Service<RewardArrayApplierService>()->ApplyReward(
                Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
            if (form == Form::PiecesAlone || isTaken)
                SerializationFactory::WriteText(
                    ToJsonText(Rewards().HeldElements()),
                    Data::Serialization::DataProviders::FileGameDataWriter(path),
                    SerializationFactory::IsEncryptionEnabled);
            if (form != Form::SettingsLost) {
                Outside<IPreferences>().DeleteKey("HeldMergePieces");
                Outside<IPreferences>().Save();
            }
            Quit([&] {
                if (form == Form::SettingsLost) std::filesystem::remove(settings);
            });
            StartGame();
            EXPECT_FALSE(isTold()) << "told at the start that found the file";
            Quit([&] {
                if (isRemoved) std::filesystem::remove(path);
            });
            StartGame();
            EXPECT_EQ(isTold(), isRemoved && !isTaken);
            Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
            EXPECT_EQ(Board()->RewardsQueue.Count(), isRemoved && !isTaken ? 0 : 1);
            Restart();
            EXPECT_FALSE(isTold()) << "told once the board took them";
            Logged.TakeErrors("");
        }
    }
}

// Held pieces that cannot be read are set aside at the start, before the next crate is held, which
// would write over them, and the player is told, with where the old file is kept.
TEST_F(MergeRewardServiceTest, AnUnreadableFileOfHeldPiecesIsSetAsideAndTold) {
    Get::Service<MergeStorageService>()->Save();
    const std::string path = DataPath(MergeRewardService::HeldFileName);
    Quit([&] { Host::Disk().Write(path, "not what the game wrote"); });
    StartGame();
    Get::Service<RewardArrayApplierService>()->ApplyReward(
        Make<MergeChestRewardEntity>(1, MergeChestType::SmallChest), "Shop");
    EXPECT_EQ(Logged.TakeErrors("The held merge rewards could not be read"), 1);
    EXPECT_EQ(Rewards().HeldElements().Count(), 1);
    EXPECT_EQ(Files::Read(path + ".unreadable"),
              std::optional<std::string>("not what the game wrote"));
    Play("until-window ConfirmWindow \n expect-text merge pieces that waited for your next merge "
         "board could not be read \n expect-text " +
         path + ".unreadable \n tap ConfirmWindow/Yes \n wait 1");
    // The crate held since is the board's at its next binding.
    Restart();
    Get::Service<MergeService>()->InitMergeService(SmallEconomy(), nullptr);
    EXPECT_EQ(Queue(), List<std::string>{"Chest:SmallChest:1"});
}

TEST_F(MergeRewardServiceTest, ClaimingPlacesTheFirstQueuedPieceOnlyWhenACellIsFree) {
    MergeRewardArray bundle;
    bundle.MergeItems.Add(Vegetables(2));
    bundle.MergeItems.Add(Vegetables(3));
    Rewards().ApplyReward(bundle, "MergeOrder");
    const Shared<MergeElement> first = Board()->RewardsQueue[0];
    List<Shared<MergeElement>> spawned;
    ServiceEventBus::Subscribe(
        Action<EventMergeElementSpawned>(this, [&](const EventMergeElementSpawned& e) {
            EXPECT_FALSE(e.IsEnergySpent);
            spawned.Add(e.Element);
        }));

    FillTheBoard();
    ViewEventBus::Publish(EventRequestClaimMergeQueueReward{});
    EXPECT_EQ(Board()->RewardsQueue.Count(), 2);
    EXPECT_TRUE(spawned.IsEmpty());

    Board()->ClearElementAt({1, 1});
    ViewEventBus::Publish(EventRequestClaimMergeQueueReward{});
    EXPECT_EQ(spawned, (List<Shared<MergeElement>>{first}));
    EXPECT_EQ(Board()->TryGetElement({1, 1}), first);
    EXPECT_EQ(first->Index, (GridPosition{1, 1}));
    EXPECT_TRUE(first->LevelsEconomy);
    EXPECT_EQ(Queue(), (List<std::string>{"Item:Vegetables:3"}));
    EXPECT_EQ(_queueShown, Board()->RewardsQueue[0]);
    const Shared<MergeModel> reloaded = Reloaded();
    EXPECT_EQ(reloaded->RewardsQueue.Count(), 1);
    EXPECT_EQ(reloaded->TryGetElement({1, 1})->Level, 2);

    // An empty queue asks nothing of the board.
    Board()->RewardsQueue.Clear();
    EXPECT_FALSE(Rewards().TryClaimQueueReward());
    EXPECT_EQ(EmptyCells(), 0);
}

TEST_F(MergeRewardServiceTest, TheShownBoardRedrawsItsQueueButtonAndShowsTheClaimedPiece) {
    Step(2);
    const auto window =
        PopupManager::Instance()->GetPopupByType<MergeWindow>(PopupType::MergeWindow);
    ASSERT_TRUE(window->IsShowed());
    const auto& button = window->RewardQueueButton()->GetNode();
    EXPECT_FALSE(button.IsActiveSelf());
    MergeRewardArray bundle;
    bundle.MergeItems.Add(Vegetables(3));
    Rewards().ApplyReward(bundle, "MergeOrder");
    EXPECT_TRUE(button.IsActiveSelf());

    window->RewardQueueButton()->Click();
    const Shared<MergeElement> placed = Board()->TryGetElement({1, 1});
    ASSERT_EQ(placed->ElementType(), MergeElementType::Item);
    ASSERT_TRUE(window->FieldView()->GetViewAt({1, 1}));
    EXPECT_EQ(window->FieldView()->GetViewAt({1, 1})->Data, placed);
    EXPECT_FALSE(button.IsActiveSelf());
}

TEST_F(MergeRewardServiceTest, ATopLevelBoosterOnTheBoardIsClaimedIntoTheInventory) {
    GameState::Progress().InventoryItems.Clear();
    const auto economy = SmallEconomy();
    const auto boosters = FromJsonText<Shared<MergeIncomeBoosterEconomy>>(
        R"({"Type": 1, "Levels": [{"Level": 1}, {"Level": 2}]})");
    economy->IncomeBoosters.Add(boosters);
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    for (const int level : {1, 2}) {
        const auto booster = Piece(MergeElementType::IncomeBooster, "Gold", level, economy);
        booster->Index = {1, 1};
        Board()->SetElement({1, 1}, booster);
        ViewEventBus::Publish(EventRequestClaimMergeElement{.Element = booster});
        // Only the top level is claimed.
        EXPECT_EQ(Board()->TryGetElement({1, 1})->ElementType() == MergeElementType::Empty,
                  level == 2);
        EXPECT_EQ(GameState::Progress().InventoryItems.Count(), level == 2 ? 1 : 0);
    }
}

TEST_F(MergeRewardServiceTest, IncomeBoostersBecomeAnHourOfIncomeOrProduction) {
    const struct {
        MergeIncomeBoosterType Type;
        std::string Stored;
    } cases[] = {{MergeIncomeBoosterType::Gold, "SoftCurrencyInH:60"},
                 {MergeIncomeBoosterType::Beer, "ResourceInH:Beer_60"},
                 {MergeIncomeBoosterType::Bread, "ResourceInH:Bread_60"},
                 {MergeIncomeBoosterType::None, ""}};
    for (const auto& c : cases) {
        GameState::Progress().InventoryItems.Clear();
        MergeIncomeBooster booster;
        booster.Type = c.Type;
        Rewards().AddIncomeBoosterToInventory(booster);
        const auto& items = GameState::Progress().InventoryItems;
        std::string stored;
        if (!items.IsEmpty())
            stored = Format("{0}:{1}", items[0]->FirstReward()->GetRewardType(),
                            items[0]->FirstReward()->GetRewardSubType());
        EXPECT_EQ(stored, c.Stored) << NameOf(c.Type);
    }
    EXPECT_EQ(Logged.TakeErrors("Cannot add booster with type None to inventory"), 1);
}

} // namespace Testing
