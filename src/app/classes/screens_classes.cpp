/*
 * Registers the user interface types for the HUD, loading screens, the management window with its
 * panels, general windows, settings, rewards and the widgets shown over characters. It is one run
 * of a hundred Add calls against the caller's ClassTable, with no branch and no local state.
 * Sixty-five screen headers supply the types, so several have no include that bears their name.
 * Debug tools are part of the same run as the player-facing screens.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "screens/debug/cheat_building_upgrade_widget.h"
#include "screens/debug/debug_bars.h"
#include "screens/debug/debug_menu.h"
#include "screens/debug/debug_world_widgets.h"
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
#include "screens/hud/steady_button_column.h"
#include "screens/loading/loading_screen_window.h"
#include "screens/loading/splash_screen.h"
#include "screens/management/building/building_employees_panel.h"
#include "screens/management/building/building_stat_widget.h"
#include "screens/management/building/building_stats_panel.h"
#include "screens/management/building/building_upgrade_widget.h"
#include "screens/management/building/building_upgrades_panel.h"
#include "screens/management/building/upgrade_shortcuts.h"
#include "screens/management/landmark_panel.h"
#include "screens/management/management_building_items.h"
#include "screens/management/management_buildings_panel.h"
#include "screens/management/management_employees_panel.h"
#include "screens/management/management_window.h"
#include "screens/management/stats/management_building_stats_panels.h"
#include "screens/management/stats/management_stat_items.h"
#include "screens/management/stats/management_stats_panels.h"
#include "screens/rewards/icon_flight.h"
#include "screens/rewards/reward_claim_effects_overlay.h"
#include "screens/rewards/reward_view.h"
#include "screens/widgets/grouped_toggle.h"
#include "screens/widgets/info_line_widget.h"
#include "screens/widgets/pointer_down_feedback.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "screens/widgets/time_limited_booster_widget.h"
#include "screens/widgets/toggleable_widgets.h"
#include "screens/windows/debug/fb_analytics_window.h"
#include "screens/windows/locations/location_window_items.h"
#include "screens/windows/locations/locations_window.h"
#include "screens/windows/naming/user_location_name_window_base.h"
#include "screens/windows/new_star_window.h"
#include "screens/windows/notices/cloud_decision_window.h"
#include "screens/windows/notices/error_window.h"
#include "screens/windows/notices/idfa_window.h"
#include "screens/windows/notices/info_window.h"
#include "screens/windows/notices/plain_notices.h"
#include "screens/windows/notices/rate_window.h"
#include "screens/windows/notices/redeem_window.h"
#include "screens/windows/notices/speech_bubble_info_window.h"
#include "screens/windows/notices/speed_up_window.h"
#include "screens/windows/offline_income_window.h"
#include "screens/windows/offline_income_window_employees_panel.h"
#include "screens/windows/settings/settings_widgets.h"
#include "screens/windows/settings/settings_window.h"
#include "screens/windows/settings/settings_window_with_backend.h"
#include "screens/world/character_speech_bubble_widget.h"
#include "screens/world/character_world_widgets.h"
#include "screens/world/character_world_widgets_container.h"
#include "screens/world/egg_world_widget.h"
#include "screens/world/world_income_animations_container.h"

namespace Source {

// The names are unqualified, so they are looked up from inside namespace Source. Moving one of
// these classes to a nested namespace means qualifying its name here or bringing it into scope.
void RegisterScreensClasses(ClassTable& classes) {
    classes.Add<AudioToggleWidget>();
    classes.Add<BaseEventOfflineIncomeWindow>();
    classes.Add<BuildingAutoUpgradeWidget>();
    // Stands among the Building entries, away from other names with F. Its header comes from
    // screens/windows/debug, while the FBAnalyticsInfoButton type is registered by
    // RegisterServicesClasses.
    classes.Add<FBAnalyticsWindow>();
    classes.Add<BuildingEmployeesPanel>();
    classes.Add<BuildingMaxUpgradeToggleWidget>();
    classes.Add<BuildingStatWidget>();
    classes.Add<BuildingStatsPanel>();
    classes.Add<BuildingUpgradeWidget>();
    classes.Add<BuildingUpgradesPanel>();
    classes.Add<CharacterSpeechBubbleWidget>();
    classes.Add<CharacterWorldWidget>();
    classes.Add<CharacterWorldWidgetsContainer>();
    classes.Add<CopyButton>();
    classes.Add<CurrencyPanelWidget>();
    classes.Add<CurrencyWidget>();
    classes.Add<DailyBalanceWidget>();
    // The _Event type is registered beside DailyBalanceWidget and not in place of it.
    // LocationWindowItemWidget and LocationWindowItemWidget_Event further down follow the same
    // scheme, so both members of a pair are entered.
    classes.Add<DailyBalanceWidget_Event>();
    classes.Add<EcoNotificationsGroupWidget>();
    classes.Add<EggWorldWidget>();
    classes.Add<EmployeeCharacterWorldWidget>();
    classes.Add<EnergyWidget>();
    classes.Add<GameTimeWidget>();
    classes.Add<GameplayAdsCampaignWidget>();
    classes.Add<GroupedToggle>();
    classes.Add<GroupedToggleGroup>();
    classes.Add<GuestCharacterWorldWidget>();
    classes.Add<HudCollectiblesButton>();
    classes.Add<SteadyButtonColumn>();
    // Comes before IconFlight because capitals sort ahead of small letters in byte order: after
    // the shared I, the D in IDFAWindow precedes the c in IconFlight. An editor that sorts without
    // regard to case would swap the two.
    classes.Add<IDFAWindow>();
    classes.Add<IconFlight>();
    classes.Add<InfoLineWidget>();
    // No include is named after this type or after WizardrySchoolNameWindow below. The one header
    // taken from screens/windows/naming is user_location_name_window_base.h, so check both types
    // before dropping or splitting it.
    classes.Add<FishingResortNameWindow>();
    classes.Add<InfoWindow>();
    classes.Add<IngameHud>();
    classes.Add<IngameTopHud>();
    classes.Add<LandmarkPanel>();
    classes.Add<LoadingScreenWindow>();
    classes.Add<LocationStarsWidget>();
    classes.Add<LocationWindowItemWidget>();
    classes.Add<LocationWindowItemWidget_Event>();
    classes.Add<LocationsWindow>();
    classes.Add<MajorNotificationsGroupWidget>();
    // Twenty-three names in this function start with Management, and they are not contiguous.
    // Seventeen run from here to ManagementServiceBuildingStatsPanel, then three other types come
    // in between, and the remaining six follow from ManagementStatsPanel on.
    classes.Add<ManagementBreweryEventStatsPanel>();
    classes.Add<ManagementBreweryServiceBuildingStatItem>();
    classes.Add<ManagementBuildingItem>();
    classes.Add<ManagementBuildingsPanel>();
    classes.Add<ManagementButtonVfxActivator>();
    // A type of its own next to ManagementBuildingItem. The word Default does not make it a
    // fallback in this list, where all calls have the same form.
    classes.Add<ManagementDefaultBuildingItem>();
    classes.Add<ManagementDefaultStatItem>();
    classes.Add<ManagementEmployeeItem>();
    classes.Add<ManagementEmployeesPanel>();
    classes.Add<ManagementFishingEventStatsPanel>();
    classes.Add<ManagementFishingServiceBuildingStatItem>();
    classes.Add<ManagementProductionServiceBuildingStatItem>();
    classes.Add<ManagementRoomBuildingItem>();
    classes.Add<ManagementRoomBuildingStatItem>();
    classes.Add<ManagementRoomBuildingStatsPanel>();
    classes.Add<ManagementServiceBuildingStatItem>();
    classes.Add<ManagementServiceBuildingStatsPanel>();
    // CloudDecisionWindow, CloudSaveSettingsWidget and ErrorWindow interrupt the Management block
    // here. Someone copying or moving that block by its first and last line would take these three
    // along.
    classes.Add<CloudDecisionWindow>();
    classes.Add<CloudSaveSettingsWidget>();
    classes.Add<ErrorWindow>();
    classes.Add<ManagementStatsPanel>();
    classes.Add<ManagementStorageBuildingStatItem>();
    classes.Add<ManagementWindow>();
    // Brewery, fishing and wizardry each have their own event stats panel and service building
    // stat item in the list. Wizardry has this buildings panel in addition, so the three sets do
    // not match one to one.
    classes.Add<ManagementWizardryBuildingsPanel>();
    classes.Add<ManagementWizardryEventStatsPanel>();
    classes.Add<ManagementWizardryServiceBuildingStatItem>();
    classes.Add<NewStarWindow>();
    classes.Add<NotUseCloudSaveWindow>();
    classes.Add<OfflineIncomeWindow>();
    classes.Add<OfflineIncomeWindowEmployeesPanel>();
    classes.Add<OperationLoadingPopup>();
    classes.Add<PointerDownFeedback>();
    classes.Add<ProductionEmployeesBoostPanel>();
    classes.Add<RateWindow>();
    classes.Add<RedeemWindow>();
    classes.Add<ResourceWidget>();
    classes.Add<ResourcesConsumptionBuildingStatWidget>();
    classes.Add<RewardClaimEffectsOverlay>();
    classes.Add<RewardView>();
    classes.Add<SelectAmountBarController>();
    // The seven Cheat and Debug types from here to DebugWorldWidgetsContainer are registered
    // unconditionally. No preprocessor check surrounds them or their includes, so a build that
    // leaves out the screens/debug headers cannot compile this function as it stands.
    classes.Add<CheatBuildingUpgradeWidget>();
    classes.Add<DebugLanguageBar>();
    classes.Add<DebugMenu>();
    classes.Add<DebugTutorialWidget>();
    classes.Add<DebugVideoBar>();
    classes.Add<DebugWorldWidget>();
    classes.Add<DebugWorldWidgetsContainer>();
    classes.Add<SettingsWindow>();
    // SettingsWindow and SettingsWindowWithBackend are both entered. This list makes no choice
    // between them.
    classes.Add<SettingsWindowWithBackend>();
    classes.Add<SpeechBubbleInfoWindow>();
    // Sits between SpeechBubbleInfoWindow and SpeedUpWindow, far from where its first letter would
    // put it.
    classes.Add<WizardrySchoolNameWindow>();
    classes.Add<SpeedUpWindow>();
    classes.Add<SplashScreen>();
    classes.Add<TimeLimitedBoosterWidget>();
    classes.Add<ToggleableGraphicWidget>();
    classes.Add<ToggleableImageWidget>();
    classes.Add<WorldIncomeAnimationsContainer>();
}

} // namespace Source
