#include "core/settings/presentation_settings.h"

#include "engine/data/codec.h"
#include "engine/stage/material.h"

namespace Source {

void AudioSettings::Describe(Fields& fields) {
    fields("Mixer", Mixer);
    fields("GroupUI", GroupUI);
    fields("GroupFX", GroupFX);
    fields("GroupAmbient", GroupAmbient);
    fields("GroupMusic", GroupMusic);
    fields("GroupMerge", GroupMerge);
    fields("SourcePrefab", SourcePrefab);
}

void ExteriorSharedMaterilsForLocation::Describe(Fields& fields) {
    fields("LocationIndex", LocationIndex);
    fields("GenMaterial", GenMaterial);
    fields("LocMaterial", LocMaterial);
}

void VisualSettings::Describe(Fields& fields) {
    fields("BuildingUpgradeGhostMaterial", BuildingUpgradeGhostMaterial);
    fields("ExteriorSharedMaterials", ExteriorSharedMaterials);
    fields("ExteriorSharedMaterialsForLocations", ExteriorSharedMaterialsForLocations);
    fields("ExteriorDefaultTint", ExteriorDefaultTint);
    fields("ExteriorNightTint", ExteriorNightTint);
    fields("TMPFont", TMPFont);
    fields("KO_main_fallback", KO_main_fallback);
    fields("JP_main_fallback", JP_main_fallback);
    fields("General_fallback", General_fallback);
}

void SpeechBubbleSettings::Describe(Fields& fields) {
    fields("SpeechBubbleType", SpeechBubbleType);
    fields("Icon", Icon);
    fields("SubIcon", SubIcon);
    fields("Probability", Probability);
    fields("InfoKey", InfoKey);
}

void SpeechBubblesSettings::Describe(Fields& fields) {
    fields("SpeechBubbleIcons", SpeechBubbleIcons);
}

} // namespace Source
