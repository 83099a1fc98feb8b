#include "core/storage/utils.h"
#include "engine/platform/files.h"
#include "host/storage/disk.h"
#include "merge/model/merge_events.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge_test_support.h"
#include "state/balance/economy_utils.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"
#include "state/wallet/currency_system.h"
#include "support/game_state.h"
#include "support/game_test.h"
#include "ui/calendar/date_time_utils.h"

#include <filesystem>
#include <fstream>

namespace Testing {
namespace {

using namespace Merge;

class MergeStorageTest : public GameTest {
protected:
    void SetUp() override { StartGame(); }

    static const Handle<MergeStorageService>& Storage() {
        return Get::Service<MergeStorageService>();
    }
    static const Shared<MergeModel>& Board() { return Storage()->Model(); }
    std::string Path() const { return DataPath(MergeStorageService::FileName); }
    static std::string FileText(const std::string& path) {
        return SerializationFactory::ReadText(
            Data::Serialization::DataProviders::FileGameDataReader(path), true);
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        SerializationFactory::WriteText(
            text, Data::Serialization::DataProviders::FileGameDataWriter(path), true);
    }
};

TEST_F(MergeStorageTest, ANewBoardComesFromTheEventsStartFieldAndIsSavedEveryFiveSeconds) {
    const auto economy = EconomyUtils::GetEconomy<MergeEconomy>("MergeEvent");
    ASSERT_TRUE(economy);
    int loaded = 0;
    ServiceEventBus::Subscribe(Action<EventMergeProgressLoaded>(this, [&] { ++loaded; }));
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    ASSERT_TRUE(Board());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(Board()->Energy, 100);
    EXPECT_EQ(Board()->GetFieldSize(), GridPosition(5, 6));

    // One chain per kind and sub-type, in the order of first appearance, with its levels; the
    // levels that the first orders ask for count as seen.
    List<std::string> chains;
    for (const MergeChainData& chain : Board()->Chains)
        chains.Add(ToText(chain.ElementType) + ":" + chain.ClarifyType.value_or("-") + ":" +
                   ToText(chain.Levels.Count()));
    EXPECT_EQ(chains,
              (List<std::string>{"Spawner:GardenSpawner:1", "Empty:-:1", "IncomeBooster:Gold:1",
                                 "Box:GardenBox:1", "Item:Vegetables:3", "Chest:SmallChest:1",
                                 "Item:Beer:2", "Item:Food:1", "Spawner:FoodSpawner:1"}));
    Board()->ForEachCell([](const Shared<MergeElement>& element) {
        EXPECT_GE(element->HiddenIconIndex, 0);
        EXPECT_LE(element->HiddenIconIndex, 3);
    });

    // The shop's first roll of offers already wrote the new board; the periodic save writes it
    // again.
    Files::Delete(Path());
    RunFor(MergeStorageService::SaveIntervalSeconds + 0.5f);
    ASSERT_TRUE(Files::Exists(Path()));
    const std::string saved = FileText(Path());
    Storage()->Save();
    EXPECT_EQ(FileText(Path()), saved);

    // The next run reads the same board back.
    Board()->Energy = 37;
    Storage()->Save();
    Restart();
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    EXPECT_EQ(Board()->Energy, 37);
    EXPECT_EQ(Board()->Chains.Count(), 9);
    const auto spawner = Board()->TryGetElement({0, 0}).As<MergeSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->CountLeft, 12);
    EXPECT_TRUE(spawner->CanSpawn());
}

TEST_F(MergeStorageTest, TheFileNamesEachPiecesClassAndMisplacedPiecesAreRepaired) {
    const auto economy = SmallEconomy();
    // Cell (1, 0) says it lies at (0, 1); a piece without a kind is an empty cell.
    WriteFile(Path(), R"({"energy": 12, "field": [
        [{"element_type": 2, "spawner_type": 1, "level": 1, "count_left": 2,
          "index": {"x": 0, "y": 0}},
         {"element_type": 4, "spawn_data": {"element_type": 1, "clarify_type": "Vegetables",
          "level": 2}, "cost": 3, "maxtime": 30, "index": {"x": 0, "y": 1}}],
        [{"element_type": 1, "item_type": 2, "level": 1, "index": {"x": 0, "y": 1}},
         {"level": 0}]],
        "spawn_data_ext": {}, "some_future_key": 1})");
    Storage()->LoadOrCreate(economy);
    EXPECT_EQ(Logged.TakeErrors("Fixing strange index. (0, 1) should be (1, 0)"), 1);
    EXPECT_EQ(Logged.TakeErrors("Fixing strange index. (0, 0) should be (1, 1)"), 1);
    EXPECT_EQ(Board()->Energy, 12);
    EXPECT_EQ(Board()->TryGetElement({1, 0})->Index, GridPosition(1, 0));
    EXPECT_EQ(Board()->TryGetElement({1, 1})->ElementType(), MergeElementType::Empty);
    EXPECT_EQ(Board()->TryGetElement({0, 0}).As<MergeSpawner>()->CountLeft, 2);
    const auto bubble = Board()->TryGetElement({0, 1}).As<MergeBubble>();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->SpawnData.ClarifyType, "Vegetables");
    EXPECT_EQ(bubble->MaxTime, 30);
    // The grid keeps its own size, two by two, though the event's start field has three rows.
    EXPECT_EQ(Board()->GetFieldSize(), GridPosition(2, 2));
    for (const GridPosition outside : {GridPosition(-1, 0), {0, -1}, {2, 0}, {0, 2}})
        EXPECT_FALSE(Board()->TryGetElement(outside));

    Storage()->Save();
    const Json written = Json::Parse(FileText(Path()));
    const Json& cell = written.At("field").Items()[0].Items()[1];
    EXPECT_EQ(cell.At("element_type"), Json(4));
    EXPECT_EQ(cell.At("index"), Json::Parse(R"({"x": 0, "y": 1})"));
    EXPECT_EQ(cell.At("spawn_data"),
              Json::Parse(R"({"element_type": 1, "clarify_type": "Vegetables", "level": 2})"));
    EXPECT_EQ(written.At("field").Items()[0].Items()[0].At("ftue_spawn_id"), Json());
    EXPECT_EQ(written.At("spawn_data_ext"), Json::MakeObject());
}

TEST_F(MergeStorageTest, AnUnreadableFileIsSetAsideAndTheBoardStartsAfresh) {
    for (const char* text : {"{\"field\": [[{\"element_type\": 9}]]}", "not json", "null"}) {
        WriteFile(Path(), text);
        Storage()->LoadOrCreate(SmallEconomy());
        EXPECT_EQ(Logged.TakeErrors("The merge board could not be read"), 1) << text;
        ASSERT_TRUE(Board());
        EXPECT_EQ(Board()->Energy, 100);
        EXPECT_FALSE(Files::Exists(Path())) << text;
        // The player is told, with where the old file is kept.
        Play("until-window ConfirmWindow \n expect-text Your saved merge board could not be read "
             "\n expect-text " +
             Path() + ".unreadable");
        if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
            Play(Format("screenshot {0}/unreadable_board.png", shots));
        Play("tap ConfirmWindow/Yes \n wait 1");
    }
    WriteFile(Path(), "{\"field\": [[{\"element_type\": 9}]]}");
    Storage()->LoadOrCreate(SmallEconomy());
    EXPECT_EQ(Logged.TakeErrors("Unknown type 9"), 1);
}

// A saved piece that this event's balance data cannot hold no longer stops the board from
// loading: levels come into their table, unusable pieces become nothing, and each is logged.
TEST_F(MergeStorageTest, SavedPiecesTheEventCannotUseAreRepairedOnLoad) {
    WriteFile(Path(), R"({"field": [
        [{"element_type": 1, "item_type": 2, "level": 9, "index": {"x": 0, "y": 0}},
         {"element_type": 1, "item_type": 99, "level": 1, "index": {"x": 0, "y": 1}}],
        [null,
         {"element_type": 4, "spawn_data": {"element_type": 5, "clarify_type": "SmallChest",
          "level": 1}, "cost": 3, "maxtime": 30, "index": {"x": 1, "y": 1}}],
        [{"element_type": 4, "spawn_data": {"element_type": 1, "clarify_type": "Vegetables",
          "level": 7}, "cost": 3, "maxtime": 30, "index": {"x": 2, "y": 0}},
         {"element_type": 2, "spawner_type": 1, "level": 0, "index": {"x": 2, "y": 1}}]],
        "rewards": [{"element_type": 2, "spawner_type": 4, "level": 1},
                    {"element_type": 1, "item_type": 2, "level": 5}, null],
        "MergeInventoryData": [{"ME": {"element_type": 6, "income_booster_type": 1, "level": 1},
                                "I": 0},
                               {"ME": {"element_type": 5, "chest_type": 1, "level": 4}, "I": 1},
                               {"ME": null, "I": 2}]})");
    Storage()->LoadOrCreate(SmallEconomy());
    ASSERT_TRUE(Board());
    EXPECT_EQ(Board()->TryGetElement({0, 0})->Level, 3);
    EXPECT_TRUE(Board()->TryGetElement({0, 0}).As<MergeItem>()->IsMaxLevel());
    for (const GridPosition gone : {GridPosition(0, 1), {1, 0}, {1, 1}}) {
        EXPECT_EQ(Board()->TryGetElement(gone)->ElementType(), MergeElementType::Empty) << gone.y;
        EXPECT_EQ(Board()->TryGetElement(gone)->Index, gone);
    }
    EXPECT_EQ(Board()->TryGetElement({2, 0}).As<MergeBubble>()->SpawnData.Level, 3);
    const auto spawner = Board()->TryGetElement({2, 1}).As<MergeSpawner>();
    EXPECT_EQ(spawner->Level, 1);
    EXPECT_TRUE(spawner->IsMaxLevel());
    ASSERT_EQ(Board()->RewardsQueue.Count(), 1);
    EXPECT_EQ(Board()->RewardsQueue[0]->Level, 3);
    // The balance data has no income boosters; the chest keeps its place, at its one level.
    ASSERT_EQ(Board()->MergeInventoryData.Count(), 1);
    EXPECT_EQ(Board()->MergeInventoryData[0]->MergeElement->Level, 1);
    EXPECT_EQ(Logged.Count("The merge board's"), 12);
}

// Ragged rows are filled up to a rectangle, and no saved number can make the board's sums overflow
// or its price lists be read outside their ends.
TEST_F(MergeStorageTest, ARaggedGridAndHostileNumbersAreRepairedOnLoad) {
    const auto economy = SmallEconomy();
    const auto shape = [&] {
        List<int> rows;
        for (const auto& row : Board()->Field) rows.Add(row.Count());
        return rows;
    };
    // Ragged: a third cell in the first row and a fourth row, both holding pieces, a short second
    // row and no third.
    WriteFile(Path(), R"({"field": [
        [{"element_type": 2, "spawner_type": 1, "level": 1, "count_left": -2147483648,
          "first_unix_time": -2147483648, "index": {"x": 0, "y": 0}},
         {"element_type": 4, "spawn_data": {"element_type": 1, "clarify_type": "Vegetables",
          "level": 2}, "cost": -100, "maxtime": 30, "first_unix_time": 2147483647,
          "index": {"x": 0, "y": 1}},
         {"element_type": 1, "item_type": 2, "level": 2, "index": {"x": 0, "y": 2}}],
        [{"element_type": 1, "item_type": 2, "level": 1, "index": {"x": 1, "y": 0}}],
        null,
        [{"element_type": 1, "item_type": 2, "level": 3, "index": {"x": 3, "y": 0}}]],
        "energy": 2147483647, "energy_purchases": -5, "energy_unix_time": -2147483648,
        "last_unix_time": 2147483647, "ad_times_bubble": [-2147483648]})");
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    ASSERT_TRUE(Board());
    EXPECT_EQ(shape(), (List<int>{3, 3, 3, 3}));
    EXPECT_EQ(Logged.Count("rows of different lengths; they are filled up to 4 x 3 cells"), 1);
    for (const GridPosition empty :
         {GridPosition(1, 1), {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}) {
        EXPECT_EQ(Board()->TryGetElement(empty)->ElementType(), MergeElementType::Empty);
        EXPECT_EQ(Board()->TryGetElement(empty)->Index, empty);
    }
    // The pieces keep their places.
    EXPECT_EQ(Board()->TryGetElement({0, 2})->Level, 2);
    EXPECT_EQ(Board()->TryGetElement({3, 0})->Level, 3);
    EXPECT_TRUE(Board()->RewardsQueue.IsEmpty());
    const auto spawner = Board()->TryGetElement({0, 0}).As<MergeSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->CountLeft, 0);
    EXPECT_GE(spawner->FirstUnixTime, 0);
    const auto bubble = Board()->TryGetElement({0, 1}).As<MergeBubble>();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->Cost, 0);
    EXPECT_LE(bubble->FirstUnixTime, DateTimeUtils::GetCurrentTime());
    EXPECT_LE(Board()->LastUnixTime, DateTimeUtils::GetCurrentTime());
    EXPECT_GE(Board()->EnergyPurchaseTime, 0);
    EXPECT_GE(Board()->AdTimesBubble.First(), 0);
    // The price list is read from its start, and the energy sum stays in range.
    EXPECT_EQ(Board()->EnergyPurchaseCount, 0);
    EXPECT_EQ(Get::Service<MergeEnergyPurchaseService>()->GetFullEnergyCost(), 5);
    const int energy = Board()->Energy;
    EXPECT_EQ(energy, 1'000'000);
    const auto& energyService = Get::Service<MergeEnergyService>();
    energyService->InitMergeFeature(*economy);
    energyService->AddEnergy(energyService->MaxEnergy());
    EXPECT_EQ(Board()->Energy, energy + 100);

    // What was saved back loads in the same shape, without repairs.
    Storage()->Save();
    const int repairs = Logged.Count("The merge board");
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    EXPECT_EQ(shape(), (List<int>{3, 3, 3, 3}));
    EXPECT_EQ(Logged.Count("The merge board"), repairs);

    // A board without a grid, or with empty rows only, starts from the event's start field.
    int fresh = 0;
    for (const char* field : {"null", "[]", "[null, []]"}) {
        WriteFile(Path(), Format(R"({{"energy": 7, "field": {0}}})", field));
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        EXPECT_EQ(shape(), (List<int>{2, 2, 2})) << field;
        EXPECT_EQ(Board()->Energy, 7);
        const auto started = Board()->TryGetElement({0, 0}).As<MergeSpawner>();
        ASSERT_TRUE(started) << field;
        EXPECT_EQ(started->CountLeft, 4);
        EXPECT_EQ(Logged.Count("had no grid"), ++fresh);
    }
}

// The grid has no fixed size: a rectangle that the board's window can show keeps its shape and its
// pieces whatever the event's start field (here 3 x 2); one that it cannot show is made to fit the
// start field, and what lies outside waits in the rewards queue.
TEST_F(MergeStorageTest, ASavedRectangleKeepsItsShapeUnlessTheWindowCannotShowIt) {
    const auto economy = SmallEconomy();
    const struct {
        int Width, Height;
        bool IsKept;
    } cases[] = {{3, 3, true}, {2, 2, true},  {1, 1, true},  {6, 5, true},
                 {5, 6, true}, {7, 1, false}, {1, 7, false}, {6, 6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Format("{0} x {1}", c.Width, c.Height));
        // An item in the far corner, the other cells empty.
        std::string field = "[";
        for (int x = 0; x < c.Width; ++x) {
            field += x > 0 ? ",[" : "[";
            for (int y = 0; y < c.Height; ++y) {
                const bool isCorner = x == c.Width - 1 && y == c.Height - 1;
                field += Format(R"({0}{{"element_type": {1}, "item_type": 2, "level": 2,
                                    "index": {{"x": {2}, "y": {3}}}}})",
                                y > 0 ? "," : "", isCorner ? 1 : 0, x, y);
            }
            field += "]";
        }
        WriteFile(Path(), Format(R"({{"field": {0}]}})", field));
        const int fitted = Logged.Count("cannot be shown");
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        ASSERT_TRUE(Board());
        const GridPosition corner(c.Width - 1, c.Height - 1);
        if (c.IsKept) {
            EXPECT_EQ(Board()->GetFieldSize(), GridPosition(c.Width, c.Height));
            EXPECT_TRUE(
                Board()->Field.All([&](const auto& row) { return row.Count() == c.Height; }));
            EXPECT_EQ(Board()->TryGetElement(corner)->ElementType(), MergeElementType::Item);
            EXPECT_TRUE(Board()->RewardsQueue.IsEmpty());
            EXPECT_EQ(Logged.Count("cannot be shown"), fitted);
        } else {
            EXPECT_EQ(Board()->GetFieldSize(), GridPosition(3, 2));
            ASSERT_EQ(Board()->RewardsQueue.Count(), 1);
            EXPECT_EQ(Board()->RewardsQueue[0]->ElementType(), MergeElementType::Item);
            EXPECT_EQ(Logged.Count("cannot be shown"), fitted + 1);
        }
        // Saved and loaded again, it keeps what it has.
        Storage()->Save();
        const GridPosition size = Board()->GetFieldSize();
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        EXPECT_EQ(Board()->GetFieldSize(), size);
    }
}

// A payment reaches the board's file at once and the player's progress a moment later. Should the
// game end between the two, the next start charges it from the board's record, and only once:
// before the board opens, so that the gems cannot be spent elsewhere first.
TEST_F(MergeStorageTest, APaymentThatOnlyTheBoardKeptIsChargedOnceAtTheNextStart) {
    const auto economy = SmallEconomy();
    const auto& merge = Get::Service<MergeService>();
    merge->InitMergeService(economy, nullptr);
    GameState::Hold(CurrencyType::Hard, 100);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    Utils::FinishPendingWrites();
    const std::string progress = DataPath("progress.bin");
    const std::string unpaid = DataPath("unpaid.bin");
    std::filesystem::copy_file(progress, unpaid);

    // As the energy purchase pays: the gems, what they buy, and the two writes.
    ASSERT_TRUE(
        Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5, "Test", {}));
    Board()->Energy += 100;
    Storage()->SaveAfterPayment(5);
    // The game ends before the progress is written.
    Quit([&] {
        for (const std::string& file : {progress, progress + ".copy"})
            std::filesystem::copy_file(unpaid, file,
                                       std::filesystem::copy_options::overwrite_existing);
    });
    StartGame();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 95);
    EXPECT_EQ(Logged.Count("had not reached the progress"), 1);
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    EXPECT_EQ(Board()->Energy, 200);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 95);
    EXPECT_EQ(Logged.Count("had not reached the progress"), 1);

    // Charged once: neither the next start nor the next payment charges it again.
    Restart();
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 95);
    ASSERT_TRUE(
        Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 10, "Test", {}));
    Storage()->SaveAfterPayment(10);
    Restart();
    Get::Service<MergeService>()->InitMergeService(economy, nullptr);
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 85);
    EXPECT_EQ(Logged.Count("had not reached the progress"), 1);
    EXPECT_EQ(Board()->Energy, 200);
}

// Refuses to write the merge board's file, as a full disk does.
struct FullBoardDisk : Host::Disk {
    void Write(const std::string& path, std::string_view bytes) override {
        if (Contains(path, MergeStorageService::FileName))
            throw StorageError("Cannot write " + path + ": No space left on device");
        Disk::Write(path, bytes);
    }
};

// The files as a kill would leave them now, put back while no game runs.
struct KilledFiles {
    explicit KilledFiles(List<std::string> paths) : Paths(std::move(paths)) {
        Utils::FinishPendingWrites();
        for (const std::string& path : Paths) Kept.Add(Files::Read(path));
    }
    void PutBack() const {
        for (int i = 0; i < Paths.Count(); ++i) {
            std::filesystem::remove(Paths[i]);
            if (Kept[i]) std::ofstream(Paths[i], std::ios::binary) << *Kept[i];
        }
    }
    List<std::string> Paths;
    List<std::optional<std::string>> Kept;
};

// Until a board that holds what the gems bought is written, the progress keeps the payment, and a
// kill before then pays it back: the player never pays for what is gone.
TEST_F(MergeStorageTest, APaymentWhoseBoardWasNotWrittenIsPaidBackAfterAKill) {
    const auto economy = SmallEconomy();
    struct Case {
        std::string Way;
        float Gems;
        int Bought;
    };
    const Case cases[] = {{"a full disk", 100, 0},
                          {"saving switched off", 100, 0},
                          {"held back", 100, 0},
                          {"written after the progress", 95, 100}};
    int returned = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Way);
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        GameState::Hold(CurrencyType::Hard, 100);
        const int energy = Board()->Energy;
        Storage()->Save();
        Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
        std::optional<KilledFiles> killed;
        {
            std::optional<MergeSaveBatch> batch;
            if (c.Way == "a full disk")
                Process::Current().Provide<IFileSystem>(std::make_shared<FullBoardDisk>());
            if (c.Way == "saving switched off" || c.Way == "written after the progress")
                Storage()->ToggleSaving(false);
            if (c.Way == "held back") batch.emplace();
            ASSERT_TRUE(Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5,
                                                                         "Test", {}));
            Board()->Energy += 100;
            Storage()->SaveAfterPayment(5);
            if (c.Way == "written after the progress") {
                const KilledFiles progress(
                    {DataPath("progress.bin"), DataPath("progress.bin.copy")});
                Storage()->ToggleSaving(true);
                Storage()->Save();
                killed.emplace(List<std::string>{Path()});
                killed->Paths.AddRange(progress.Paths);
                killed->Kept.AddRange(progress.Kept);
            } else {
                killed.emplace(List<std::string>{DataPath("progress.bin"),
                                                 DataPath("progress.bin.copy"), Path()});
            }
        }
        Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
        Storage()->ToggleSaving(true);
        Logged.TakeErrors("Saving the merge board failed");
        Quit([&] { killed->PutBack(); });
        StartGame();
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        if (c.Gems == 100) ++returned;
        EXPECT_EQ(Logged.Count("they are paid back"), returned);
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        EXPECT_EQ(Board()->Energy, energy + c.Bought);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        // Settled once: the next start neither charges nor pays back again.
        Restart();
        Get::Service<MergeService>()->InitMergeService(economy, nullptr);
        EXPECT_EQ(GameState::Held(CurrencyType::Hard), c.Gems);
        EXPECT_EQ(Logged.Count("they are paid back"), returned);
        EXPECT_EQ(Logged.Count("had not reached the progress"), 0);
    }
}

// The event's logic may bind the board again a moment after a payment, before the progress that
// holds it is on disk; the record of the payment must survive that load and the board's writes
// after it.
TEST_F(MergeStorageTest,
       ABoardLoadedAgainRightAfterAPaymentKeepsItsRecordUntilTheProgressIsOnDisk) {
    const auto economy = SmallEconomy();
    const auto bind = [&] { Get::Service<MergeService>()->InitMergeService(economy, nullptr); };
    bind();
    GameState::Hold(CurrencyType::Hard, 100);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(false, true, "Test;");
    RunFor(0.5f);
    const int energy = Board()->Energy;
    const KilledFiles unpaid({DataPath("progress.bin"), DataPath("progress.bin.copy")});

    ASSERT_TRUE(
        Get::Service<CurrencySystem>()->TryWasteCurrency(CurrencyType::Hard, 5, "Test", {}));
    Board()->Energy += 100;
    Storage()->SaveAfterPayment(5);
    bind();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 95);
    Storage()->Save();
    // The game ends with the board written and the progress not.
    const KilledFiles board({Path()});
    Quit([&] {
        unpaid.PutBack();
        board.PutBack();
    });
    StartGame();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 95);
    EXPECT_EQ(Logged.Count("had not reached the progress"), 1);
    bind();
    EXPECT_EQ(Board()->Energy, energy + 100);

    // Once the progress is on disk, the records go.
    RunFor(1);
    Storage()->Save();
    EXPECT_TRUE(Board()->Payments.IsEmpty());
    Restart();
    bind();
    EXPECT_EQ(GameState::Held(CurrencyType::Hard), 95);
    EXPECT_EQ(Logged.Count("had not reached the progress"), 1);
}

TEST_F(MergeStorageTest, ThePlayerIsToldOnceThatTheBoardIsNotSavedAndAgainWhenItIs) {
    Storage()->LoadOrCreate(SmallEconomy());
    Utils::FinishPendingWrites();
    Process::Current().Provide<IFileSystem>(std::make_shared<FullBoardDisk>());
    for (int save = 0; save < 3; ++save) Storage()->Save();
    EXPECT_EQ(Logged.TakeErrors("Saving the merge board failed"), 3);
    Play("until-window ConfirmWindow \n expect-text Merge board not saved");
    if (const char* shots = std::getenv("HARTHOLD_SHOTS"))
        Play(Format("screenshot {0}/board_not_saved.png", shots));
    Play("tap ConfirmWindow/Yes \n wait 1");
    Storage()->Save();
    EXPECT_EQ(Logged.TakeErrors("Saving the merge board failed"), 1);
    EXPECT_FALSE(GameState::IsShown(PopupType::ConfirmWindow));

    Process::Current().Provide<IFileSystem>(std::make_shared<Host::Disk>());
    Storage()->Save();
    Play("until-window ConfirmWindow \n expect-text Saving again");
}

TEST_F(MergeStorageTest, SavingNeedsABoardAndCanBeSwitchedOff) {
    Storage()->Save();
    EXPECT_EQ(Logged.TakeErrors("Attempt to save NULL MergeModel"), 1);
    Storage()->ResetMerge();
    EXPECT_FALSE(Board());

    const auto economy = SmallEconomy();
    Storage()->LoadOrCreate(economy);
    Storage()->ToggleSaving(false);
    Storage()->Save();
    RunFor(MergeStorageService::SaveIntervalSeconds * 2);
    EXPECT_FALSE(Files::Exists(Path()));
    Storage()->ToggleSaving(true);

    // A reset gives a fresh board of the remembered balance data.
    Storage()->InitService(economy);
    Board()->Energy = 3;
    Storage()->ResetMerge();
    EXPECT_EQ(Board()->Energy, 100);
    EXPECT_EQ(Board()->Chains.Count(), 4);
}

TEST_F(MergeStorageTest, RandomSpawnPositionsAreEmptyCells) {
    Storage()->LoadOrCreate(SmallEconomy());
    GridPosition position;
    ASSERT_TRUE(Board()->TryGetRandomPositionForSpawn(position));
    EXPECT_EQ(position, GridPosition(1, 1));
    Board()->SetElement({1, 1}, Piece(MergeElementType::Item, "Food", 1));
    EXPECT_FALSE(Board()->TryGetRandomPositionForSpawn(position));
    EXPECT_EQ(position, GridPosition(-1, -1));
    EXPECT_EQ(Board()->GetAllElementsOfType<ITimeUpdatable>().Count(), 2);
    EXPECT_EQ(Board()->GetAllVisibleElements().Count(), 6);
}

TEST_F(MergeStorageTest, AnOldBoardThatCompletedOrder17IsOwedAMaterialsSpawner) {
    const auto& validation = Get::Service<ProgressValidationService>();
    const auto owed = [&](const char* version, List<int> orders, int spawnerLevel) {
        GameState::Session().LastAppVersion = version;
        MergeModel model;
        model.CompletedOrders = std::move(orders);
        model.Field = {{Piece(MergeElementType::Spawner, "MaterialsSpawner", spawnerLevel)}};
        validation->ValidateMerge_1_3_3(model);
        return model.RewardsQueue;
    };
    const auto queued = owed("1.3.2", {3, 17}, 3);
    ASSERT_EQ(queued.Count(), 1);
    const auto spawner = queued.First().As<MergeSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(spawner->Type, MergeSpawnerType::MaterialsSpawner);
    EXPECT_EQ(spawner->Level, 4);
    EXPECT_TRUE(owed("1.3.2", {17}, 4).IsEmpty());
    EXPECT_TRUE(owed("1.3.2", {16}, 1).IsEmpty());
    EXPECT_TRUE(owed("1.3.3", {17}, 1).IsEmpty());
}

} // namespace
} // namespace Testing
