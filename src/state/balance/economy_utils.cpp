#include "state/balance/economy_utils.h"

#include "content/content_manager_service.h"
#include "engine/platform/files.h"
#include "state/model/balance/global_economy.h"
#include "state/progress/progress_storage_service.h"

namespace Source {
namespace {

struct CachedEconomies {
    Map<std::string, Shared<EconomyFile>> ByName;
};

} // namespace

Shared<EconomyFile> EconomyUtils::GetEconomyFile(const std::string& name) {
    if (!Get::Service<ProgressStorageService>()->IsProgressInited()) {
        throw Error("Try to load economy before progress is inited. CDN requirement");
    }
    auto& cache = Global<CachedEconomies>().ByName;
    // A load that failed is tried again once the file is back, as a damaged one is after it has
    // been installed again.
    const Shared<EconomyFile>* cached = cache.Find(name);
    if (cached && (*cached || !Files::Exists(CDN::ContentManagerService::GetEconomyPath(name))))
        return *cached;
    cache.Set(name, Get::Service<CDN::ContentManagerService>()->GetEconomy<EconomyFile>(name));
    return cache.At(name);
}

GlobalEconomy& Get::GlobalEconomy() {
    return *EconomyUtils::GetEconomy<Source::GlobalEconomy>("GlobalEconomy");
}

} // namespace Source
