/*
 * Packs the content folders into versioned bundles and lists them in a manifest. CollectBundles
 * comes first: it groups the files by their top-level name, gives each group a version and a tag,
 * and notes misplaced or missing files as faults without stopping. AddPreloadFiles then zips each
 * bundle and writes the manifest from the same values.
 */
#include "pack/bundles.h"

#include "engine/platform/application.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"
#include "pack/source_folder.h"

#include <ctime>

#include <sys/stat.h>

namespace Pack {

namespace {

constexpr BundleKind TemplateBundle{"Prefabs", ".prefab.stowpak", 0};
constexpr BundleKind BalanceBundle{"Economy", ".asset.stowpak", 1};
constexpr const char* GlobalTag = "Economy";
constexpr const char* PreloadFolder = "Preload/Android";
constexpr int GeneralVersion = 1;
// The start of 2020, in Unix seconds.
constexpr std::time_t VersionEpoch = 1'577'836'800;

// The game replaces an installed bundle only by a higher version, so a version is the time of the
// last change.
int VersionOfFile(const std::string& path) {
    struct stat status{};
    stat(path.c_str(), &status);
    // A file changed one minute into 2020 gets version 60. A 32-bit int is large enough for such
    // values until 2088.
    return static_cast<int>(status.st_mtime - VersionEpoch);
}

// "Location0" of both "Location0.json" and "Location0/Kitchen.json".
std::string BundleNameOf(const std::string& path) {
    const std::size_t slash = path.find('/');
    // A slash decides before any dot, so a folder name keeps its dots. A name with neither is used
    // whole.
    return path.substr(0, slash != std::string::npos ? slash : path.rfind('.'));
}

List<ContentBundle> CollectKind(const std::string& contentFolder, const BundleKind& kind) {
    const std::string folder = Files::Combine(contentFolder, kind.Folder);
    Map<std::string, ContentBundle> bundles;
    for (const auto& [path, content] : ReadSourceFolder(folder).Files) {
        const std::string name = BundleNameOf(path);
        // Does nothing when an earlier file has already started this bundle.
        bundles.TryAdd(name, {kind, name});
        ContentBundle& bundle = bundles.At(name);
        bundle.Files->Files.Add(path, content);
        // The newest file decides: with files at 500 and 900 the bundle has version 900, and a
        // change to either one raises it.
        bundle.Version = std::max(bundle.Version, VersionOfFile(Files::Combine(folder, path)));
    }
    return bundles.Values();
}

void CheckContentFolders(const std::string& contentFolder, Faults& faults) {
    for (const std::string& name : Outside<IFileSystem>().NamesIn(contentFolder)) {
        if (name == TemplateBundle.Folder || name == BalanceBundle.Folder) continue;
        // Notes may lie beside the two folders; any other name is a fault.
        if (name.ends_with(".md")) continue;
        faults.Add("content/" + name + ": content belongs in Economy/ or Prefabs/");
    }
}

Json ManifestOf(Json::Array items) {
    return Json::MakeObject({{"RequiredAppVersion", ApplicationVersion},
                             {"GeneralVersion", GeneralVersion},
                             {"DownloadableManifestData", Json::MakeArray(std::move(items))},
                             {"ConfigABTestManifestData", Json::MakeArray()},
                             {"ServerABTestManifestData", Json::MakeArray()},
                             {"MinimalInstallationDate", nullptr}});
}

} // namespace

List<ContentBundle> CollectBundles(const std::string& contentFolder, Faults& faults) {
    CheckContentFolders(contentFolder, faults);
    // The templates are collected first because the tags depend on their names, yet they come
    // after the balance bundles in the result.
    const List<ContentBundle> locations = CollectKind(contentFolder, TemplateBundle);
    List<ContentBundle> bundles = CollectKind(contentFolder, BalanceBundle);
    bundles.AddRange(locations);

    for (ContentBundle& bundle : bundles) {
        const bool isLocation =
            locations.Any([&](const ContentBundle& other) { return other.Name == bundle.Name; });
        // Balance content that shares its name with a template bundle gets that name as its tag:
        // with Prefabs/Location0.json present, both Location0 bundles are tagged "Location0". A
        // balance bundle without such a partner is tagged "Economy".
        bundle.Tag = isLocation ? bundle.Name : GlobalTag;
        // Paths are relative to the kind's folder, so the bundle Location0 needs Location0.json
        // directly in it.
        if (!bundle.Files->Files.Contains(bundle.Name + ".json")) {
            faults.Add(Format("content/{0}/{1}: the bundle's main file {1}.json is missing",
                              bundle.Kind.Folder, bundle.Name));
        }
    }
    return bundles;
}

void AddPreloadFiles(const List<ContentBundle>& bundles, MemoryFileSource& package) {
    Json::Array items;
    for (const ContentBundle& bundle : bundles) {
        const std::string fileName = bundle.Name + bundle.Kind.Extension;
        // Zipped once, so that the size in the manifest is that of the very bytes stored.
        const std::string bytes = Zip(*bundle.Files);
        package.Files.Add(
            Format("{0}/{1}/{2}/{3}", PreloadFolder, bundle.Kind.Folder, bundle.Version, fileName),
            bytes);
        // Name, Path and Version repeat the parts of the stored path and must stay in step with
        // it: version 900 of an Economy bundle Shop lies at
        // Preload/Android/Economy/900/Shop.asset.stowpak.
        items.Add(Json::MakeObject({{"Name", fileName},
                                    {"Path", bundle.Kind.Folder},
                                    {"Tag", bundle.Tag},
                                    {"ContentType", bundle.Kind.ContentType},
                                    {"Version", bundle.Version},
                                    {"Size", static_cast<std::int64_t>(bytes.size())}}));
    }
    package.Files.Add(Files::Combine(PreloadFolder, "Manifest.json"),
                      ManifestOf(std::move(items)).ToString());
}

} // namespace Pack
