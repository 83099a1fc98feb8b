#include "core/pools/common_local_pool.h"
#include "core/pools/scene_pool_object.h"
#include "core/prelude.h"
#include "core/scene/coroutine_helper.h"
#include "core/services/service_ticker.h"
#include "core/settings/ads_settings.h"
#include "core/settings/bundle_settings.h"
#include "core/settings/event_settings.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/icon_settings.h"
#include "engine/data/class_table.h"

namespace Source {

void RegisterCoreClasses(ClassTable& classes) {
    classes.Add<AdsSettings>();
    classes.Add<BundleSettings>();
    classes.Add<CommonLocalPool>();
    classes.Add<CoroutineHelper>();
    classes.Add<EconomySettings>();
    classes.Add<EventSettings>();
    classes.Add<GameplaySettings>();
    classes.Add<IconSettings>();
    classes.Add<ServiceTicker>();
    classes.Add<SimpleScenePoolObject>();
    classes.Add<TutorialSettings>();
}

} // namespace Source
