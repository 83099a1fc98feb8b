// Reads the input as the text of each save file. What loads must complete, and be written in a form
// that loads again.
#include "fuzz/fuzzed_process.h"
#include "state/model/save/installation_data_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_validation_service.h"
#include "state/serialization/serialization_factory.h"

namespace Testing {
namespace {

template <class T> void ReadSaveFile(const std::string& text) {
    Shared<T> record;
    if (!Guarded([&] { record = FromJsonText<Shared<T>>(text); }) || !record) return;
    const bool isSound = Guarded([&] {
        if constexpr (std::same_as<T, PlayerProgressData>)
            Get::Service<ProgressValidationService>()->Validate(*record);
        FromJsonText<T>(ToJsonText(*record));
    });
    if (!isSound) std::abort();
}

void ReadSaveFiles(const std::string& input) {
    // Text that is not scrambled comes back as it is, so this reaches both layers.
    const std::string text = SerializationFactory::Encoder()->Decrypt(input);
    ReadSaveFile<PlayerProgressData>(text);
    ReadSaveFile<GeneralStatistic>(text);
    ReadSaveFile<InstallationDataModel>(text);
}

} // namespace
} // namespace Testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Testing::FuzzedProcess::Feed(data, size, Testing::ReadSaveFiles);
}
