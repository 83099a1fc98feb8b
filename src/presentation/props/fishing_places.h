// The scripted props and effects of the fishing places.
#pragma once

#include "cards/model/card_type.h"
#include "core/pools/scene_pool_object.h"
#include "engine/data/media.h"

namespace Engine {
class ParticleSystem;
class SpriteRenderer;
class Text;
} // namespace Engine

namespace Source {

class AudioSceneSpawner;
class BuildingUpgradeAnimationActivator;

// Lowers and raises the tackle, over and over.
class FishingPlaceAnimatorController : public Component {
public:
    void Describe(Fields& fields) override;
    // True starts the cycle from the lowering step, false stops it wherever it is.
    void PlaySequence(bool isPlaying);

private:
    // Disabling ends the loop for good: enabling the component again does not resume it, and
    // PlaySequence(true) must be called.
    void OnDisable() override { _sequence.Stop(); }
    Routine Fish();

    Handle<BuildingUpgradeAnimationActivator> _animationActivator;
    std::string _downTriggerKey = "Down", _upTriggerKey = "Up";
    // The wait before each of the two.
    float _downDelay = 3.33f, _upDelay = 6.66f;
    // At most one loop runs at a time. Stop is also called on it before any loop has been started.
    RoutineHandle _sequence;
};

// The switches and effects of one fishing place. Methods ending in Delayed act after the given
// delay, while the Set methods act at once.
class FishingPlaceCustomLogic : public Component {
public:
    void Describe(Fields& fields) override;

    void PlayWaveletsEffectDelayed(float delay);
    void PlayWaterDropsEffectDelayed(float delay);
    void PlayWaterSplashSoundDelayed(float delay);
    void ShowFishingRodDelayed(float delay);
    void ShowBreadDelayed(float delay);
    void ShowDivingSuitDelayed(float delay);
    void ToggleBreadToFishDelayed(float delay);
    // The rod stays.
    void HideAdditionalObjects(float delay);
    void SetBreadActive(bool isActive);
    void SetFishActive(bool isActive);
    void SetSuitActive(bool isActive);

private:
    // Defined in the .cpp, which is enough because only this class's own methods use it.
    template <class Step> void After(float delay, Step step);

    Handle<ParticleSystem> _waveletsVfx, _waterDropsVfx;
    Handle<Node> _fishingRod;
    // Optional: without it a splash request does nothing.
    Handle<AudioSceneSpawner> _waterSplashAudioSpawner;
    // Each list is switched as a whole, and an empty one makes its switch do nothing.
    List<Handle<Node>> _fishObjects, _breadObjects, _divingSuits;
};

// Shows a catch: its weight, and the collectible that came with it.
class FishCatchEffect : public SimpleScenePoolObject {
public:
    // What to show for a collectible of one rarity. Root is switched on and off, and the renderer
    // takes the picture of the particular collectible.
    struct RarityContent {
        void Describe(Fields& fields);

        Source::RarityType RarityType{};
        Handle<Node> Root;
        Handle<SpriteRenderer> CollectibleFishRenderer;
    };

    void Describe(Fields& fields) override;
    void OnSpawnFromPool() override;
    void OnReturnToPool() override;

    void SetFishWeight(const std::string& weight);
    // Does something only when enable is true and the type has an entry.
    void EnableCollectibleEffect(RarityType type, const Sprite& icon, bool enable);

private:
    void HideParts() const;

    Handle<Node> _weightedFishCatch;
    Handle<Text> _fishWeightText;
    List<RarityContent> _rarityContents;
};

} // namespace Source
