#include "core/settings/settings_linker.h"

namespace Source {

SettingsLinker& Get::Settings() { return *SettingsLinker::GetAsset(); }

void SettingsLinker::Describe(Fields& fields) {
    fields("Gameplay", Gameplay);
    fields("Economy", Economy);
    fields("Prefabs", Prefabs);
    fields("IconSettings", IconSettings);
    fields("VisualSettings", VisualSettings);
    fields("TutorialSettings", TutorialSettings);
    fields("Ads", Ads);
    fields("Audio", Audio);
    fields("EventSettings", EventSettings);
    fields("BundleSettings", BundleSettings);
    fields("MergeIconsSettings", MergeIconsSettings);
    fields("SpeechBubblesSettings", SpeechBubblesSettings);
    fields("DevelopmentGameConfig", DevelopmentGameConfig);
}

void DefaultEditorGameConfig::Describe(Fields& fields) {
    fields("DefaultEditorConfig", DefaultEditorConfig);
}

void BuildSettingsAsset::Describe(Fields& fields) { fields("BuildNumber", BuildNumber); }

} // namespace Source
