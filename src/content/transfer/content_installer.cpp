#include "content/transfer/content_installer.h"

#include "content/cdn_utils.h"
#include "engine/base/process.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"
#include "presentation/locations/location_view.h"

#include <typeinfo>

namespace CDN {
namespace {

// The bundle's file name without its extensions: "Location0" of "Location0.prefab.stowpak".
std::string MainAssetName(const IDownloadableManifestData& item) {
    return item.Name.substr(0, item.Name.find('.'));
}

void LogRemoval(const std::string& what) {
    Log::Info("<color=yellow><b>" + what + " have been removed</b></color>");
}

// The classes of the assets that the package's copies of the items hold, by item name, read once
// in a run; nothing for an item that the package lacks or cannot give whole.
struct ShippedClasses {
    std::optional<Manifest> Package;
    bool IsPackageRead = false;
    Map<std::string, const std::type_info*> ByName;
};

const std::type_info* ShippedClass(const IDownloadableManifestData& item) {
    ShippedClasses& shipped = Global<ShippedClasses>();
    if (const auto* known = shipped.ByName.Find(item.Name)) return *known;
    if (!std::exchange(shipped.IsPackageRead, true)) {
        Guarded([&] {
            const std::optional<std::string> text = Files::Read(CdnApiUtils::GetManifestUri(true));
            if (text) shipped.Package = Manifest::Parse(*text);
        });
    }
    const std::type_info* type = nullptr;
    const DownloadableManifestData* packaged =
        shipped.Package ? shipped.Package->FindItem(item.Name) : nullptr;
    if (packaged) {
        DownloadableManifestData copy = *packaged;
        try {
            Bundle bundle(Unzip(Files::Read(CdnApiUtils::GetContentUri(copy, true)).value_or("")));
            if (const Shared<Described> asset = bundle.LoadAsset(MainAssetName(copy))) {
                const Described& found = *asset;
                type = &typeid(found);
            }
        } catch (const std::exception&) {
            // Then the installed copy cannot be compared with it.
        }
    }
    shipped.ByName.Set(item.Name, type);
    return type;
}

} // namespace

std::string ContentInstaller::BeginInstallation(IDownloadableManifestData& content) const {
    const std::string path = CdnUtils::InstalledPath(content, true);
    Files::CreateFolder(Files::FolderOf(path));
    Log::Info(Format("{0}: {1}", content.ContentType, path));
    Outside<IFileSystem>().Write(path, "");
    return path;
}

void ContentInstaller::ProcessDownloadedContent(IDownloadableManifestData& content) const {
    const std::string from = CdnUtils::InstalledPath(content, true);
    const std::string to = CdnUtils::InstalledPath(content, false);
    Log::Info(Format("{0}: From {1} To {2}", content.ContentType, from, to));
    Files::MoveIntoPlace(from, to);
}

bool ContentInstaller::IsContentInstalled(IDownloadableManifestData& contentData) const {
    return Files::StaysInside(contentData.Path) && Files::StaysInside(contentData.Name) &&
           Files::Exists(CdnUtils::InstalledPath(contentData, false));
}

bool ContentInstaller::IsContentSound(IDownloadableManifestData& contentData) const {
    if (contentData.ContentType == CdnContentType::Text) return true;
    const std::string path = CdnUtils::InstalledPath(contentData, false);
    try {
        Bundle bundle(Unzip(Files::Read(path).value_or("")));
        // What the game takes from the bundle: a location's view, or the asset of its name.
        const std::string name = MainAssetName(contentData);
        if (contentData.ContentType == CdnContentType::Prefab) {
            const Handle<Node> root = bundle.LoadTemplate(name);
            if (!root || !root->GetComponent<Source::LocationView>())
                throw FormatError("it holds no location view " + name);
        } else {
            const Shared<Described> asset = bundle.LoadAsset(name);
            if (!asset) throw FormatError("it holds no asset " + name);
            // Balance data of another kind are as useless as garbled ones.
            const std::type_info* shipped = ShippedClass(contentData);
            const Described& found = *asset;
            if (shipped && *shipped != typeid(found))
                throw FormatError(Format("its asset {0} is of the class {1}, not {2} as shipped",
                                         name, TypeName(typeid(found)), TypeName(*shipped)));
        }
        return true;
    } catch (const std::exception& failure) {
        Log::Warning(Format("CDN: {0} cannot be read: {1}", path, failure.what()));
        return false;
    }
}

void ContentInstaller::CleanupAllData() const {
    Files::Delete(CdnUtils::ContentFolderPath());
    LogRemoval("All data");
}

void ContentInstaller::CleanupData(const std::string& path) const {
    Files::Delete(path);
    LogRemoval(path);
}

} // namespace CDN
