/*
 * Enters the core's classes in the class table it is handed: scene components, effects, pools,
 * screen helpers and settings. They share one flat list, sorted by name and not by the folder they
 * come from, so settings stand among components. The function only adds to the table; it neither
 * creates nor reads any of these objects.
 */
#include "core/audio/audio_animator_spawners.h"
#include "core/audio/audio_parking_contoller.h"
#include "core/components/activation_components.h"
#include "core/components/building_components.h"
#include "core/components/scene_activity_associator.h"
#include "core/components/transform_components.h"
#include "core/effects/effect_components.h"
#include "core/effects/simple_vfx.h"
#include "core/effects/tween_set.h"
#include "core/pools/common_local_pool.h"
#include "core/pools/scene_pool_object.h"
#include "core/prelude.h"
#include "core/scene/coroutine_helper.h"
#include "core/screen/custom_ui_outline.h"
#include "core/screen/safe_area_resizer.h"
#include "core/screen/screen_auto_scaler.h"
#include "core/services/service_ticker.h"
#include "core/settings/ads_settings.h"
#include "core/settings/building_icon_settings.h"
#include "core/settings/bundle_settings.h"
#include "core/settings/event_settings.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/icon_settings.h"
#include "core/settings/prefab_settings.h"
#include "core/settings/presentation_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/data/class_table.h"

namespace Source {

// The 50 entries come from 25 core headers. Some headers therefore declare several classes, and an
// include with one matching line below may still hold others that need theirs. Before removing an
// include that seems to match no entry, check which classes it declares.
void RegisterCoreClasses(ClassTable& classes) {
    classes.Add<ActiveSceneObjectAssociator>();
    classes.Add<ActiveSceneObjectPSAssociator>();
    classes.Add<ActiveSceneObjectRandomizer>();
    classes.Add<AdsSettings>();
    classes.Add<AnimationEffectSystemPlayer>();
    classes.Add<AudioAnimatorSpawner>();
    classes.Add<AudioParkingContoller>();
    // No header above is named after this class, as with several other settings here, so look for
    // its declaration inside the settings headers and not by file name.
    classes.Add<AudioSettings>();
    classes.Add<BuildSettingsAsset>();
    classes.Add<BuildingCustomUpgradeDecor>();
    classes.Add<BuildingIconSettings>();
    classes.Add<BuildingStatesView>();
    classes.Add<BuildingUpgradeIconSettings>();
    classes.Add<BundleSettings>();
    classes.Add<CommonLocalPool>();
    classes.Add<CoroutineHelper>();
    // Sorted by its outer namespace, so it stands under C and not with the other names in S.
    classes.Add<Corvane::Utils::SafeAreaResizer>();
    classes.Add<CustomUIOutline>();
    classes.Add<DefaultEditorGameConfig>();
    classes.Add<EconomySettings>();
    classes.Add<EggTemperatureAnimHelper>();
    classes.Add<EventSettings>();
    classes.Add<GameplaySettings>();
    classes.Add<IconSettings>();
    classes.Add<IdIconTable>();
    classes.Add<LocalPositionOffsetHandler>();
    classes.Add<LocalPositionOffsetSetter>();
    classes.Add<LocationIconSettings>();
    classes.Add<LocationTypeDependentView>();
    classes.Add<ObjectsArrayRenamer>();
    classes.Add<PeriodicSceneObjectEnabler>();
    classes.Add<PrefabSettings>();
    classes.Add<SceneActivityAssociatorChild>();
    classes.Add<SelectiveAudioAnimatorSpawner>();
    classes.Add<ServiceTicker>();
    classes.Add<SettingsLinker>();
    classes.Add<SimpleScenePoolObject>();
    classes.Add<SimpleVFX>();
    classes.Add<SpeechBubblesSettings>();
    classes.Add<ToonLightDirection>();
    classes.Add<TransformFollowActivator>();
    classes.Add<TransformFollowTarget>();
    classes.Add<TransformValuesHandler>();
    classes.Add<TransformValuesSetter>();
    classes.Add<TutorialSettings>();
    classes.Add<TweenSet>();
    classes.Add<TweenSetAnimation>();
    // Also sorted by its namespace: UI puts it after the names in T. The prefix is needed, since
    // this function is in Source itself and not in Source::UI.
    classes.Add<UI::ScreenAutoScaler>();
    classes.Add<VFXOnTrigger>();
    classes.Add<VisualSettings>();
}

} // namespace Source
