#include "state/balance/economy_utils.h"

#include "content/content_manager_service.h"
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
    if (!cache.Contains(name))
        cache.Set(name, Get::Service<CDN::ContentManagerService>()->GetEconomy<EconomyFile>(name));
    return cache.At(name);
}

GlobalEconomy& Get::GlobalEconomy() {
    return *EconomyUtils::GetEconomy<Source::GlobalEconomy>("GlobalEconomy");
}

} // namespace Source
