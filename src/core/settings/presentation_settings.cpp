/*
 * Passes the members of the sound, tint, font and speech bubble settings to a Fields object, which
 * decides what is done with them. The exterior materials by location and the bubble icons are
 * lists of structs, so those structs have a Describe of their own.
 */
#include "core/settings/presentation_settings.h"

#include "engine/data/codec.h"
#include "engine/stage/material.h"

namespace Source {

void AudioSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, Mixer, GroupUI, GroupFX, GroupAmbient, GroupMusic, GroupMerge,
                    SourcePrefab);
}

void ExteriorSharedMaterilsForLocation::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationIndex, GenMaterial, LocMaterial);
}

void VisualSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, BuildingUpgradeGhostMaterial, ExteriorSharedMaterials,
                    ExteriorSharedMaterialsForLocations, ExteriorDefaultTint, ExteriorNightTint,
                    TMPFont, KO_main_fallback, JP_main_fallback, General_fallback);
}

void SpeechBubbleSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, SpeechBubbleType, Icon, SubIcon, Probability, InfoKey);
}

void SpeechBubblesSettings::Describe(Fields& fields) {
    // The name is a literal, so renaming the member leaves it as it was.
    fields("SpeechBubbleIcons", SpeechBubbleIcons);
}

} // namespace Source
