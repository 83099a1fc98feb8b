#include "state/wallet/claim_change_ids.h"

#include "core/services/get.h"
#include "state/model/save/installation_data_model.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

std::string ClaimKey(std::string_view claim, std::string_view when) {
    // Two devices of one player each have their own claims.
    std::string install;
    if (const auto& installation = Get::Service<Data::InstallationDataStorageService>();
        installation && installation->Model())
        install = installation->Model()->InstallationId.value_or("");
    return Format("claim/{0}/{1}/{2}", claim, install, when);
}

std::string ClaimDay(DateTime utc) { return ToText(DateTimeUtils::TotalSeconds(utc.Date())); }

void GrantClaim(const std::string& key, const std::function<void()>& grant) {
    const Handle<CurrencySystem> currencies = Get::Service<CurrencySystem>();
    if (!currencies) return grant();
    currencies->WithChangeIdsFrom(key, grant);
}

} // namespace Source
