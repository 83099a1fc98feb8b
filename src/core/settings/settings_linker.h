// The root of the settings that ship inside the application: `Get::Settings().Gameplay->...`. They
// are read-only while the game runs.
#pragma once

#include "core/services/get.h"
#include "core/settings/ads_settings.h"
#include "core/settings/bundle_settings.h"
#include "core/settings/event_settings.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/icon_settings.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/presentation_settings.h"
#include "core/settings/resource_settings_asset.h"
#include "merge/model/merge_icons_settings.h"

namespace Source {

// Game-configuration values for development runs.
class DefaultEditorGameConfig : public Asset {
public:
    void Describe(Fields& fields) override;

    StringStringDictionary DefaultEditorConfig;
};

class SettingsLinker : public ResourceSettingsAsset<SettingsLinker> {
public:
    void Describe(Fields& fields) override;

    Shared<GameplaySettings> Gameplay;
    Shared<EconomySettings> Economy;
    Shared<PrefabSettings> Prefabs;
    Shared<Source::IconSettings> IconSettings;
    Shared<Source::VisualSettings> VisualSettings;
    Shared<Source::TutorialSettings> TutorialSettings;
    Shared<AdsSettings> Ads;
    Shared<AudioSettings> Audio;
    Shared<Source::EventSettings> EventSettings;
    Shared<Source::BundleSettings> BundleSettings;
    Shared<Source::MergeIconsSettings> MergeIconsSettings;
    Shared<Source::SpeechBubblesSettings> SpeechBubblesSettings;
    Shared<DefaultEditorGameConfig> DevelopmentGameConfig;
};

// The built-in resource "Build", which lies outside the root.
class BuildSettingsAsset : public Asset {
public:
    void Describe(Fields& fields) override;

    std::string BuildNumber = "1";
};

} // namespace Source
