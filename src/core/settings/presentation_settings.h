// The settings of sound, of the world's tints and fonts, and of the guests' speech bubbles.
#pragma once

#include "core/prelude.h"
#include "engine/platform/audio.h"
#include "engine/scene/node.h"
#include "presentation/model/speech_bubble_type.h"

namespace Engine {
class Material;
}

namespace Source {

class AudioSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    Shared<AudioMixer> Mixer;
    AudioMixerGroup GroupUI;
    AudioMixerGroup GroupFX;
    AudioMixerGroup GroupAmbient;
    AudioMixerGroup GroupMusic;
    AudioMixerGroup GroupMerge;
    // A template with an `AudioSourceShell`.
    Handle<Node> SourcePrefab;
};

struct ExteriorSharedMaterilsForLocation {
    int LocationIndex = 0;
    Shared<Material> GenMaterial;
    Shared<Material> LocMaterial;

    void Describe(Fields& fields);
};

class VisualSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    // For the preview of an upgrade.
    Shared<Material> BuildingUpgradeGhostMaterial;
    // Tinted between the two colours as night falls.
    List<Shared<Material>> ExteriorSharedMaterials;
    List<ExteriorSharedMaterilsForLocation> ExteriorSharedMaterialsForLocations;
    Color ExteriorDefaultTint;
    Color ExteriorNightTint;

    // Font families: the text font, and what it falls back on in each language.
    std::string TMPFont;
    std::string KO_main_fallback;
    std::string JP_main_fallback;
    std::string General_fallback;
};

struct SpeechBubbleSettings {
    Source::SpeechBubbleType SpeechBubbleType{};
    Sprite Icon;
    Sprite SubIcon;
    int Probability = 100;
    // The key of the text that explains the bubble.
    std::string InfoKey;

    void Describe(Fields& fields);
};

using SpeechBubbleIconsList = List<SpeechBubbleSettings>;

class SpeechBubblesSettings : public Asset {
public:
    void Describe(Fields& fields) override;

    SpeechBubbleIconsList SpeechBubbleIcons;
};

} // namespace Source
