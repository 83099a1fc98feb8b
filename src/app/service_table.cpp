/*
 * Builds the list of the game's services, from GameBootService down to IDFACallService, as a table
 * that fixes their order. LaunchGame hands the result to ServiceLocator::Init inside the callback
 * it gives the frame loop, so the table is built when that callback runs. An earlier line hears an
 * event earlier. The numbers never rise from one line to the next, and the long run of lines
 * without a number lies between 1 and -1. Services with equal numbers are told apart by their
 * lines alone, so sorting or regrouping them changes the game's behaviour.
 */
#include "app/service_table.h"

#include "cards/card_bonus_service.h"
#include "cards/card_service.h"
#include "cards/cards_collection_service.h"
#include "cards/chests/card_chest_service.h"
#include "cards/chests/cards_reward_service.h"
#include "cards/collectibles/collectible_service.h"
#include "cards/egg/egg_service.h"
#include "cards/pets/card_characters_spawn_system.h"
#include "cards/pets/card_characters_system.h"
#include "cards/supervisors/supervisor_service.h"
#include "characters/characters_system.h"
#include "characters/employees/employee_characters_system.h"
#include "characters/guests/character_skin_service.h"
#include "characters/guests/guest_characters_spawn_system.h"
#include "characters/guests/guest_characters_system.h"
#include "characters/manager/manager_character_system.h"
#include "characters/paid_offers/paid_offer_characters_system.h"
#include "characters/rich_guy/rich_guy_characters_system.h"
#include "content/content_manager_service.h"
#include "content/loading_content_service.h"
#include "events/calendar/event_calendar_service.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/location_event_availability_service.h"
#include "events/locations/location_event_reward_system.h"
#include "events/locations/location_event_system.h"
#include "events/locations/reward_special_logic.h"
#include "events/special/special_event_reward_system.h"
#include "events/special/special_event_system.h"
#include "features/bonuses/ads_bonus_service.h"
#include "features/bonuses/epic_service_system.h"
#include "features/bonuses/epic_spender_service.h"
#include "features/extra_coins/additiona_extra_coins_chest_service.h"
#include "features/extra_coins/extra_coins_service.h"
#include "features/gating/feature_service.h"
#include "features/inventory/inventory_service.h"
#include "features/landmarks/landmark_service.h"
#include "features/piggy_bank/piggy_bank_service.h"
#include "features/pinata/pinata_service.h"
#include "features/prestige/prestige_service.h"
#include "features/room_chests/room_chest_service.h"
#include "features/season_pass/game_pass_service.h"
#include "features/spin_wheel/spin_wheel_buttons_service.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "features/spin_wheel/spin_wheel_service.h"
#include "merge/hints/merge_chain_service.h"
#include "merge/hints/merge_hint_service.h"
#include "merge/inventory/merge_inventory_service.h"
#include "merge/rewards/merge_reward_service.h"
#include "merge/services/merge_energy_purchase_service.h"
#include "merge/services/merge_energy_service.h"
#include "merge/services/merge_input_service.h"
#include "merge/services/merge_offline_service.h"
#include "merge/services/merge_order_service.h"
#include "merge/services/merge_service.h"
#include "merge/services/merge_storage_service.h"
#include "merge/services/merge_time_service.h"
#include "merge/shop/merge_shop_service.h"
#include "merge/tutorial/merge_feature_unlock_service.h"
#include "merge/tutorial/merge_tutorial_service.h"
#include "online/account/api_authorization_service.h"
#include "online/account/api_provider_login_service.h"
#include "online/account/api_user_profile_service.h"
#include "online/account/apple_sign_in_service.h"
#include "online/api_ab_test_groups_service.h"
#include "online/api_event_leaderboard_service.h"
#include "online/api_inbox_service.h"
#include "online/api_progress_service.h"
#include "online/api_service.h"
#include "online/api_user_attributes_service.h"
#include "online/api_version_service.h"
#include "online/api_world_time_service.h"
#include "online/coins/api_coins_transactions_service.h"
#include "presentation/audio/audio_service.h"
#include "presentation/bubbles/speech_bubble_service.h"
#include "presentation/camera/follow_character_gesture.h"
#include "presentation/guests/guest_view_spawn_service.h"
#include "presentation/hints/hint_click_service.h"
#include "presentation/input/app_exit_service.h"
#include "presentation/input/input_service.h"
#include "presentation/menus/building_selection_service.h"
#include "presentation/selection/building_creation_service.h"
#include "presentation/selection/building_upgrade_highlighting_service.h"
#include "presentation/selection/cheap_upgrade_calculation_service.h"
#include "presentation/signs/icon_service.h"
#include "presentation/signs/service_building_signs_service.h"
#include "presentation/status/average_economics_view_service.h"
#include "presentation/status/room_buildings_occupancy_view_service.h"
#include "presentation/time/day_night_visual_service.h"
#include "presentation/time/engine_time_scale_service.h"
#include "presentation/vehicles/transport_view_spawn_service.h"
#include "presentation/vehicles/vehicles_system.h"
#include "quests/books/quest_book_story_system.h"
#include "quests/books/quest_completion_notification_service.h"
#include "quests/books/quest_hint_system.h"
#include "quests/books/quest_system.h"
#include "quests/tutorial/tutorial_system.h"
#include "services/ads/ads_offer_service_vip_campaign.h"
#include "services/ads/ads_service.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/firebase_service.h"
#include "services/bridges/facebook_service.h"
#include "services/bridges/idfa_call_service.h"
#include "services/cross_promo/cross_promo_service.h"
#include "services/device/game_speed_service.h"
#include "services/notifications/notification_manager.h"
#include "services/offers/ads_offer_service_import_resources.h"
#include "services/offers/ads_offer_service_rich_guy.h"
#include "services/offers/ads_offer_service_spawn_guests.h"
#include "services/offers/ads_offers.h"
#include "services/prompts/app_rating_service.h"
#include "services/prompts/app_version_service.h"
#include "services/prompts/gdpr_service.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/iap_available_service.h"
#include "shop/daily/daily_bonus_service.h"
#include "shop/daily/daily_boost_services.h"
#include "shop/daily/stamp_card_service.h"
#include "shop/daily/triple_rewards_card_service.h"
#include "shop/free/shop_free_items_service.h"
#include "shop/hard/hard_offer_service_triple_offline_income.h"
#include "shop/purchase/purchase_handlers.h"
#include "shop/store/iap_items_service.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "shop/weekly/weekly_offer_service.h"
#include "shop/window/shop_service.h"
#include "state/income/average_economics_service.h"
#include "state/income/earnings_multiplier_service.h"
#include "state/income/paid_offer_service.h"
#include "state/income/passive_income_system.h"
#include "state/income/passive_spending_system.h"
#include "state/income/periodic_extra_tips_chest_system.h"
#include "state/income/resource_income_system.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_system.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "state/progress/progress_validation_service.h"
#include "state/progress/progress_writing_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "state/wallet/building_purchase_service.h"
#include "state/wallet/building_upgrade_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/energy_system.h"
#include "state/wallet/not_enough_currency_service.h"
#include "state/wallet/refund_currency_system.h"
#include "state/wallet/resource_system.h"
#include "state/wallet/token_system.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/tooltips/tooltip_service.h"
#include "ui/windows/popup_queue_service.h"
#include "world/boot/frame_rate_settings_service.h"
#include "world/boot/game_boot_service.h"
#include "world/boot/game_config_service.h"
#include "world/boot/game_scene_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_buildings_system.h"
#include "world/clock/game_time_service.h"
#include "world/interactables/interactable_objects_system.h"
#include "world/interactables/parking_places_calculation_service.h"
#include "world/interstitials/interstitial_push_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/location_purchasing_system.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/location_stars_system.h"
#include "world/locations/location_travel_system.h"
#include "world/locations/locations_cache_system.h"
#include "world/locations/locations_system.h"
#include "world/navigation/waypoint_system.h"
#include "world/rooms/room_buildings_system.h"
#include "world/rooms/room_dirtiness_service.h"
#include "world/rooms/rooms_capacity_calculation_service.h"
#include "world/vehicles/transport_system.h"

namespace Source {

// The order decides who hears an event first, so it is the game's own to the last place.
ServiceTable MakeServiceTable() {
    // A new service needs a number that fits between its neighbours as well as the right line: one
    // that belongs between 500 and 475, for example, takes a number in that range and goes below
    // WaypointSystem.
    ServiceTable table;
    // The two services at 10000 come ahead of everything else, and the boot service precedes the
    // validation only because its line is first.
    table.Add<GameBootService>(10000);
    table.Add<ProgressValidationService>(10000);
    // Alone at its number, so it follows the pair above and precedes the rest of the table.
    table.Add<AnalyticsService>(2000);
    table.Add<GameSpeedService>(1100);
    table.Add<Data::GameStatisticService>(1100);
    table.Add<GameTimeService>(1100);
    // One more than the group below, which is enough to put the configuration ahead of all six
    // services at 1000 whatever their order among themselves.
    table.Add<GameConfigService>(1001);
    table.Add<Data::InstallationDataStorageService>(1000);
    table.Add<FirebaseService>(1000);
    table.Add<LocationsCacheSystem>(1000);
    // Surfing and writing share a number, so only these two lines put the one before the other.
    // ProgressStorageService has no number and comes long after both.
    table.Add<ProgressSurfingService>(1000);
    table.Add<ProgressWritingService>(1000);
    table.Add<MergeService>(1000);
    table.Add<FacebookService>(900);
    // Within the three at 500, the dirtiness service hears an event before the locations do, and
    // the waypoints hear it last.
    table.Add<RoomDirtinessService>(500);
    table.Add<LocationsSystem>(500);
    table.Add<WaypointSystem>(500);
    // Falls between the groups at 500 and 450, so it hears after LocationsSystem and before
    // ServiceBuildingsSystem. LocationEventSystem stands at -1, so the rewards also go well ahead
    // of the event system itself.
    table.Add<LocationEventRewardSystem>(475);
    table.Add<ServiceBuildingsSystem>(450);
    // A view service that goes ahead of the systems: 401 puts it just before the interactable
    // objects at 400, and before RoomBuildingsSystem at 200. What it reads from that system during
    // a shared event is what stood there before the system handled it.
    table.Add<RoomBuildingsOccupancyViewService>(401);
    table.Add<InteractableObjectsSystem>(400);
    // Currency and resources come before the income and spending systems at 101 and 100, so those
    // two have already handled a shared event when the others get it.
    table.Add<CurrencySystem>(200);
    table.Add<ResourceSystem>(200);
    table.Add<RoomBuildingsSystem>(200);
    // The two income systems at 101 go before the spending at 100. On an event that all three
    // hear, income is handled first and spending after it; equal numbers would leave that to the
    // lines alone.
    table.Add<PassiveIncomeSystem>(101);
    table.Add<ResourceIncomeSystem>(101);
    table.Add<PassiveSpendingSystem>(100);
    table.Add<BuildingsSystem>(100);
    // Here 11 against 10 puts the bonuses ahead of the cards, so CardService handles a shared
    // event after CardBonusService has done so.
    table.Add<CardBonusService>(11);
    table.Add<CardService>(10);
    // The last number above the unnumbered lines. Even 1 is enough to go ahead of them all.
    table.Add<EpicSpenderService>(1);
    // From here to NotificationManager the lines give no number and take the default of Add.
    // Nothing but the place of a line orders these services, so moving one changes who hears
    // first.
    table.Add<CrossPromoService>();
    table.Add<AdditionaExtraCoinsChestService>();
    table.Add<ExtraCoinsService>();
    table.Add<AppRatingService>();
    table.Add<AppVersionService>();
    table.Add<GDPRService>();
    table.Add<InventoryService>();
    table.Add<DailyIncomeBoostService>();
    table.Add<DailyResourceBoostService>();
    table.Add<ShopService>();
    table.Add<UINotificationService>();
    table.Add<AdsService>();
    table.Add<AudioService>();
    table.Add<InputService>();
    table.Add<AppExitService>();
    table.Add<CharacterSkinService>();
    // The general system goes ahead of the ones for employees, guests, the manager, paid offers
    // and the rich guy, so on a shared event it has had its turn before any of them.
    table.Add<CharactersSystem>();
    table.Add<EmployeeCharactersSystem>();
    // Spawning precedes the system for the same guests. GuestViewSpawnService comes further down,
    // so the views hear after both.
    table.Add<GuestCharactersSpawnSystem>();
    table.Add<GuestCharactersSystem>();
    table.Add<ManagerCharacterSystem>();
    table.Add<PaidOfferCharactersSystem>();
    table.Add<RichGuyCharactersSystem>();
    table.Add<BuildingPurchaseService>();
    table.Add<BuildingUpgradeService>();
    table.Add<EarningsMultiplierService>();
    table.Add<EnergySystem>();
    table.Add<NotEnoughCurrencyService>();
    table.Add<OfflineEmployeeResignService>();
    table.Add<AverageEconomicsService>();
    // Goes ahead of OfflineIncomeSystem, which stands at -100, so the timing has handled a shared
    // event before the income does.
    table.Add<OfflineIncomeTimingService>();
    table.Add<TokenSystem>();
    table.Add<FollowCharacterGesture>();
    table.Add<FrameRateSettingsService>();
    table.Add<GameSceneService>();
    table.Add<InterstitialPushService>();
    table.Add<LocationStarsSystem>();
    table.Add<ParkingPlacesCalculationService>();
    table.Add<RoomsCapacityCalculationService>();
    // HasGameLoaded fetches this service by its type to ask whether the location is loaded. It
    // hears events after LocationsSystem, which stands at 500.
    table.Add<LocationLoadService>();
    table.Add<LocationPurchasingSystem>();
    table.Add<LocationSpecialLogicService>();
    table.Add<LocationTravelSystem>();
    // Every offer is a type of its own with a line of its own. These offers are all unnumbered, so
    // they hear after the currency and resource systems at 200.
    table.Add<AdsOfferService_CleanRooms>();
    table.Add<AdsOfferService_DoubleOfflineIncome>();
    table.Add<AdsOfferService_Landmark>();
    table.Add<AdsOfferService_RemoveNegativeProfit>();
    table.Add<AdsOfferService_RichGuy>();
    table.Add<AdsOfferService_SkipNight>();
    table.Add<AdsOfferService_VipCampaign>();
    table.Add<AdsOfferService_ImportResources_Brewery>();
    table.Add<AdsOfferService_ImportResources_Chocolate>();
    table.Add<AdsOfferService_ImportResources_Fishing>();
    // The spawn offers tied to an event come before the plain AdsOfferService_SpawnGuests, which
    // closes the group and so hears a shared event after them.
    table.Add<AdsOfferService_SpawnGuestsEventCart>();
    table.Add<AdsOfferService_SpawnGuestsEvent_Brewery>();
    table.Add<AdsOfferService_SpawnGuestsEvent_Chocolate>();
    table.Add<AdsOfferService_SpawnGuestsEvent_Fishing>();
    table.Add<AdsOfferService_SpawnGuestsEvent_Wizardry>();
    table.Add<AdsOfferService_SpawnGuests>();
    table.Add<PaidOfferService>();
    table.Add<PeriodicExtraTipsChestSystem>();
    table.Add<PopupQueueService>();
    table.Add<RefundCurrencySystem>();
    // The transport comes before VehiclesSystem and before TransportViewSpawnService further down,
    // so the model has its turn before the view.
    table.Add<TransportSystem>();
    table.Add<EngineTimeScaleService>();
    table.Add<VehiclesSystem>();
    // The story system hears a shared event before the quests do.
    // QuestCompletionNotificationService follows further down and QuestHintSystem only at -100, so
    // both come after QuestSystem.
    table.Add<QuestBookStorySystem>();
    table.Add<QuestSystem>();
    // Follows AverageEconomicsService, which is higher up in the same unnumbered run, so the
    // figures have their turn before their view. Moving either line past the other would turn that
    // round.
    table.Add<AverageEconomicsViewService>();
    table.Add<BuildingCreationService>();
    table.Add<BuildingSelectionService>();
    table.Add<BuildingUpgradeHighlightingService>();
    table.Add<CheapUpgradeCalculationService>();
    table.Add<DayNightVisualService>();
    table.Add<GuestViewSpawnService>();
    table.Add<HintClickService>();
    table.Add<IconService>();
    table.Add<ServiceBuildingSignsService>();
    table.Add<SpeechBubbleService>();
    table.Add<TransportViewSpawnService>();
    // Its progress file is listed in KeptFiles. Validation at 10000 and the surfing and writing
    // services at 1000 all hear an event before it.
    table.Add<ProgressStorageService>();
    table.Add<SupervisorService>();
    table.Add<RewardArrayApplierService>();
    // In this order: the buttons are set before the window shows, and a spin is recorded before
    // it is paid.
    table.Add<SpinWheel::SpinWheelButtonsService>();
    table.Add<SpinWheel::SpinWheelProgressService>();
    table.Add<SpinWheel::SpinWheelService>();
    // The merge services below run in alphabetical order, yet their places still count:
    // MergeEnergyPurchaseService hears before MergeEnergyService, and MergeInventoryService before
    // MergeStorageService. MergeService itself stands at 1000, ahead of them all.
    table.Add<MergeChainService>();
    table.Add<MergeEnergyPurchaseService>();
    table.Add<MergeEnergyService>();
    table.Add<MergeFeatureUnlockService>();
    table.Add<MergeHintService>();
    table.Add<MergeInputService>();
    table.Add<MergeInventoryService>();
    table.Add<MergeOfflineService>();
    table.Add<MergeOrderService>();
    table.Add<MergeRewardService>();
    table.Add<MergeShopService>();
    table.Add<MergeStorageService>();
    table.Add<MergeTimeService>();
    table.Add<MergeTutorialService>();
    // The two purchase handlers come before IapAvailableService and IapItemsService, so on an
    // event that they share, the handlers go first.
    table.Add<UIIapItemPurchaseHandler>();
    table.Add<UIRestorePurchaseHandler>();
    table.Add<QuestCompletionNotificationService>();
    table.Add<GamePassService>();
    table.Add<EventLeaderboardProviderService>();
    table.Add<Tooltips::TooltipService>();
    table.Add<StampCard::StampCardService>();
    table.Add<RoomChestService>();
    table.Add<PrestigeService>();
    table.Add<PiggyBankService>();
    table.Add<Shop::DailyBonusService>();
    // Counts a purchase before the grant, which reads the counts.
    table.Add<IapAvailableService>();
    table.Add<IapItemsService>();
    table.Add<SubscriptionBonusService>();
    table.Add<TripleRewardsCardService>();
    table.Add<WeeklyOfferService>();
    table.Add<Hard::HardOfferService_TripleOfflineIncome>();
    // Comes before LocationEventSystem, which stands at -1, so availability has handled a shared
    // event by the time the event system hears it.
    table.Add<LocationEventAvailabilityService>();
    // Rewards go ahead of the event system, as they do for the location events. There the numbers
    // 475 and -1 keep the two apart, but here only the order of these lines does.
    table.Add<SpecialEventRewardSystem>();
    table.Add<SpecialEventSystem>();
    table.Add<RewardSpecialLogicProvider>();
    // Stays ahead of ContentManagerService, which stands at -1, without needing a number.
    table.Add<CDN::LoadingContentService>();
    table.Add<AdsConsecutiveBonus::AdsBonusService>();
    table.Add<Pinata::PinataService>();
    table.Add<EpicServiceSystem>();
    table.Add<FeatureChecker::FeatureService>();
    table.Add<EventCalendarService>();
    table.Add<CollectibleService>();
    table.Add<EggService>();
    table.Add<CardChestService>();
    table.Add<CardsCollectionService>();
    table.Add<CardsRewardService>();
    // Spawning precedes the system for the same characters, as with the guests. CardService at 10
    // has heard a shared event before either.
    table.Add<CardCharactersSpawnSystem>();
    table.Add<CardCharactersSystem>();
    table.Add<BackendApi::AppleSignInService>();
    table.Add<Analytics::AcquisitionEventService>();
    // The services named Api run in alphabetical order from here. ApiService is missing from the
    // run because it stands at -1, and so hears after each of them.
    table.Add<BackendApi::ApiABTestGroupsService>();
    table.Add<BackendApi::ApiAuthorizationService>();
    table.Add<BackendApi::ApiCoinsTransactionsService>();
    table.Add<BackendApi::ApiEventLeaderboardService>();
    table.Add<BackendApi::ApiInboxService>();
    table.Add<BackendApi::ApiProgressService>();
    table.Add<BackendApi::ApiProviderLoginService>();
    table.Add<BackendApi::ApiUserAttributesService>();
    table.Add<BackendApi::ApiUserProfileService>();
    table.Add<BackendApi::ApiVersionService>();
    table.Add<BackendApi::ApiWorldTimeService>();
    table.Add<Corvane::Notifications::NotificationManager>();
    // The four at -1 come just behind the whole unnumbered run, so a service added without a
    // number still hears before them.
    table.Add<LocationEventSystem>(-1);
    table.Add<CDN::ContentManagerService>(-1);
    // Being at -1, it follows AdsOfferService_Landmark, which is in the unnumbered run.
    table.Add<Landmarks::LandmarkService>(-1);
    table.Add<BackendApi::ApiService>(-1);
    table.Add<OfflineIncomeSystem>(-100);
    // SkipTutorial silences this service after it has completed the modules of TutorialSystem. In
    // the table the hints come first, at -100 against -200.
    table.Add<QuestHintSystem>(-100);
    table.Add<ShopFreeItemsService>(-200);
    table.Add<TutorialSystem>(-200);
    // One less than the pair at -200, so the bundle view hears after the free shop items and the
    // tutorial, whatever the order of those two.
    table.Add<BundleViewService>(-201);
    // The lowest number in the table, so this service hears a shared event after all the others. A
    // service that must come between it and the bundle view has the numbers from -202 to -999 to
    // choose from.
    table.Add<IDFACallService>(-1000);
    return table;
}

} // namespace Source
