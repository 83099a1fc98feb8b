/*
 * Finds installed content from an id alone: it builds an item with the name and folder that belong
 * to the id, and lets the path and existence checks work on that item. Questions about a whole tag
 * go to the loading service, whose manifest knows the tags. Damaged balance data are handed to the
 * same service, which strikes them from the manifest and may install them again. PreInit fetches
 * that service, and its Init has to have made the loader before an existence check.
 */
#include "content/content_manager_service.h"

#include "content/cdn_utils.h"
#include "content/loading_content_service.h"
#include "content/transfer/content_loader.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/platform/files.h"
#include "presentation/locations/location_view.h"

namespace CDN {
namespace {

// Version and size stay 0, because the installed path depends on name, folder and kind alone. For
// the id "a" the file is "Economy/a.asset.stowpak".
DownloadableManifestData EconomyItem(const std::string& id) {
    return CdnUtils::MakeItem(DownloadableSetupData{.DataName = id + ".asset",
                                                    .Path = "Economy",
                                                    .ContentType = CdnContentType::Economy},
                              0);
}

DownloadableManifestData PrefabItem(const std::string& id) {
    return CdnUtils::MakeItem(DownloadableSetupData{.DataName = id + ".prefab",
                                                    .Path = "Prefabs",
                                                    .ContentType = CdnContentType::Prefab},
                              0);
}

std::string BundlePath(IDownloadableManifestData& item) {
    return Files::StaysInside(item.Name) ? CdnUtils::InstalledPath(item, false) : "";
}

} // namespace

void ContentManagerService::PreInit(EventVariable<int>&) {
    _loadingContentService = Get::Service<LoadingContentService>();
}

std::string ContentManagerService::GetPrefabPath(const std::string& id) {
    return BundlePath(PrefabItem(id));
}

std::string ContentManagerService::GetEconomyPath(const std::string& id) {
    return BundlePath(EconomyItem(id));
}

bool ContentManagerService::CheckLocationContentIsLoad(const std::string& locationId,
                                                       bool isEconomyOnly) const {
    const ContentLoader& loader = *_loadingContentService->ContentLoader;
    return loader.IsContentLoaded(EconomyItem(locationId)) &&
           (isEconomyOnly || loader.IsContentLoaded(PrefabItem(locationId)));
}

int ContentManagerService::Installations() const {
    return _loadingContentService->ContentLoader->Installations();
}

bool ContentManagerService::IsMinimalResourcesDownloaded() const {
    // The start location is looked up by its id, the balance data by their tag in the manifest, so
    // neither check covers the other.
    return CheckLocationContentIsLoad(Get::Settings().Economy->StartLocationId, false) &&
           _loadingContentService->IsTagInstalled(EconomyTag);
}

Handle<LocationView> ContentManagerService::LoadLocation(const std::string& locationId) const {
    return BundleUtils::GetComponentBundle<LocationView>(GetPrefabPath(locationId), locationId);
}

void ContentManagerService::DropEconomy(const std::string& name, const std::type_info& found,
                                        const std::type_info& wanted) const {
    const std::string path = GetEconomyPath(name);
    Log::Error(Format("CDN: {0} holds a {1} where a {2} belongs; it is damaged and will be "
                      "installed again",
                      path, TypeName(found), TypeName(wanted)));
    // The bundle is let go before its file is deleted. The file has to be gone before DropDamaged,
    // which can start a new installation at once and counts a dropped item as missing by its
    // absent file.
    BundleUtils::UnloadMapBundle(name + BundleUtils::ObjectSuffix);
    Guarded([&] { Files::Delete(path); });
    _loadingContentService->DropDamaged(path);
}

void ContentManagerService::UnLoadLocation(const std::string& asset) const {
    // The suffix differs from the one in DropEconomy, so balance data of the same id are left
    // alone.
    BundleUtils::UnloadMapBundle(asset + BundleUtils::ComponentSuffix);
}

} // namespace CDN
