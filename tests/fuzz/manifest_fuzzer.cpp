// Reads the input as a content manifest. No item of one that is accepted may leave the folder.
#include "content/cdn_utils.h"
#include "fuzz/fuzzed_process.h"

#include <filesystem>

namespace Testing {
namespace {

void ReadManifest(const std::string& text) {
    using namespace CDN;
    Manifest manifest = Manifest::Parse(text);
    std::string groupInfo;
    manifest.ProcessServerABData(1, groupInfo, DateTime::UtcNow());
    manifest.ProcessConfigABData("A", groupInfo);
    for (const auto& item : manifest.DownloadableManifestData) {
        // As the operating system sees it: up to the first NUL.
        const std::filesystem::path path(CdnUtils::InstalledPath(item, false).c_str());
        if (!path.lexically_normal().string().starts_with(CdnUtils::ContentFolderPath() + "/"))
            std::abort();
    }
}

} // namespace
} // namespace Testing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return Testing::FuzzedProcess::Feed(data, size, Testing::ReadManifest);
}
