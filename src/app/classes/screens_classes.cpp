#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "screens/hud/counters/currency_widget.h"
#include "screens/hud/counters/daily_balance_widget.h"
#include "screens/hud/counters/energy_widget.h"
#include "screens/hud/counters/game_time_widget.h"
#include "screens/hud/counters/resource_widget.h"
#include "screens/hud/eco_notifications_group_widget.h"
#include "screens/hud/hud_button_effects.h"
#include "screens/hud/ingame_hud.h"
#include "screens/hud/ingame_top_hud.h"
#include "screens/hud/location_stars_widget.h"
#include "screens/hud/major_notifications_group_widget.h"
#include "screens/loading/loading_screen_window.h"
#include "screens/loading/splash_screen.h"
#include "screens/management/management_window.h"
#include "screens/rewards/icon_flight.h"
#include "screens/rewards/reward_claim_effects_overlay.h"
#include "screens/rewards/reward_view.h"
#include "screens/widgets/info_line_widget.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "screens/widgets/time_limited_booster_widget.h"
#include "screens/widgets/toggleable_widgets.h"
#include "screens/windows/offline_income_window.h"

namespace Source {

void RegisterScreensClasses(ClassTable& classes) {
    classes.Add<CurrencyPanelWidget>();
    classes.Add<CurrencyWidget>();
    classes.Add<DailyBalanceWidget>();
    classes.Add<DailyBalanceWidget_Event>();
    classes.Add<EcoNotificationsGroupWidget>();
    classes.Add<EnergyWidget>();
    classes.Add<GameTimeWidget>();
    classes.Add<HudCollectiblesButton>();
    classes.Add<IconFlight>();
    classes.Add<InfoLineWidget>();
    classes.Add<IngameHud>();
    classes.Add<IngameTopHud>();
    classes.Add<LoadingScreenWindow>();
    classes.Add<LocationStarsWidget>();
    classes.Add<MajorNotificationsGroupWidget>();
    classes.Add<ManagementButtonVfxActivator>();
    classes.Add<ManagementWindow>();
    classes.Add<OfflineIncomeWindow>();
    classes.Add<ResourceWidget>();
    classes.Add<RewardClaimEffectsOverlay>();
    classes.Add<RewardView>();
    classes.Add<SelectAmountBarController>();
    classes.Add<SplashScreen>();
    classes.Add<TimeLimitedBoosterWidget>();
    classes.Add<ToggleableGraphicWidget>();
    classes.Add<ToggleableImageWidget>();
}

} // namespace Source
