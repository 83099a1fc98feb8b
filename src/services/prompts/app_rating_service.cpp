/*
 * Decides when to ask the player for a rating and records the answer. Double rooms, purchases and
 * finished landmarks each pass a trigger type to AddRateWindowToQueueForTrigger, which queues the
 * window unless the statistics rule it out. Showing the window uses up the trigger, while a rating
 * ends the asking for good once NoteRating has saved it. If earnings are not yet on disk, that
 * note waits and is tried again after each successful save.
 */
#include "services/prompts/app_rating_service.h"

#include "core/storage/utils.h"
#include "core/text/string_utils.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/device.h"
#include "features/model/landmark_events.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/acquisition_event_service.h"
#include "services/kit/fennow_kit.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/currency_system.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"

namespace Source {
namespace {

GeneralStatistic& RatingStatistic() {
    return *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
}

// Matches the text anywhere in the id, so what stands before or after it does not matter.
bool IsDoubleRoom(const std::string& buildingId) { return Contains(buildingId, "Room_2"); }

// With no active location noted, the first stored one is counted instead. An id that finds no
// location gives 0.
int CountDoubleRooms() {
    const PlayerProgressData& progress = *Get::Service<ProgressStorageService>()->ProgressData();
    const bool takesFirst =
        progress.ActiveLocation.value_or("").empty() && !progress.Locations.IsEmpty();
    const Shared<LocationModel> location =
        takesFirst ? progress.Locations.Entries().First().Value
                   : progress.Locations.GetOr(progress.ActiveLocation.value_or(""));
    return location ? location->Buildings.Keys().CountIf(IsDoubleRoom) : 0;
}

} // namespace

void AppRatingService::Init() {
    Subscribe(&AppRatingService::LandmarkBuildEnded);
    // The retry for a rating that could not be noted at once; a failed write leaves it waiting.
    Utils::OnSaveWritten().Add(this, [this](const std::string&, bool isWritten) {
        if (isWritten && _isRatingToNote) NoteRating();
    });
}

void AppRatingService::BuildTrigger(const std::string& buildingBuildingId) {
    if (!IsDoubleRoom(buildingBuildingId)) return;
    const std::string& location = Get::ViewVars().CurrentLocationId;
    // The first location asks from the second double room on, the next from its first. Each has
    // its own trigger type, so both can bring the window once.
    if (location == "Location1" && CountDoubleRooms() >= 2)
        AddRateWindowToQueueForTrigger(AppRatingTriggerType::DoubleRoom_Location1);
    if (location == "Location2" && CountDoubleRooms() >= 1)
        AddRateWindowToQueueForTrigger(AppRatingTriggerType::DoubleRoom_Location2);
}

// The product does not matter: purchases share one trigger, which is used up the first time its
// window is shown.
void AppRatingService::PurchaseSuccess(const std::string&) {
    AddRateWindowToQueueForTrigger(AppRatingTriggerType::PurchasingManagerOrNoAds);
}

void AppRatingService::LandmarkBuildEnded(const EventLandmarkBuildEnded& e) {
    if (e.IsLasTierComplete)
        AddRateWindowToQueueForTrigger(AppRatingTriggerType::ConstructingLandmark);
}

void AppRatingService::AddRateWindowToQueueForTrigger(AppRatingTriggerType triggerType) {
    const GeneralStatistic& statistic = RatingStatistic();
    // A rating still waiting to be noted counts as given, so the player is not asked again in the
    // meantime.
    if (statistic.AppRatingUsed || _isRatingToNote ||
        statistic.AppRatingUsingCount >= AppRationOpenLimit)
        return;
    if (statistic.AppRatingTriggerUses.Contains(triggerType)) return;
    // Nothing is recorded yet. The trigger and the count are used up in ShowRateWindow, so a
    // request whose window never appears costs neither.
    Get::Service<PopupQueueService>()->RequestPopupShow(
        PopupType::RateWindow, {}, {this, [this, triggerType] { ShowRateWindow(triggerType); }});
}

void AppRatingService::ShowRateWindow(AppRatingTriggerType triggerType) {
    PopupManager::Instance()->ShowPopup(PopupType::RateWindow);
    ++RatingStatistic().AppRatingUsingCount;
    RatingStatistic().AppRatingTriggerUses.Add(triggerType);
    // Saved right away, so a game ended while the window is open does not forget that this trigger
    // was used.
    Get::Service<Data::GameStatisticService>()->Save();
}

void AppRatingService::Rate(int amount) {
    FennowKit().ShowCustomRatePopup(amount);
    Outside<IBrowser>().Open(Outside<DeploymentSettings>().StorePageUrl);
    const std::string stars = StringUtils::AddColorTag(ToText(amount), "0000FF");
    Log::Info(StringUtils::AddColorTag("Set app rating: " + stars, "FF0000"));
    // Set before the attempt, because NoteRating may return early and the save handler from Init
    // then relies on this mark.
    _isRatingToNote = true;
    NoteRating();
    Get::Service<AcquisitionEventService>()->TrackRateUS();
}

// The gems of the rating wait for the progress's write, and the statistics are a file of their
// own: noted there first, on a disk that refuses the progress alone, a game ended before the
// progress is written would never ask again, nor pay them. Noted once they are on disk, the
// window asks again at a later start, and a rating given again there pays under the same ids,
// which the ledger counts once.
void AppRatingService::NoteRating() {
    const Handle<CurrencySystem> wallet = Get::Service<CurrencySystem>();
    // Without a wallet there is nothing to wait for, and the rating is noted directly.
    if (wallet && wallet->IsAnyEarnOffDisk()) return;
    // Cleared before the save below, so that a write notice raised by that save finds nothing left
    // to note and does not come back in here.
    _isRatingToNote = false;
    RatingStatistic().AppRatingUsed = true;
    Get::Service<Data::GameStatisticService>()->Save();
}

bool AppRatingService::HasDiscordInvite() {
    return !Outside<DeploymentSettings>().CommunityUrl.empty();
}

// The page is opened and the visit tracked with or without the reward. The address is not tested
// here, so HasDiscordInvite should be asked first.
void AppRatingService::JoinDiscord(bool triggerReward) {
    if (triggerReward) DiscordJoined();
    Outside<IBrowser>().Open(Outside<DeploymentSettings>().CommunityUrl);
    Get::Service<AcquisitionEventService>()->TrackDiscord();
}

} // namespace Source
