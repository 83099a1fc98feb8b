// The order in which the game's services are called.
#include "app/service_table.h"

#include <gmock/gmock.h>

namespace Testing {

using namespace Source;

namespace {

// One step of the expected order. The test flattens the groups into one list, so a group is only a
// way of writing: splitting it into two neighbours of the same priority would change nothing.
struct Group {
    // A higher number is called earlier, and negative ones come after the long group at 0:
    // ApiService at -1 is called before TutorialSystem at -200.
    int Priority;
    // The names as TypeName gives them, letter for letter and without a namespace. An odd spelling
    // here is the spelling of the type, and changing it in this list alone breaks the test.
    std::vector<std::string> Services;
};

// Each priority with its services, highest first; within a priority, the order of the calls.
const std::vector<Group>& CallOrder() {
    // A service added to the table needs its name here too, at the place where it is called: in
    // the group of its priority, after those that the table adds before it. A priority without a
    // group needs one between its neighbours, so 150 would go between 200 and 101. The order has
    // effects: RoomBuildingsSystem at 200 comes before RoomsCapacityCalculationService at 0, which
    // counts the rooms that the former holds.
    static const std::vector<Group> groups{
        {10000, {"GameBootService", "ProgressValidationService"}},
        {2000, {"AnalyticsService"}},
        {1100, {"GameSpeedService", "GameStatisticService", "GameTimeService"}},
        {1001, {"GameConfigService"}},
        {1000,
         {"InstallationDataStorageService", "FirebaseService", "LocationsCacheSystem",
          "ProgressSurfingService", "ProgressWritingService", "MergeService"}},
        {900, {"FacebookService"}},
        {500, {"RoomDirtinessService", "LocationsSystem", "WaypointSystem"}},
        {475, {"LocationEventRewardSystem"}},
        {450, {"ServiceBuildingsSystem"}},
        {401, {"RoomBuildingsOccupancyViewService"}},
        {400, {"InteractableObjectsSystem"}},
        {200, {"CurrencySystem", "ResourceSystem", "RoomBuildingsSystem"}},
        {101, {"PassiveIncomeSystem", "ResourceIncomeSystem"}},
        {100, {"PassiveSpendingSystem", "BuildingsSystem"}},
        {11, {"CardBonusService"}},
        {10, {"CardService"}},
        {1, {"EpicSpenderService"}},
        {0,
         {"CrossPromoService",
          "AdditionaExtraCoinsChestService",
          "ExtraCoinsService",
          "AppRatingService",
          "AppVersionService",
          "GDPRService",
          "InventoryService",
          "DailyIncomeBoostService",
          "DailyResourceBoostService",
          "ShopService",
          "UINotificationService",
          "AdsService",
          "AudioService",
          "InputService",
          "AppExitService",
          "CharacterSkinService",
          "CharactersSystem",
          "EmployeeCharactersSystem",
          "GuestCharactersSpawnSystem",
          "GuestCharactersSystem",
          "ManagerCharacterSystem",
          "PaidOfferCharactersSystem",
          "RichGuyCharactersSystem",
          "BuildingPurchaseService",
          "BuildingUpgradeService",
          "EarningsMultiplierService",
          "EnergySystem",
          "NotEnoughCurrencyService",
          "OfflineEmployeeResignService",
          "AverageEconomicsService",
          "OfflineIncomeTimingService",
          "TokenSystem",
          "FollowCharacterGesture",
          "FrameRateSettingsService",
          "GameSceneService",
          "InterstitialPushService",
          "LocationStarsSystem",
          "ParkingPlacesCalculationService",
          "RoomsCapacityCalculationService",
          "LocationLoadService",
          "LocationPurchasingSystem",
          "LocationSpecialLogicService",
          "LocationTravelSystem",
          "AdsOfferService_CleanRooms",
          "AdsOfferService_DoubleOfflineIncome",
          "AdsOfferService_Landmark",
          "AdsOfferService_RemoveNegativeProfit",
          "AdsOfferService_RichGuy",
          "AdsOfferService_SkipNight",
          "AdsOfferService_VipCampaign",
          "AdsOfferService_ImportResources_Brewery",
          "AdsOfferService_ImportResources_Chocolate",
          "AdsOfferService_ImportResources_Fishing",
          "AdsOfferService_SpawnGuestsEventCart",
          "AdsOfferService_SpawnGuestsEvent_Brewery",
          "AdsOfferService_SpawnGuestsEvent_Chocolate",
          "AdsOfferService_SpawnGuestsEvent_Fishing",
          "AdsOfferService_SpawnGuestsEvent_Wizardry",
          "AdsOfferService_SpawnGuests",
          "PaidOfferService",
          "PeriodicExtraTipsChestSystem",
          "PopupQueueService",
          "RefundCurrencySystem",
          "TransportSystem",
          "EngineTimeScaleService",
          "VehiclesSystem",
          "QuestBookStorySystem",
          "QuestSystem",
          "AverageEconomicsViewService",
          "BuildingCreationService",
          "BuildingSelectionService",
          "BuildingUpgradeHighlightingService",
          "CheapUpgradeCalculationService",
          "DayNightVisualService",
          "GuestViewSpawnService",
          "HintClickService",
          "IconService",
          "ServiceBuildingSignsService",
          "SpeechBubbleService",
          "TransportViewSpawnService",
          "ProgressStorageService",
          "SupervisorService",
          "RewardArrayApplierService",
          "SpinWheelButtonsService",
          "SpinWheelProgressService",
          "SpinWheelService",
          "MergeChainService",
          "MergeEnergyPurchaseService",
          "MergeEnergyService",
          "MergeFeatureUnlockService",
          "MergeHintService",
          "MergeInputService",
          "MergeInventoryService",
          "MergeOfflineService",
          "MergeOrderService",
          "MergeRewardService",
          "MergeShopService",
          "MergeStorageService",
          "MergeTimeService",
          "MergeTutorialService",
          "UIIapItemPurchaseHandler",
          "UIRestorePurchaseHandler",
          "QuestCompletionNotificationService",
          "GamePassService",
          "EventLeaderboardProviderService",
          "TooltipService",
          "StampCardService",
          "RoomChestService",
          "PrestigeService",
          "PiggyBankService",
          "DailyBonusService",
          "IapAvailableService",
          "IapItemsService",
          "SubscriptionBonusService",
          "TripleRewardsCardService",
          "WeeklyOfferService",
          "HardOfferService_TripleOfflineIncome",
          "LocationEventAvailabilityService",
          "SpecialEventRewardSystem",
          "SpecialEventSystem",
          "RewardSpecialLogicProvider",
          "LoadingContentService",
          "AdsBonusService",
          "PinataService",
          "EpicServiceSystem",
          "FeatureService",
          "EventCalendarService",
          "CollectibleService",
          "EggService",
          "CardChestService",
          "CardsCollectionService",
          "CardsRewardService",
          "CardCharactersSpawnSystem",
          "CardCharactersSystem",
          "AppleSignInService",
          "AcquisitionEventService",
          "ApiABTestGroupsService",
          "ApiAuthorizationService",
          "ApiCoinsTransactionsService",
          "ApiEventLeaderboardService",
          "ApiInboxService",
          "ApiProgressService",
          "ApiProviderLoginService",
          "ApiUserAttributesService",
          "ApiUserProfileService",
          "ApiVersionService",
          "ApiWorldTimeService",
          "NotificationManager"}},
        {-1, {"LocationEventSystem", "ContentManagerService", "LandmarkService", "ApiService"}},
        {-100, {"OfflineIncomeSystem", "QuestHintSystem"}},
        {-200, {"ShopFreeItemsService", "TutorialSystem"}},
        {-201, {"BundleViewService"}},
        {-1000, {"IDFACallService"}},
    };
    // The list is static, so it is built once and the reference stays valid after the return.
    return groups;
}

} // namespace

// Who hears an event first follows from this order, so all of it is fixed.
TEST(ServiceTableTest, CallsEveryServiceInTheOrderOfTheGame) {
    const ServiceTable table = MakeServiceTable();
    // A list of its own, since the table is const and the sort works in place. The key is the
    // negated priority: 10000 becomes -10000 and comes first, -1000 becomes 1000 and comes last.
    // The groups above also rely on the sort being stable, as equal priorities have equal keys.
    List<ServiceTable::Entry> entries = table.Entries();
    // As the locator does: highest priority first, equal ones in the order they were added.
    entries.SortBy([](const ServiceTable::Entry& entry) { return -entry.Priority; });

    // Priority and name go into one string, such as "200 CurrencySystem". A change of priority
    // then shows even where the order stays the same: CardService moved from 10 to 9 would still
    // stand between CardBonusService at 11 and EpicSpenderService at 1, but "9 CardService" is not
    // "10 CardService".
    std::vector<std::string> actual;
    for (const auto& entry : entries)
        actual.push_back(std::to_string(entry.Priority) + " " + TypeName(*entry.Type));
    // Taken as written, with no sort, so the groups have to stand from the highest priority to the
    // lowest. With 101 and 100 exchanged, the test would fail although the table is right.
    std::vector<std::string> expected;
    for (const Group& group : CallOrder()) {
        for (const std::string& service : group.Services)
            expected.push_back(std::to_string(group.Priority) + " " + service);
    }
    // Length and position are both compared. A service that is missing, added or entered twice
    // fails the test, and so do two neighbours that change places within one priority, as
    // CurrencySystem and ResourceSystem at 200 would.
    EXPECT_THAT(actual, testing::ElementsAreArray(expected));
}

} // namespace Testing
