#include "state/balance/economy_utils.h"

#include "content/content_manager_service.h"
#include "engine/platform/files.h"
#include "state/model/balance/global_economy.h"
#include "state/progress/progress_storage_service.h"

namespace Source {
namespace {

struct CachedEconomies {
    Map<std::string, Shared<EconomyFile>> ByName;
    // Those whose file was there but could not be read; it goes, to be installed again.
    List<std::string> Damaged;
};

} // namespace

Shared<EconomyFile> EconomyUtils::GetEconomyFile(const std::string& name) {
    if (!Get::Service<ProgressStorageService>()->IsProgressInited()) {
        throw Error("Try to load economy before progress is inited. CDN requirement");
    }
    CachedEconomies& economies = Global<CachedEconomies>();
    // Asked for in every frame: what was read is returned without working out where it lies.
    const Shared<EconomyFile>* cached = economies.ByName.Find(name);
    if (cached && !economies.Damaged.Contains(name)) return *cached;
    // A failed load of damaged data is tried again once they are installed again.
    const std::string path = CDN::ContentManagerService::GetEconomyPath(name);
    const bool isPresent = Files::Exists(path);
    if (cached && !isPresent) return *cached;
    Shared<EconomyFile> economy =
        Get::Service<CDN::ContentManagerService>()->GetEconomy<EconomyFile>(name);
    economies.Damaged.Remove(name);
    if (!economy && isPresent) economies.Damaged.Add(name);
    economies.ByName.Set(name, economy);
    return economy;
}

GlobalEconomy& Get::GlobalEconomy() {
    return *EconomyUtils::GetEconomy<Source::GlobalEconomy>("GlobalEconomy");
}

} // namespace Source
