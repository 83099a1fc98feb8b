// Reads the input as the merge board's file, and plays the board's clocks and energy on what
// loads. Whatever the file holds, the board must load in the shape of its event, count its energy
// and times without overflowing, and be written in a form that loads again.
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

bool HasTheEventsShape(const MergeModel& board, const MergeModel& start) {
    if (board.Field.Count() != start.Field.Count()) return false;
    for (int x = 0; x < board.Field.Count(); ++x) {
        if (board.Field[x].Count() != start.Field[x].Count()) return false;
        for (int y = 0; y < board.Field[x].Count(); ++y) {
            const Shared<MergeElement>& cell = board.Field[x][y];
            if (!cell || cell->Index != GridPosition(x, y)) return false;
        }
    }
    return true;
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
    static MergeModel start;
    if (start.Field.IsEmpty()) start.Field = FromJsonText<MergeGrid>(economy->StartFieldJson);
    const auto& storage = Get::Service<MergeStorageService>();
    // Text that is not scrambled comes back as it is, so this reaches both layers.
    SerializationFactory::WriteText(
        SerializationFactory::Encoder()->Decrypt(input),
        Data::Serialization::DataProviders::FileGameDataWriter(storage->FilePath()),
        SerializationFactory::IsEncryptionEnabled);
    storage->LoadOrCreate(economy);
    const Shared<MergeModel> board = storage->Model();
    if (!board || !HasTheEventsShape(*board, start)) std::abort();

    const auto& energy = Get::Service<MergeEnergyService>();
    energy->InitMergeFeature(*economy);
    Get::Service<MergeOfflineService>()->InitMergeFeature();
    Get::Service<MergeEnergyPurchaseService>()->GetFullEnergyCost();
    energy->AddEnergy(energy->MaxEnergy());
    energy->Update(3600, 0);

    storage->Save();
    storage->LoadOrCreate(economy);
    if (!storage->Model() || !HasTheEventsShape(*storage->Model(), start)) std::abort();
}

} // namespace
} // namespace Testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Testing::FuzzedProcess::Feed(data, size, Testing::ReadBoardFile);
}
