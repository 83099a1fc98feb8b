/*
 * Runs five small video offers: cleaning the rooms, skipping the night, paying offline income
 * again, refunding an offline loss and speeding up the landmark. The first two keep a flag that
 * game events and clock ticks update, publish it for the view, and start a video only while it is
 * up. The two offline offers ask OfflineIncomeSystem at the moment of the request, and the
 * landmark offer starts its video on request without a test. In each case the benefit is applied
 * in UseOffer, the reward callback of the video.
 */
#include "services/offers/ads_offers.h"

#include "core/settings/settings_linker.h"
#include "features/model/landmark_events.h"
#include "presentation/model/location_info.h"
#include "presentation/model/view_common_vars.h"
#include "screens/windows/offline_income_window.h"
#include "services/ads/ads_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/model/ads_events.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/offline/offline_income_system.h"
#include "state/wallet/currency_system.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/room_building.h"
#include "world/clock/game_time_service.h"
#include "world/locations/location_load_service.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"
#include "world/rooms/room_dirtiness_service.h"

namespace Source {
namespace {

const AdsPlacements& Placements() { return Get::Settings().Ads->Placements; }

// Without a failure callback, a video that does not pay passes unnoticed here; only the two
// offline offers supply one, to show the error in their window.
void StartVideo(const Shared<AdsPlacementsSetting>& placement, Action<> reward,
                Action<> failure = {}) {
    Get::Service<AdsService>()->StartRewardedVideo(placement, reward, {}, failure);
}

// Every window that tells of the time away; whichever asked, it has had its answer.
void HideOfflineIncomeWindows() {
    // A new kind of offline income window has to be added to this list, or it would stay open
    // after its offer was paid.
    for (const PopupType window :
         {PopupType::OfflineIncomeWindow, PopupType::BreweryOfflineIncomeWindow,
          PopupType::FishingOfflineIncomeWindow, PopupType::ChocolateOfflineIncomeWindow,
          PopupType::WizardryOfflineIncomeWindow})
        PopupManager::Instance()->HidePopupByType(window);
}

void UsedOffer(AdsOfferType offer) {
    ServiceEventBus::Publish(EventAdsOfferUsed{.AdsOfferType = offer});
}

} // namespace

// Callers store their own flag first, so even when a listener throws, their CanOffer and their
// next steps are unaffected. Only exceptions derived from std::exception are held back.
void PublishOfferAvailability(EventVariable<bool>& shown, bool canOffer) {
    try {
        shown.SetValue(canOffer);
    } catch (const std::exception& failure) {
        Log::Error(Format("An offer's listener failed: {0}", failure.what()));
    }
}

void AdsOfferService_CleanRooms::Init() {
    // Gives a type to work with until the first load event brings one.
    _locationType = Get::ViewVars().CurrentLocationType.Value();
    Subscribe(&AdsOfferService_CleanRooms::OnLocationLoaded);
    Subscribe<EventRoomDirtyStateChanged>([this](const auto&) { RefreshOffer(); });
    // A refusal belongs to the location where it was given, so leaving ends it before the 180
    // seconds are over.
    Subscribe<EventLocationUnloaded>([this](const auto&) {
        _refuseCooldownTime = 0;
        _refused = false;
        _locationType = LocationType::Regular;
        _anyRoom = true;
    });
    SubscribeOnView(&AdsOfferService_CleanRooms::OnRequest);
}

void AdsOfferService_CleanRooms::SetCanOffer(bool canOffer) {
    _canOffer = canOffer;
    PublishOfferAvailability(Get::ViewVars().CleanRoomsOfferAvailable, canOffer);
}

void AdsOfferService_CleanRooms::Update(float, float totalTime) {
    // Only lifts the refusal. The offer itself comes back when the next change of a room's dirt,
    // or the next load, runs RefreshOffer.
    if (totalTime > _refuseCooldownTime) _refused = false;
}

void AdsOfferService_CleanRooms::OnLocationLoaded(const EventLocationLoaded& e) {
    // Must be set before RefreshOffer, which withdraws the offer in a location whose economy has
    // no rooms.
    _anyRoom = e.Economy && !e.Economy->Rooms.IsEmpty();
    if (e.Info) _locationType = e.Info->LocationType;
    RefreshOffer();
}

void AdsOfferService_CleanRooms::RefreshOffer() {
    if (_refused || !_anyRoom) return SetCanOffer(false);
    const int dirty = Get::Service<RoomDirtinessService>()->DirtyRoomsCount();
    const int open = Get::Service<BuildingsSystem>()
                         ->GetBuildingsOfType<RoomBuilding>()
                         .Where([](const Shared<RoomBuilding>& room) {
                             return room->State() == BuildingState::Open;
                         })
                         .Count();
    // One dirty room is enough in the wizardry location.
    if (_locationType == LocationType::WizardryEvent) return SetCanOffer(dirty > 0);
    // A regular inn needs three dirty rooms, or as many as are open: 2 dirty of 5 open give no
    // offer, 2 of 2 do. Other location types leave the flag as it was.
    if (_locationType == LocationType::Regular) return SetCanOffer(dirty > 2 || dirty >= open);
}

void AdsOfferService_CleanRooms::OnRequest(const EventRequestCleanNumbersOffer& e) {
    if (e.Refused) {
        _refused = true;
        // A refusal at engine time 100 holds until the time has passed 280.
        _refuseCooldownTime = Clock::Time() + RefuseCooldown;
        SetCanOffer(false);
    }
    // A refusal has just lowered the flag, so the same event cannot go on to start a video.
    if (_canOffer)
        StartVideo(Placements().CleanRoomsOffer, {this, &AdsOfferService_CleanRooms::UseOffer});
}

void AdsOfferService_CleanRooms::UseOffer() {
    Get::Service<RoomDirtinessService>()->CleanAllRooms();
    UsedOffer(AdsOfferType::CleanRooms);
}

void AdsOfferService_SkipNight::Init() {
    Subscribe<EventLocationLoaded>([this](const auto&) {
        // Drawn once for each load, so the nights spent in one location without reloading it share
        // the same wait.
        const int seconds = Random::Range(SpawnRateFrom, SpawnRateUpTo);
        // Turns real seconds into game minutes, the unit in which _delay counts. With 15 seconds
        // and a factor of 120 the result is 30. The cast to float comes before the division, since
        // 15 / 60 in whole numbers would be 0.
        _spawnRate = static_cast<int>(static_cast<float>(seconds) / 60 *
                                      Get::Settings().Gameplay->GameTimeFactor);
        _delay = 0;
    });
    Get::Service<GameTimeService>()->OnGameTimeMinute.Add(this,
                                                          &AdsOfferService_SkipNight::OnGameMinute);
    SubscribeOnView<EventRequestSkipNightOffer>([this](const auto&) {
        if (_canOffer)
            StartVideo(Placements().SkipNightOffer, {this, &AdsOfferService_SkipNight::UseOffer});
    });
}

void AdsOfferService_SkipNight::SetCanOffer(bool canOffer) {
    _canOffer = canOffer;
    PublishOfferAvailability(Get::ViewVars().SkipNightOfferAvailable, canOffer);
}

void AdsOfferService_SkipNight::OnGameMinute(TimeSpan gameTime) {
    const auto loader = Get::Service<LocationLoadService>();
    const Shared<LocationInfo>& info = loader->CurrentLocationInfo();
    // Outside the skip interval the count starts over, so the wait must pass anew each night. This
    // branch is also what takes the offer down after the night was skipped or has ended.
    if (!loader->IsLocationLoaded() || !info || !info->NightSkipInterval.IsInInterval(gameTime)) {
        _delay = 0;
        return SetCanOffer(false);
    }
    _delay += 1;
    // Strictly more: with a wait of 30 the offer appears on the 31st game minute inside the
    // interval.
    if (_delay > static_cast<float>(_spawnRate)) SetCanOffer(true);
}

void AdsOfferService_SkipNight::UseOffer() {
    Get::Service<GameTimeService>()->SkipNight();
    UsedOffer(AdsOfferType::SkipNight);
}

void AdsOfferService_DoubleOfflineIncome::Init() {
    SubscribeOnView<EventRequestDoubleOfflineIncomeOffer>([this](const auto&) { OnRequest(); });
}

void AdsOfferService_DoubleOfflineIncome::OnRequest() {
    // Asked before the video starts, so the player does not watch one for a bonus that is no
    // longer available.
    if (!Get::Service<OfflineIncomeSystem>()->IsBonusMultiplierAvailable()) return;
    StartVideo(Placements().OfflineIncomeX2, {this, &AdsOfferService_DoubleOfflineIncome::UseOffer},
               [] { OfflineIncomeWindow::ShowErrorOnShownWindow(); });
}

// Adds the last offline result one more time while the effect shows the doubled sum: for a result
// of 500, the wallet gains 500 and the effect shows 1000.
void AdsOfferService_DoubleOfflineIncome::UseOffer() {
    const float amount = Get::ViewVars().LastOfflineResult;
    Get::Service<OfflineIncomeSystem>()->ConsumeBonusMultiplier();
    Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, amount, "Income",
                                                   {"x2OfflineIncome"}, CoinsOperationType::Default,
                                                   false);
    Publish(EventViewRewardClaimEffect{
        .RewardDataEntity = Make<SoftCurrencyRewardEntity>(static_cast<int>(2 * amount))});
    UsedOffer(AdsOfferType::OfflineIncomeX2);
    HideOfflineIncomeWindows();
    Get::Service<AnalyticsService>()->Events->CollectOfflineIncome("Double_Income", amount);
}

void AdsOfferService_RemoveNegativeProfit::Init() {
    SubscribeOnView(&AdsOfferService_RemoveNegativeProfit::OnRequest);
}

void AdsOfferService_RemoveNegativeProfit::OnRequest(const EventRequestRemoveNegativeProfit& e) {
    if (!Get::Service<OfflineIncomeSystem>()->IsBonusMultiplierAvailable()) return;
    // The loss is turned into a positive refund: income 300 and spending 450 give 150, with
    // fractions dropped. It has to be stored before the video starts, because UseOffer has no
    // access to the event and reads the sum back from here.
    Get::ViewVars().RemoveNegativeProfitAmount.SetValue(-static_cast<int>(e.Income - e.Spending));
    StartVideo(Placements().RemoveNegativeProfitOffer,
               {this, &AdsOfferService_RemoveNegativeProfit::UseOffer},
               [] { OfflineIncomeWindow::ShowErrorOnShownWindow(); });
}

void AdsOfferService_RemoveNegativeProfit::UseOffer() {
    HideOfflineIncomeWindows();
    const float amount = static_cast<float>(Get::ViewVars().RemoveNegativeProfitAmount.Value());
    Get::Service<CurrencySystem>()->ModifyCurrency(CurrencyType::Soft, amount, "Income",
                                                   {"RemoveNegative"}, CoinsOperationType::Default,
                                                   false);
    UsedOffer(AdsOfferType::RemoveNegativeProfit);
    Get::Service<AnalyticsService>()->Events->CollectOfflineIncome("Remove_Negative_Profit",
                                                                   amount);
}

void AdsOfferService_Landmark::Init() {
    SubscribeOnView<EventRequestLandmarkVideoOffer>([this](const auto&) {
        StartVideo(Placements().LandmarkOffer, {this, &AdsOfferService_Landmark::UseOffer});
    });
}

// The location is read when the video pays, not when it was requested, so the time skip goes to
// the location current at that moment.
void AdsOfferService_Landmark::UseOffer() {
    Publish(EventLandmarkTimeSkip{
        .IsHard = false, .LocationId = Get::Service<LocationLoadService>()->CurrentLocationId()});
}

} // namespace Source
