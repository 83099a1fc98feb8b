#include "services/kit/fennow_kit.h"

#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/deployment_settings.h"

namespace Source {

FennowKitGameConfig FennowKitGameConfig::Current() {
    FennowKitGameConfig config;
    FillFromJson(config, FennowKit().GameConfig());
    return config;
}

void FennowKitGameConfig::Describe(Fields& fields) {
    fields("ABTestGroupId", ABTestGroupId);
    fields("some_param", some_param);
    fields("other_param", other_param);
    fields("string_param", string_param);
    fields("RichGuySpawnIntervalMinutes", RichGuySpawnIntervalMinutes);
    fields("SpawnGuestsEventInterval", SpawnGuestsEventInterval);
    fields("SpawnGuestsWizardryInterval", SpawnGuestsWizardryInterval);
    fields("SpawnGuestsEventCart", SpawnGuestsEventCart);
    fields("VipCampaignTimePerAds", VipCampaignTimePerAds);
    fields("RateBonusReward", RateBonusReward);
    fields("MinRDForInterstitial", MinRDForInterstitial);
    fields("ProgressivePiggyBank", ProgressivePiggyBank);
}

IPublisherKit& FennowKit() { return Outside<IPublisherKit>(); }

void FennowKitApp::init() {
    FennowKit().Initialize(
        FennowKitConfig{.appKey = Outside<DeploymentSettings>().PublisherAppKey});
}

} // namespace Source
