/*
 * Runs the fishing event location. On subscription it keeps the loaded model and info and writes
 * the open piers' fish ids into the saved data; each successful fishing action then becomes a
 * random draw and a world animation. The resort name goes through a name logic object, built on
 * first need from the location's economy and rebuilt when a location starts. OnInit has to come
 * first, since the handlers rely on the services it fetches.
 */
#include "events/locations/fishing_location_special_logic.h"

#include "cards/collectibles/collectible_service.h"
#include "cards/model/collectible_events.h"
#include "cards/model/fishing_events.h"
#include "core/utilities/location_info_util.h"
#include "events/model/live_events.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "screens/model/screen_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// Where a catch shows: below the angler's view and out over the water.
constexpr float CatchEffectBelow = 1.2f;
constexpr float CatchEffectAhead = 2.5f;

} // namespace

// Each item owns a slice of the roll's range as wide as its drop chance. With chances 0.2, 0.3 and
// 0.1, a roll of 0.45 passes 0.2 and stops at 0.5, the second item. A roll of 0.7 lies beyond the
// total of 0.6 and gives null, as does an empty pool, so chances that sum to less than 1 leave
// room for no collectible.
Shared<CollectibleItemViewOrigin>
FishingLocationSpecialLogic::DrawCatch(const List<Shared<CollectibleItemViewOrigin>>& pool,
                                       float roll) {
    float sum = 0;
    for (const Shared<CollectibleItemViewOrigin>& item : pool) {
        sum += item->DropChance();
        if (roll <= sum) return item;
    }
    return nullptr;
}

void FishingLocationSpecialLogic::OnInit() {
    _collectibleService = Get::Service<CollectibleService>();
    _progressStorageService = Get::Service<ProgressStorageService>();
    _installationDataStorage = Get::Service<Data::InstallationDataStorageService>();
    _popupQueue = Get::Service<PopupQueueService>();
    _locationsCacheSystem = Get::Service<LocationsCacheSystem>();
}

void FishingLocationSpecialLogic::OnSubscribe(const EventLocationLoaded& e) {
    EventSubscriber::Subscribe(&FishingLocationSpecialLogic::OnEventLocationLoad);
    SubscribeOnView(&FishingLocationSpecialLogic::OnSaveResortName);
    SubscribeOnView(&FishingLocationSpecialLogic::OnSuccessfulFishingAction);
    // A purchase can add fish to the list, so the saved text is rebuilt after each one.
    EventSubscriber::Subscribe<EventBuildingPurchased>(
        &FishingLocationSpecialLogic::UpdateLocationAvailableFish);
    // Both must be set before the list is built below, which returns early without them.
    _model = e.Model;
    _info = e.Info;
    // Called directly because the subscription above is there for later loads, while this one is
    // already being delivered.
    OnEventLocationLoad(e);
    UpdateLocationAvailableFish();
}

// The player is asked for a name once per event, after the location's first lesson.
void FishingLocationSpecialLogic::OnEventLocationLoad(const EventLocationLoaded& e) {
    // Has to precede CreateNameLogic, which hands this economy to the new object. One already set
    // by OnLocationStart is kept.
    if (!_locationEconomy) _locationEconomy = e.Economy;
    if (!_userEventNameLogic) CreateNameLogic();
    if (!_userEventNameLogic->IsUserEventNameWindowShowed() && IsTutorCompleted(e.Id))
        OpenResortNameWindow();
}

void FishingLocationSpecialLogic::OnSaveResortName(const EventSaveSchoolName& e) {
    if (!_userEventNameLogic) CreateNameLogic();
    _userEventNameLogic->SaveName(e.SchoolName);
}

// Every later fish is listed only while it can be caught; the first one always is.
void FishingLocationSpecialLogic::UpdateLocationAvailableFish() {
    if (!_model || !_info || _info->LocationType != LocationType::FishingEvent) return;
    List<std::string> gathered;
    for (const Shared<FishingBuilding>& pier :
         Get::Service<BuildingsSystem>()->GetBuildingsOfType<FishingBuilding>()) {
        if (!pier->IsOpen()) continue;
        for (const std::string& id : pier->FishingEconomy().CollectibleItems) {
            // Piers may share fish. Each id is kept once, in order of first appearance, so the
            // first entry comes from the first open pier that lists any.
            if (!gathered.Contains(id)) gathered.Add(id);
        }
    }
    // With no open pier, or none that lists fish, the text saved earlier stays as it is.
    if (gathered.IsEmpty()) return;

    // If a, b and c were gathered and b is not available, the text becomes "a,c"; a is written
    // without a check.
    std::string text = gathered[0];
    for (int i = 1; i < gathered.Count(); ++i) {
        const auto collectible = _collectibleService->GetCollectibleItemViewOriginById(gathered[i]);
        if (collectible && collectible->IsAvailable.Value()) text += "," + gathered[i];
    }
    _model->TimeLimitedData->CustomEventKey.Set(FishingEventFishIds, text);
}

void FishingLocationSpecialLogic::OnSuccessfulFishingAction(const EventFishingActionSuccess& e) {
    if (!e.FishingBuildingEconomy) return;
    const FishingBuildingEconomy& pier = *e.FishingBuildingEconomy;
    const Shared<CollectibleItemViewOrigin> caught = DrawCatch(
        _collectibleService->GetAvailableItemsFromPool(pier.CollectibleItems), Random::Value());
    // An empty id stands for a draw without a collectible. The animation below still plays for the
    // pier's resource and then carries Rare as its rarity.
    const std::string id = caught ? caught->CollectibleId() : std::string();
    if (caught) PublishOnView(EventCollectibleObtain{.CollectibleId = id, .Count = 1});

    Vec3 position;
    // Without an angler the position keeps its default value.
    if (const Handle<Node>& angler = e.Transform) {
        // An upright angler at height 3 gets the effect at height 1.8, 2.5 units in front.
        position = angler->Position() - angler->Up() * CatchEffectBelow +
                   angler->Forward() * CatchEffectAhead;
    }
    PublishOnView(EventRequestFishCatchIncomeWorldAnimation{
        .ResourceType = pier.ResourceGenerationType,
        .Position = position,
        .Amount = pier.ResourceGeneration,
        .Duration = 1,
        .CollectibleId = id,
        .RarityType = caught ? caught->RarityType() : RarityType::Rare});
}

void FishingLocationSpecialLogic::OnLocationStart(const std::string& locationId) {
    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(locationId);
    // Replaces the economy unconditionally, unlike the load handler, so the name logic made next
    // works with this location's data.
    _locationEconomy = info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
    CreateNameLogic();
    // Clearing the flag lets the next load ask for a name again, provided the tutorial is
    // complete.
    _userEventNameLogic->SaveIsUserEventNameWindowShowed(false);
}

float FishingLocationSpecialLogic::GetProgressValue() {
    const Shared<PlayerProgressData>& progress = _progressStorageService->ProgressData();
    if (!progress) return 0;
    for (const auto& [id, location] : progress->Locations) {
        if (location->LocationType != LocationType::FishingEvent) continue;
        // A location without time-limited data, or with no fish entry, counts as 0.
        return location->TimeLimitedData
                   ? location->TimeLimitedData->ResourcesCurrent.GetOr(ResourceType::Fish, 0)
                   : 0;
    }
    return 0;
}

// Managers bought for one event leave with it.
void FishingLocationSpecialLogic::ProcessFinishLocation() {
    List<ManagerOfferType>& managers = _installationDataStorage->Model()->Managers;
    const int removed = managers.RemoveAll([](ManagerOfferType offer) {
        return offer == ManagerOfferType::DoubleProfitFishingConsumable ||
               offer == ManagerOfferType::ExtendedOfflineIncomeFishingConsumable ||
               offer == ManagerOfferType::FishPoolManagerConsumable;
    });
    // Kept on disk as well, or the next start would bring them back.
    if (removed > 0) _installationDataStorage->Save();
    PublishOnView(EventUpdatePaidManagers{});
}

bool FishingLocationSpecialLogic::IsRewardAvailable(const std::string& locationId) {
    // Needs a stock above zero as well as the finished tutorial; a player who holds no fish at the
    // end gets no reward.
    return GetProgressValue() > 0 && IsTutorCompleted(locationId);
}

int FishingLocationSpecialLogic::GetStep(const LocationEventGoalStateViewOrigin& origin) {
    return origin.PlayerPosition.Value();
}

std::string FishingLocationSpecialLogic::GetRandomUserEventName() {
    // Does not build the name logic: before it exists the answer is an empty string, whereas
    // GetEventName creates it on demand.
    return _userEventNameLogic ? _userEventNameLogic->GetPregeneratedSchoolName() : std::string();
}

std::optional<std::string> FishingLocationSpecialLogic::GetEventName() {
    return GetResortNameWindowArgs().PregeneratedSchoolName;
}

void FishingLocationSpecialLogic::OpenResortNameWindow() {
    _popupQueue->RequestPopupShow(PopupType::FishingResortNameWindow, GetResortNameWindowArgs(), {},
                                  1);
}

UserLocationNameWindowArgs FishingLocationSpecialLogic::GetResortNameWindowArgs() {
    // Can be asked for before any location was started or loaded, so the economy is looked up by
    // kind here, there being no location id to go by.
    if (!_userEventNameLogic) {
        const Shared<LocationInfo> info =
            _locationsCacheSystem->GetData(LocationType::FishingEvent);
        _locationEconomy = info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
        CreateNameLogic();
    }
    return _userEventNameLogic->GetUserLocationNameWindowArgs();
}

bool FishingLocationSpecialLogic::IsTutorCompleted(const std::string& locationId) const {
    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(locationId);
    const Shared<PlayerProgressData>& progress = _progressStorageService->ProgressData();
    // Unknown locations and progress that is not loaded count as not completed, which holds back
    // both the name window and the reward.
    return info && progress &&
           progress->CompletedTutorModules.Contains(info->StartTutorialModuleId);
}

void FishingLocationSpecialLogic::CreateNameLogic() {
    _userEventNameLogic = Make<UserEventNameLogic>(
        _progressStorageService, _locationEconomy,
        UserEventNameLogic::Keys{.UserEventNameKey = UserFishingResortName,
                                 .PregeneratedNameKey = PregeneratedResortNameKey,
                                 .MinLengthKey = MinUserEventNameLengthKey,
                                 .MaxLengthKey = MaxUserEventNameLengthKey});
}

} // namespace Source
