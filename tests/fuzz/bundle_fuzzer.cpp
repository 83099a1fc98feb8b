// Reads the input as a bundle and loads everything in it. The packaged bundles make good seeds.
#include "engine/platform/bundle.h"
#include "fuzz/fuzzed_process.h"

namespace Testing {
namespace {

// Checksums stop nearly every changed zip file, so any other input stands for one file of a bundle.
std::shared_ptr<MemoryFileSource> FilesOf(const std::string& input) {
    if (input.starts_with("PK")) return Unzip(input);
    const auto files = std::make_shared<MemoryFileSource>();
    files->Files.Set("Main.json", input);
    return files;
}

void ReadBundle(const std::string& input) {
    Bundle bundle(FilesOf(input));
    for (const std::string& path : bundle.PathsIn("")) {
        if (!bundle.LoadAsset(path)) bundle.LoadTemplate(path);
    }
}

} // namespace
} // namespace Testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Testing::FuzzedProcess::Feed(data, size, Testing::ReadBundle);
}
