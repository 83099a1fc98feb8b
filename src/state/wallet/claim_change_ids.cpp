/*
 * Names each claim with a text key and runs its grant inside the currency system's key scope,
 * where a gem change without an id gets one from the key and a running number, so the same key
 * with the same order of changes repeats the same ids.
 */
#include "state/wallet/claim_change_ids.h"

#include "core/services/get.h"
#include "engine/base/random.h"
#include "online/settings/user_credentials.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "ui/calendar/date_time_utils.h"

namespace Source {

std::string ClaimKey(std::string_view claim, std::string_view when) {
    // Two devices of one player each have their own claims, also after one took the other's cloud
    // copy: the mark is the install's, and no copy brings another.
    return Format("claim/{0}/{1}/{2}", claim, BackendApi::UserCredentials::InstallMark(), when);
}

// Cutting the time of day gives every moment of one UTC day the same text.
std::string ClaimDay(DateTime utc) { return ToText(DateTimeUtils::TotalSeconds(utc.Date())); }

void GrantClaim(const std::string& key, const std::function<void()>& grant) {
    const Handle<CurrencySystem> currencies = Get::Service<CurrencySystem>();
    if (!currencies) return grant();
    currencies->WithChangeIdsFrom(key, grant);
}

void MarkClaims(PlayerProgressData& progress) {
    BackendApi::UserCredentials::InstallMark();
    // A mark already set stays: a new one would change the key of every counted claim.
    if (IsBlank(progress.ClaimsMark)) progress.ClaimsMark = Replace(Random::NewGuid(), "-", "");
}

void GrantCountedClaim(const std::string& claim, const std::function<void()>& grant) {
    const Handle<ProgressStorageService> storage = Get::Service<ProgressStorageService>();
    if (!storage || !storage->ProgressData()) return grant();
    PlayerProgressData& progress = *storage->ProgressData();
    MarkClaims(progress);
    const int made = progress.ClaimCounts.GetOr(claim, 0);
    // Raised before the grant runs, so a save made inside it holds the new count. The first
    // claim's key ends in "/0" and leaves 1 stored, the next ends in "/1".
    progress.ClaimCounts.Set(claim, made + 1);
    GrantClaim(ClaimKey(claim, Format("{0}/{1}", progress.ClaimsMark, made)), grant);
}

} // namespace Source
