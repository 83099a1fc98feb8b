/*
 * Drives the props of the fishing places and the effect that shows a catch. One component loops
 * two animation triggers in a routine until it is stopped or disabled. Another exposes handlers
 * that switch nodes, particle effects and a sound, mostly after a delay passed by the caller. The
 * catch effect is pooled: its parts are hidden on spawn and on return, and the setters in between
 * reveal what a given catch needs.
 */
#include "presentation/props/fishing_places.h"

#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "engine/stage/particle_system.h"
#include "engine/widgets/text.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/buildings/building_upgrade_animation_activator.h"

namespace Source {

namespace {

void SetAllActive(const List<Handle<Node>>& objects, bool isActive) {
    for (const Handle<Node>& object : objects) SetActiveSafe(object, isActive);
}

// An unset effect is skipped, so a place can do without either of its effects.
void SetEffectPlaying(const Handle<ParticleSystem>& effect, bool isPlaying) {
    if (effect) isPlaying ? effect->Play() : effect->Stop();
}

} // namespace

void FishingPlaceAnimatorController::Describe(Fields& fields) {
    fields.Required("_animationActivator", _animationActivator);
    HARTHOLD_FIELDS(fields, _downTriggerKey, _upTriggerKey, _downDelay, _upDelay);
    fields.Handler("PlaySequence", &FishingPlaceAnimatorController::PlaySequence);
}

// Stopping first means that a repeated call with true starts the cycle afresh instead of running
// two loops that would interleave their triggers.
void FishingPlaceAnimatorController::PlaySequence(bool isPlaying) {
    _sequence.Stop();
    if (isPlaying) _sequence = StartRoutine(Fish());
}

// Never ends by itself; _sequence is the handle that stops it. Each delay is waited before the
// trigger it is named after, so _upDelay follows the down trigger. With the defaults, down fires
// at 0 s, up at 6.66 s and down again at 9.99 s.
Routine FishingPlaceAnimatorController::Fish() {
    while (true) {
        _animationActivator->Set_Trigger(_downTriggerKey);
        co_await Seconds(_upDelay);
        _animationActivator->Set_Trigger(_upTriggerKey);
        co_await Seconds(_downDelay);
    }
}

void FishingPlaceCustomLogic::Describe(Fields& fields) {
    using Self = FishingPlaceCustomLogic;
    HARTHOLD_FIELDS(fields, _waveletsVfx, _waterDropsVfx, _fishingRod, _waterSplashAudioSpawner,
                    _fishObjects, _breadObjects, _divingSuits);
    fields.Handler("PlayWaveletsEffectDelayed", &Self::PlayWaveletsEffectDelayed);
    fields.Handler("PlayWaterDropsEffectDelayed", &Self::PlayWaterDropsEffectDelayed);
    fields.Handler("PlayWaterSplashSoundDelayed", &Self::PlayWaterSplashSoundDelayed);
    fields.Handler("ShowFishingRodDelayed", &Self::ShowFishingRodDelayed);
    fields.Handler("ShowBreadDelayed", &Self::ShowBreadDelayed);
    fields.Handler("ShowDivingSuitDelayed", &Self::ShowDivingSuitDelayed);
    fields.Handler("ToggleBreadToFishDelayed", &Self::ToggleBreadToFishDelayed);
    fields.Handler("HideAdditionalObjects", &Self::HideAdditionalObjects);
    fields.Handler("SetBreadActive", &Self::SetBreadActive);
    fields.Handler("SetFishActive", &Self::SetFishActive);
    fields.Handler("SetSuitActive", &Self::SetSuitActive);
}

// No handle is kept, so a scheduled step cannot be withdrawn from here and later calls do not
// replace earlier ones. The delays alone decide the order: ShowBreadDelayed(2) and
// HideAdditionalObjects(5), called together, show the bread for 3.
template <class Step> void FishingPlaceCustomLogic::After(float delay, Step step) {
    CoroutineHelper::After(delay, {this, step});
}

void FishingPlaceCustomLogic::PlayWaveletsEffectDelayed(float delay) {
    After(delay, [this] { SetEffectPlaying(_waveletsVfx, true); });
}

void FishingPlaceCustomLogic::PlayWaterDropsEffectDelayed(float delay) {
    After(delay, [this] { SetEffectPlaying(_waterDropsVfx, true); });
}

// The spawner itself is the target of the delayed call, not this component, so it is checked now,
// before anything is scheduled.
void FishingPlaceCustomLogic::PlayWaterSplashSoundDelayed(float delay) {
    if (_waterSplashAudioSpawner)
        CoroutineHelper::After(delay, {_waterSplashAudioSpawner, &AudioSceneSpawner::PlaySound});
}

void FishingPlaceCustomLogic::ShowFishingRodDelayed(float delay) {
    After(delay, [this] { SetActiveSafe(_fishingRod, true); });
}

void FishingPlaceCustomLogic::ShowBreadDelayed(float delay) {
    After(delay, [this] { SetBreadActive(true); });
}

void FishingPlaceCustomLogic::ShowDivingSuitDelayed(float delay) {
    After(delay, [this] { SetSuitActive(true); });
}

void FishingPlaceCustomLogic::ToggleBreadToFishDelayed(float delay) {
    // Both switches share one step, so there is no gap between the bread going and the fish
    // appearing.
    After(delay, [this] {
        SetBreadActive(false);
        SetFishActive(true);
    });
}

// Despite its name it waits like the Delayed methods. Both particle effects are stopped in the
// same step as the objects are hidden.
void FishingPlaceCustomLogic::HideAdditionalObjects(float delay) {
    After(delay, [this] {
        SetBreadActive(false);
        SetFishActive(false);
        SetSuitActive(false);
        SetEffectPlaying(_waterDropsVfx, false);
        SetEffectPlaying(_waveletsVfx, false);
    });
}

void FishingPlaceCustomLogic::SetBreadActive(bool isActive) {
    SetAllActive(_breadObjects, isActive);
}
void FishingPlaceCustomLogic::SetFishActive(bool isActive) { SetAllActive(_fishObjects, isActive); }
void FishingPlaceCustomLogic::SetSuitActive(bool isActive) { SetAllActive(_divingSuits, isActive); }

void FishCatchEffect::RarityContent::Describe(Fields& fields) {
    fields("RarityType", RarityType);
    HARTHOLD_FIELDS(fields.Required, Root, CollectibleFishRenderer);
}

void FishCatchEffect::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _weightedFishCatch, _fishWeightText);
    fields("_rarityContents", _rarityContents);
}

// A pooled object comes back with whatever its last use left active, so the parts are hidden
// before the new catch is filled in.
void FishCatchEffect::OnSpawnFromPool() {
    SimpleScenePoolObject::OnSpawnFromPool();
    HideParts();
}

// Mirrors the spawn order: the parts are hidden first, and the base class finishes the return.
void FishCatchEffect::OnReturnToPool() {
    HideParts();
    SimpleScenePoolObject::OnReturnToPool();
}

// The text is shown as given, so the caller formats the number and any unit.
void FishCatchEffect::SetFishWeight(const std::string& weight) {
    _weightedFishCatch->SetActive(true);
    _fishWeightText->SetText(weight);
}

void FishCatchEffect::EnableCollectibleEffect(RarityType type, const Sprite& icon, bool enable) {
    const RarityContent* content =
        _rarityContents.Find([&](const RarityContent& other) { return other.RarityType == type; });
    // A rarity without an entry is ignored. Passing false for enable leaves the parts as they are;
    // hiding is the work of HideParts.
    if (!content || !enable) return;
    content->Root->SetActive(true);
    content->CollectibleFishRenderer->SetPicture(icon);
}

// Can be const because it changes the nodes behind the handles, not the handles. It clears the
// roots of all rarities, so it need not know which one was shown.
void FishCatchEffect::HideParts() const {
    for (const RarityContent& content : _rarityContents) content.Root->SetActive(false);
    _weightedFishCatch->SetActive(false);
}

} // namespace Source
