// The observable state of the whole game: services write it, and views read it or listen. It lives
// as long as the process, so a listener stays attached across locations. A writer changes a held
// collection in place (`Edit`) and then calls `ForceEvent`.
#pragma once

#include "cards/model/egg_opening_states.h"
#include "core/observables/observable_dictionary.h"
#include "core/services/get.h"
#include "presentation/model/view_average_economics.h"
#include "state/model/currency_type.h"
#include "state/model/manager_offer_type.h"
#include "ui/model/ui_notification_type.h"
#include "world/model/location_type.h"

namespace Source {

class BuildingUpgradeView;
class BuildingView;
class EggView;
class EventGoalStateViewOrigin;
class EventLocationItemViewOrigin;
class ICharacterView;
class LandmarkBuildingView;
class LandmarkBuildingViewOrigin;
class PiggyBankViewOrigin;
class PinataView;
class QuestBook;
class QuestViewOrigin;
class RegularLocationItemViewOrigin;
struct SubscriptionViewOrigin;
class TransportView;
class TripleRewardsCardViewOrigin;
struct ActiveIapModel;
struct CardChestData;
struct CardRewardData;
struct IAPItemInfo;
struct IapEconomyData;
struct MergeChestViewOrigin;
struct MergeShopItemViewOrigin;
struct PrestigeOrigin;
struct ShopFreeItemInfo;
struct WeeklyOfferViewOrigin;

using OpenBundles = Map<Shared<IapEconomyData>, Shared<ActiveIapModel>>;

class ViewCommonVars {
public:
    // ---- Locations and the loaded map

    // The sale season is on.
    EventVariable<bool> IsBlackFriday;
    EventVariable<List<Shared<RegularLocationItemViewOrigin>>> AllLocations;
    EventVariable<List<Shared<EventLocationItemViewOrigin>>> EventLocations;
    // Empty while no location is loaded.
    EventVariable<std::string> CurrentLocationId;
    EventVariable<List<std::string>> ActiveEventLocations;
    // One per special event of the schedule, in its order.
    EventVariable<List<Shared<EventGoalStateViewOrigin>>> SpecialEvents;
    EventVariable<LocationType> CurrentLocationType;

    // ---- Buildings, characters and vehicles

    ObservableDictionary<std::string, Handle<BuildingView>> BuildingViews;
    EventVariable<Handle<BuildingUpgradeView>> SelectedUpgradeView;
    EventVariable<Handle<Source::LandmarkBuildingView>> LandmarkBuildingView;
    // By location id.
    Map<std::string, Shared<LandmarkBuildingViewOrigin>> AllLandmarksOrigin;
    ObservableDictionary<int, Handle<ICharacterView>> CharacterViews;
    ObservableDictionary<int, Handle<TransportView>> TransportViews;
    // Building names, in the order of the location's balance data.
    List<std::string> BuildingsOrderListFromEconomy;
    // The arrows of a building menu walk the buildings backwards.
    bool InverseSwitchBuilding = false;
    Handle<Source::PinataView> PinataView;

    // ---- Game time, quests and notifications

    EventVariable<TimeSpan> GameDayTime;
    EventVariable<Shared<QuestBook>> CurrentQuestBook;
    EventVariable<List<Shared<QuestViewOrigin>>> CurrentTasks;
    EventVariable<bool> IsQuestRewardAvailable;
    EventVariable<Map<UINotificationType, bool>> UINotifications;
    // How many bubbles the player has tapped so far.
    EventVariable<int> SpeechBubblesInteractable;

    // ---- Economy shown on screen

    ObservableDictionary<CurrencyType, float> Currencies;
    ObservableDictionary<ResourceType, float> Resources;
    ObservableDictionary<ResourceType, float> ResourcesSales;
    EventVariable<int> TotalConsumption;
    EventVariable<int> TotalEnergy;
    EventVariable<int> FreeLivingPlaces;
    EventVariable<int> FreeParkingPlaces;
    EventVariable<int> RoomsTotalCapacity;
    EventVariable<int> RoomsTotalOccupancy;
    // Empty until the first recalculation starts.
    EventVariable<Shared<ViewAverageEconomics>> AverageEconomics;
    // Per game day.
    EventVariable<Map<ResourceType, float>> AverageResourceEconomics;
    // By chest id: whether its reward can be taken.
    Map<std::string, Shared<EventVariable<bool>>> IsPeriodicExtraTipsChestState;
    EventVariable<int> GlobalLocationStars;
    EventVariable<int> GlobalMaxLocationStars;
    EventVariable<float> CurrentLocationStarsProgress;
    EventVariable<int> CurrentLocationStarsAmount;
    // Seconds.
    float PetOfflineBonusTime = 0;
    float LastOfflineResult = 0;
    EventVariable<bool> OfflineIncomeX2Available;
    EventVariable<bool> RemoveNegativeProfitAvailable;
    EventVariable<int> RemoveNegativeProfitAmount;

    // ---- Offers (advertising and paid)

    EventVariable<bool> IsRewardedVideoAvailable;
    EventVariable<bool> RichGuyOfferAvailable;
    EventVariable<int> RichGuyRewardAmount;
    EventVariable<bool> SkipNightOfferAvailable;
    EventVariable<bool> SpawnGuestsOfferAvailable;
    EventVariable<int> SpawnGuestsOfferAmount;
    EventVariable<bool> SpawnGuestsOfferAvailable_EventCarts;
    EventVariable<int> SpawnGuestsOfferAmount_EventCarts;
    EventVariable<bool> CleanRoomsOfferAvailable;
    EventVariable<bool> VipCamplaignOfferAvailable;
    EventVariable<int> VipCamplaignLeftSeconds;
    EventVariable<int> VipCamplaignMinutePerAds;
    EventVariable<bool> ImportResourceOfferAvailable;
    EventVariable<int> ImportResourceOfferAmount;
    EventVariable<List<ManagerOfferType>> ActiveManagerOffers;
    // The kinds of location in which each manager works.
    EventVariable<Map<ManagerOfferType, List<LocationType>>> ManagerMapping;
    EventVariable<bool> DailyBonusOfferAvailable;
    // By boost key: the time left, as shown.
    Map<std::string, Shared<EventVariable<std::string>>> DailyBoostTimeLeftDictionary;

    // ---- Shop

    EventVariable<List<Shared<IAPItemInfo>>> IapItems;
    EventVariable<List<Shared<ShopFreeItemInfo>>> FreeShopItems;
    EventVariable<List<Shared<CardChestData>>> CardChestDataItems;
    EventVariable<List<Shared<CardRewardData>>> StampCards;
    EventVariable<bool> StampCardAvailable;
    EventVariable<bool> IsIapRestoreAvailable;
    // Empty until the open bundles are first worked out.
    EventVariable<Shared<OpenBundles>> Bundles;
    EventVariable<List<Shared<TripleRewardsCardViewOrigin>>> TripleRewardsCardViewOrigins;
    EventVariable<List<Shared<SubscriptionViewOrigin>>> SubscriptionViewOrigins;
    EventVariable<List<Shared<WeeklyOfferViewOrigin>>> WeeklyOfferViewOrigins;
    // Unix seconds.
    EventVariable<int> WeeklyOfferFinishTime;

    // ---- Features

    EventVariable<bool> IsBuyBuildingAvailable;
    // An upgrade goes to the top level at once.
    EventVariable<bool> IsMaxUpgradeSelected;
    EventVariable<bool> IsPinataAvailable;
    EventVariable<Handle<Source::EggView>> EggView;
    EventVariable<EggOpeningStates> EggOpeningState;
    EventVariable<std::int64_t> EggOpeningTime;
    EventVariable<float> EggOpeningProgress01;
    EventVariable<bool> IsCollectiblesButtonAvailable;
    EventVariable<bool> IsMergeButtonAvailable;
    EventVariable<List<Shared<MergeChestViewOrigin>>> MergeChestShopOrigins;
    // Unix seconds.
    EventVariable<int> MergeShopItemFinishRefreshTime;
    EventVariable<List<Shared<MergeShopItemViewOrigin>>> MergeShopItemsViewOrigins;
    EventVariable<bool> IsSpinWheelAvailable;
    EventVariable<bool> IsActiveCrossPromo;
    Shared<Source::PrestigeOrigin> PrestigeOrigin;
    Shared<PiggyBankViewOrigin> PiggyBankOrigin;
};

} // namespace Source
