#include "content/transfer/content_installer.h"

#include "content/bundle_utils.h"
#include "content/cdn_utils.h"
#include "content/content_manager_service.h"
#include "content/transfer/sound_stamps.h"
#include "engine/base/process.h"
#include "engine/platform/bundle.h"
#include "engine/platform/files.h"
#include "merge/model/merge_economy.h"
#include "presentation/buildings/building_view.h"
#include "presentation/locations/location_view.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"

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

// The package's copies of the items, read once in a run: by item name, the classes of their assets
// (nothing for an item that the package lacks or cannot give whole) and the sums of their bytes.
struct ShippedItems {
    std::optional<Manifest> Package;
    bool IsPackageRead = false;
    Map<std::string, const std::type_info*> ClassByName;
    Map<std::string, std::string> SumByName;
};

// The package's copy of the item; none when the package lacks it.
std::optional<DownloadableManifestData> PackagedCopy(const IDownloadableManifestData& item) {
    ShippedItems& shipped = Global<ShippedItems>();
    if (!std::exchange(shipped.IsPackageRead, true)) {
        Guarded([&] {
            const std::optional<std::string> text = Files::Read(CdnApiUtils::GetManifestUri(true));
            if (text) shipped.Package = Manifest::Parse(*text);
        });
    }
    const DownloadableManifestData* packaged =
        shipped.Package ? shipped.Package->FindItem(item.Name) : nullptr;
    return packaged ? std::optional(*packaged) : std::nullopt;
}

// The sum of a file's bytes, or what stands in the place of a file that cannot be read.
std::string SumOfFile(const std::string& path) {
    try {
        const std::optional<std::string> bytes = Files::Read(path);
        return bytes ? Files::CheckSumOf(*bytes) : "none";
    } catch (const FileError&) {
        return "unreadable";
    }
}

const std::type_info* ShippedClass(const IDownloadableManifestData& item) {
    ShippedItems& shipped = Global<ShippedItems>();
    if (const auto* known = shipped.ClassByName.Find(item.Name)) return *known;
    const std::type_info* type = nullptr;
    if (std::optional<DownloadableManifestData> copy = PackagedCopy(item)) {
        try {
            Bundle bundle(Unzip(Files::Read(CdnApiUtils::GetContentUri(*copy, true)).value_or("")));
            if (const Shared<Described> asset = bundle.LoadAsset(MainAssetName(*copy))) {
                const Described& found = *asset;
                type = &typeid(found);
            }
        } catch (const std::exception&) {
            // Then the installed copy cannot be compared with it.
        }
    }
    shipped.ClassByName.Set(item.Name, type);
    return type;
}

std::string ShippedSum(const IDownloadableManifestData& item) {
    ShippedItems& shipped = Global<ShippedItems>();
    if (const auto* known = shipped.SumByName.Find(item.Name)) return *known;
    std::optional<DownloadableManifestData> copy = PackagedCopy(item);
    const std::string sum = copy ? SumOfFile(CdnApiUtils::GetContentUri(*copy, true)) : "none";
    shipped.SumByName.Set(item.Name, sum);
    return sum;
}

// Sets aside what stands in the place of a folder of the content and cannot be listed as one (a
// file, a pipe, a link to a device), so that the folder can be made again. A link to another folder
// goes aside too: what is installed, and removed, belongs in the data folder alone.
void SetAsideUnlessFolder(const std::string& folder) {
    if (const auto aside = Files::SetAsideUnlessFolder(Outside<IFileSystem>(), folder, false))
        Log::Warning(Format("CDN: {0} is no folder ({1}); it is set aside as {2}", folder,
                            aside->Why, aside->KeptAs));
}

// What was set aside in the place of a folder of the content is of no use once the folder holds
// the content again: it goes, so that none of it is kept for ever.
void DropSetAside(const std::string& folder) {
    const std::string parent = Files::FolderOf(folder);
    const std::string stem = folder.substr(parent.size() + 1) + ".unreadable";
    Guarded([&] {
        for (const std::string& name : Outside<IFileSystem>().NamesIn(parent)) {
            if (!name.starts_with(stem)) continue;
            const std::string path = Files::Combine(parent, name);
            Files::Delete(path);
            Log::Info("CDN: dropped " + path + ", which stood where the content lies");
        }
    });
}

// The folders that an item of the content lies in, the outer first.
List<std::string> FoldersOf(IDownloadableManifestData& item) {
    return {CdnUtils::ContentFolderPath(), Files::FolderOf(CdnUtils::InstalledPath(item, false))};
}

// Well-formed balance data of an inn may still hold nothing to play.
void CheckInnEconomy(const LocationEconomy& economy, const std::string& name) {
    if (economy.OpenBuildingInfo.IsEmpty())
        throw FormatError("the inn " + name + " has no buildings");
    for (const std::string& id : economy.BuildingIds()) {
        const Shared<LocationBuilding> building = economy.GetLocationBuilding(id);
        if (!building || !building->Economy)
            throw FormatError(Format("the building {0} of {1} has no balance data", id, name));
    }
    if (economy.GuestSpawnData.IsEmpty()) throw FormatError("no guests come to the inn " + name);
}

// Well-formed balance data of a live event may hold nothing to run, or claim a kind of event that
// no logic of its class can run: the event would drop out of the game without a word.
void CheckSpecialEvent(const SpecialEventEconomy& economy, const std::string& name) {
    if (economy.MilestoneRewards().IsEmpty())
        throw FormatError("the event " + name + " has no milestones");
    const auto* merge = dynamic_cast<const MergeEconomy*>(&economy);
    const bool isMergeKind = economy.SpecialEventType == SpecialEventType::MergeEvent;
    if (economy.SpecialEventType == SpecialEventType::LocationEvent || isMergeKind != !!merge)
        throw FormatError(
            Format("the event {0} is of the kind {1}", name, NameOf(economy.SpecialEventType)));
    if (merge && (IsBlank(merge->StartFieldJson) || merge->Items.IsEmpty() ||
                  merge->Spawners.IsEmpty() || merge->Orders.IsEmpty()))
        throw FormatError("the merge event " + name + " has no board to play");
}

// A schedule without events is one of no events; the events of one need the date they count from.
void CheckSchedule(const TimeLimitedEventsSchedule& schedule) {
    if (!schedule.Events.IsEmpty()) schedule.GlobalStartIntervalDate();
}

// The balance data installed beside an inn's view, or none when they are missing or unreadable:
// their own item answers for them.
Shared<LocationEconomy> InstalledInnEconomy(const std::string& name) {
    try {
        const std::string path = ContentManagerService::GetEconomyPath(name);
        Bundle bundle(Unzip(Files::Read(path).value_or("")));
        return bundle.LoadAsset(name).As<LocationEconomy>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void CheckInnView(const Node& root, const std::string& name) {
    if (!root.GetComponent<Source::LocationView>())
        throw FormatError("it holds no location view " + name);
    const Shared<LocationEconomy> economy = InstalledInnEconomy(name);
    if (!economy) return;
    const auto views = root.GetComponentsBelow<BuildingView>(Inactive::Include);
    for (const std::string& id : economy->BuildingIds()) {
        if (!views.Any([&](const auto& view) { return view && view->BuildingId == id; }))
            throw FormatError(Format("the view of {0} lacks its building {1}", name, id));
    }
}

// Throws when the bundle cannot be read whole, or lacks what the game takes from it: a location's
// view, or the asset of its name.
void CheckWhole(IDownloadableManifestData& item, const std::string& path, std::string bytes) {
    const Shared<Bundle> bundle = Make<Bundle>(Unzip(bytes));
    const std::string name = MainAssetName(item);
    if (item.ContentType == CdnContentType::Prefab) {
        const Handle<Node> root = bundle->LoadTemplate(name);
        if (!root) throw FormatError("it holds no location view " + name);
        CheckInnView(*root, name);
        Utilities::BundleUtils::KeepChecked(path, std::move(bytes), bundle);
        return;
    }
    const Shared<Described> asset = bundle->LoadAsset(name);
    if (!asset) throw FormatError("it holds no asset " + name);
    // Balance data of another kind are as useless as garbled ones.
    const std::type_info* shipped = ShippedClass(item);
    const Described& found = *asset;
    if (shipped && *shipped != typeid(found))
        throw FormatError(Format("its asset {0} is of the class {1}, not {2} as shipped", name,
                                 TypeName(typeid(found)), TypeName(*shipped)));
    if (const auto* inn = dynamic_cast<const LocationEconomy*>(&found)) CheckInnEconomy(*inn, name);
    if (const auto* event = dynamic_cast<const SpecialEventEconomy*>(&found))
        CheckSpecialEvent(*event, name);
    if (const auto* schedule = dynamic_cast<const TimeLimitedEventsSchedule*>(&found))
        CheckSchedule(*schedule);
    Utilities::BundleUtils::KeepChecked(path, std::move(bytes), bundle);
}

// What the check of an item reads besides the item: an inn's view is held against the inn's
// balance data, and balance data against the package's copy.
std::string VerdictBasis(IDownloadableManifestData& item) {
    if (item.ContentType == CdnContentType::Prefab)
        return SumOfFile(ContentManagerService::GetEconomyPath(MainAssetName(item)));
    return ShippedSum(item);
}

// The installed file's path within the content folder.
std::string StampName(const std::string& path) {
    return path.substr(CdnUtils::ContentFolderPath().size() + 1);
}

} // namespace

std::string ContentInstaller::BeginInstallation(IDownloadableManifestData& content) const {
    const std::string path = CdnUtils::InstalledPath(content, true);
    // Something that is no folder where the bundles lie would fail every installation, at every
    // start: it goes aside, and the folder is filled again.
    for (const std::string& folder : FoldersOf(content)) SetAsideUnlessFolder(folder);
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
    for (const std::string& folder : FoldersOf(content)) DropSetAside(folder);
}

bool ContentInstaller::IsContentInstalled(IDownloadableManifestData& contentData) const {
    if (!Files::StaysInside(contentData.Path) || !Files::StaysInside(contentData.Name))
        return false;
    // Read through a link, it is not where the content belongs: it is installed again, which sets
    // the link aside.
    for (const std::string& folder : FoldersOf(contentData))
        if (Outside<IFileSystem>().IsLink(folder)) return false;
    return Files::Exists(CdnUtils::InstalledPath(contentData, false));
}

bool ContentInstaller::IsContentSound(IDownloadableManifestData& contentData) const {
    if (contentData.ContentType == CdnContentType::Text) return true;
    const std::string path = CdnUtils::InstalledPath(contentData, false);
    try {
        std::string bytes = Files::Read(path).value_or("");
        const std::string stamp = Files::CheckSumOf(bytes) + " " + VerdictBasis(contentData);
        const std::string bundle = StampName(path);
        if (SoundStamps::Matches(bundle, stamp)) return true;
        CheckWhole(contentData, path, std::move(bytes));
        SoundStamps::Keep(bundle, stamp);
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
