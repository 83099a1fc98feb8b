#include "content/transfer/sound_stamps.h"

#include "content/cdn_utils.h"
#include "engine/base/process.h"
#include "engine/data/json.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace CDN::SoundStamps {
namespace {

// Far more than the stamps of every bundle that the game ships.
constexpr std::size_t MostBytes = std::size_t{1} << 20;

struct KeptStamps {
    bool IsRead = false;
    bool IsChanged = false;
    // By the bundle's path in the content folder.
    Map<std::string, std::string> ByBundle;
};

std::string StampsPath() { return Files::Combine(CdnUtils::ContentFolderPath(), FileName); }

Map<std::string, std::string> ReadStamps(const std::string& path) {
    Map<std::string, std::string> stamps;
    const std::optional<std::string> file = Files::Read(path, MostBytes);
    if (!file) return stamps;
    const std::optional<std::string> text = Files::WithoutCheckSum(*file);
    if (!text) throw FormatError("it is not whole");
    const Json json = Json::Parse(*text);
    // Another version of the game may check more, or check otherwise.
    if (json.At("Version").AsString() != Outside<Application>().Version) return stamps;
    for (const Json::Member& bundle : json.At("Bundles").GetMembers())
        stamps.Set(bundle.Key, bundle.Value.AsString());
    return stamps;
}

KeptStamps& Stamps() {
    KeptStamps& stamps = Global<KeptStamps>();
    if (std::exchange(stamps.IsRead, true)) return stamps;
    const std::string path = StampsPath();
    try {
        stamps.ByBundle = ReadStamps(path);
    } catch (const FileError& failure) {
        // Something that is no file, such as a folder, would refuse every stamp written there.
        Log::Warning(Format("CDN: {0} cannot be read ({1}); every bundle is checked whole", path,
                            failure.what()));
        try {
            Files::SetAside(path);
        } catch (const FileError&) {
            // Then the stamps are not kept in this run either.
        }
    } catch (const std::exception& failure) {
        Log::Warning(Format("CDN: {0} is damaged ({1}); every bundle is checked whole", path,
                            failure.what()));
    }
    return stamps;
}

} // namespace

bool Matches(const std::string& bundle, const std::string& stamp) {
    const std::string* kept = Stamps().ByBundle.Find(bundle);
    return kept && *kept == stamp;
}

void Keep(const std::string& bundle, std::string stamp) {
    KeptStamps& stamps = Stamps();
    if (const std::string* kept = stamps.ByBundle.Find(bundle); kept && *kept == stamp) return;
    stamps.ByBundle.Set(bundle, std::move(stamp));
    stamps.IsChanged = true;
}

void Save() {
    KeptStamps& stamps = Stamps();
    if (!std::exchange(stamps.IsChanged, false)) return;
    Json bundles = Json::MakeObject();
    for (const auto& [bundle, stamp] : stamps.ByBundle) bundles.Set(bundle, stamp);
    const Json json = Json::MakeObject(
        {{"Version", Outside<Application>().Version}, {"Bundles", std::move(bundles)}});
    try {
        Files::Write(StampsPath(), Files::WithCheckSum(json.ToString()));
    } catch (const FileError& failure) {
        Log::Warning(Format("CDN: the stamps of sound bundles are not kept: {0}", failure.what()));
    }
}

} // namespace CDN::SoundStamps
