/*
 * Gives the game its settings root and passes the fields of three settings assets to a Fields
 * object.
 */
#include "core/settings/settings_linker.h"

namespace Source {

// The first call loads the root, later ones reuse it. The resource must exist, since an empty
// result cannot be dereferenced.
SettingsLinker& Get::Settings() { return *SettingsLinker::GetAsset(); }

void SettingsLinker::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Gameplay, Economy, Prefabs, IconSettings, VisualSettings,
                    TutorialSettings, Ads, Audio, EventSettings, BundleSettings, MergeIconsSettings,
                    SpeechBubblesSettings, DevelopmentGameConfig);
}

void DefaultEditorGameConfig::Describe(Fields& fields) {
    fields("DefaultEditorConfig", DefaultEditorConfig);
}

void BuildSettingsAsset::Describe(Fields& fields) { fields("BuildNumber", BuildNumber); }

} // namespace Source
