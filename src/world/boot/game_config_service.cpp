/*
 * Seeds the configuration table inside the general statistics, then derives the Black Friday flag
 * and the cross-promotion data from it. The table is held by reference, so the defaults stay in
 * the statistics.
 */
#include "world/boot/game_config_service.h"

#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/statistics/general_statistic.h"
#include "state/statistics/game_statistic_service.h"

namespace Source {

void GameConfigService::Init() {
    const Map<std::string, std::string> defaults{
        {GameConfigKeys::MinVersion, "0"},    {GameConfigKeys::BlockVersion, "0"},
        {GameConfigKeys::ABTestGroup, "0"},   {GameConfigKeys::CDNABInfo, ""},
        {GameConfigKeys::IsBlackFriday, "0"}, {GameConfigKeys::BonusReward, "0"}};
    auto& table = Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->GameConfigs;
    // Adds missing keys only: a stored "1" for `IsBlackFriday` outlives the default "0". It must
    // come before the `At` below, which counts on the key.
    for (const auto& [key, value] : defaults) table.TryAdd(key, value);

    Get::ViewVars().IsBlackFriday.SetValue(table.At(GameConfigKeys::IsBlackFriday) == "1");
    // A promotion that the deployment names stands over the one the configuration last sent.
    const std::string& deployed = Outside<DeploymentSettings>().CrossPromoData;
    Guarded([&] {
        ParseCrossPromoData(IsBlank(deployed) ? table.GetOr(GameConfigKeys::CrossPromoData)
                                              : deployed);
    });
}

void GameConfigService::ParseCrossPromoData(const std::string& text) {
    // Blank text is not parsed, and leaves the data as it was.
    if (!IsBlank(text)) _crossPromoData = FromJsonText<Shared<CrossPromoData>>(text);
}

} // namespace Source
