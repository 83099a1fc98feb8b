// Reads the input as the merge board's file, and plays the board's clocks and energy on what
// loads. Whatever the file holds, the board must load whole, in a shape that its window can show,
// count its energy and times without overflowing, and be written in a form that loads again as it
// was.
#include "fuzz/fuzzed_process.h"
#include "merge/merge_test_support.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_offline_service.h"
#include "merge/services/merge_storage_service.h"
#include "state/serialization/data_providers.h"
#include "state/serialization/serialization_factory.h"

namespace Testing {
namespace {

// A rectangle that the board's window can show, each cell a piece or an empty one at its place. A
// sound rectangle other than the event's start field is kept as it was saved.
bool IsWhole(const MergeModel& board) {
    const int width = board.Field.Count();
    if (width < 1 || width > MergeModel::MostCellsAlong) return false;
    const int height = board.Field.First().Count();
    if (height < 1 || height > MergeModel::MostCellsAlong || width * height > MergeModel::MostCells)
        return false;
    for (int x = 0; x < width; ++x) {
        if (board.Field[x].Count() != height) return false;
        for (int y = 0; y < height; ++y) {
            const Shared<MergeElement>& cell = board.Field[x][y];
            if (!cell || cell->Index != GridPosition(x, y)) return false;
        }
    }
    return true;
}

std::pair<int, int> ShapeOf(const MergeModel& board) {
    return {board.Field.Count(), board.Field.First().Count()};
}

// The services that count with the board's numbers, given the balance data once.
Shared<MergeEconomy> StartTheBoard() {
    const Shared<MergeEconomy> economy = Merge::SmallEconomy();
    Get::Service<MergeStorageService>()->InitService(economy);
    Get::Service<MergeEnergyPurchaseService>()->InitService(economy);
    return economy;
}

void ReadBoardFile(const std::string& input) {
    static const Shared<MergeEconomy> economy = StartTheBoard();
    const auto& storage = Get::Service<MergeStorageService>();
    // Text that is not scrambled comes back as it is, so this reaches both layers.
    SerializationFactory::WriteText(
        SerializationFactory::Encoder()->Decrypt(input),
        Data::Serialization::DataProviders::FileGameDataWriter(storage->FilePath()),
        SerializationFactory::IsEncryptionEnabled);
    storage->LoadOrCreate(economy);
    const Shared<MergeModel> board = storage->Model();
    if (!board || !IsWhole(*board)) std::abort();
    const std::pair<int, int> shape = ShapeOf(*board);

    const auto& energy = Get::Service<MergeEnergyService>();
    energy->InitMergeFeature(*economy);
    Get::Service<MergeOfflineService>()->InitMergeFeature();
    Get::Service<MergeEnergyPurchaseService>()->GetFullEnergyCost();
    energy->AddEnergy(energy->MaxEnergy());
    energy->Update(3600, 0);

    storage->Save();
    storage->LoadOrCreate(economy);
    // What was written loads again as it was.
    if (!storage->Model() || !IsWhole(*storage->Model()) || ShapeOf(*storage->Model()) != shape)
        std::abort();
}

} // namespace
} // namespace Testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Testing::FuzzedProcess::Feed(data, size, Testing::ReadBoardFile);
}
