/*
 * Follows the quests on the location's stars, its landmark and the offers the player takes up.
 * Stars and landmark can be read from the game's state, so their tasks look it up on start and
 * again on events. Donations and campaigns are counted in the general statistics instead, under
 * the quest's id, and CountingQuestTask carries that number from event to Progress. These counting
 * tasks and the star task subscribe in their constructors, so they react to events even before
 * Start.
 */
#include "quests/tasks/location_tasks.h"

#include "characters/model/character_events.h"
#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "features/model/landmark_events.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "services/model/ads_events.h"
#include "state/model/save/location_model.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

namespace Source {

// The event brings the new star total, which replaces the progress rather than adding to it. If it
// completes the quest before Start, OnComplete carries false.
QuestTask_CollectStars::QuestTask_CollectStars(const Shared<QuestTaskData>& data)
    : QuestTask(data) {
    Subscribe<EventLocationStarsChanged>([this](const auto& e) { Report(e.StarsAmount); });
}

void QuestTask_CollectStars::OnStart() {
    const std::string& location = Get::Service<LocationLoadService>()->CurrentLocationId();
    Report(Get::Service<LocationsSystem>()->GetLocation(location)->CurrentStars.Value());
}

void QuestTask_CollectStars::Redirect(bool) {
    // The log goes first: the request only closes a window that is still open.
    AfterRedirectAction();
    PublishOnView(EventRequestShowCheapUpgrade{});
}

void QuestTask_Landmark::OnStart() {
    Check();
    // Completing releases the subscriptions, so subscribing after it would leave one behind.
    if (!IsCompleted) Subscribe<EventLandmarkBuildEnded>(&QuestTask_Landmark::Check);
}

void QuestTask_Landmark::Check() {
    const std::string& location = Get::Service<LocationLoadService>()->CurrentLocationId();
    const auto landmark = Get::Service<ProgressSurfingService>()->GetLandmark(location);
    // A landmark is all or nothing: Progress jumps to the required count, and until then this
    // reports nothing.
    if (landmark && landmark->IsCompleted) Report(Data->RequiredCount);
}

void QuestTask_Landmark::Redirect(bool) {
    PopupManager::Instance()->ShowPopup(PopupType::ManagementWindow, "Landmark");
    AfterRedirectAction();
}

CountingQuestTask::CountingQuestTask(const Shared<QuestTaskData>& data) : QuestTask(data) {
    const auto statistics = Get::Service<Data::GameStatisticService>();
    // The statistics are saved only when the entry is new; a quest that is loaded again keeps its
    // count.
    if (statistics->GetGeneralStatistic()->QuestAdditionalCountData.TryAdd(data->QuestID, 0))
        statistics->Save();
    ViewOrigin->Progress.SetValue(Counter());
}

// The count is saved before it is reported, so handlers of the completion find it stored. With 3
// required and 2 stored, the next deed stores 3 and completes the quest.
void CountingQuestTask::CountOne() {
    const int count = ++Counter();
    Get::Service<Data::GameStatisticService>()->Save();
    Report(count);
}

// Returns a reference into the statistics, so incrementing it changes the stored count directly.
int& CountingQuestTask::Counter() const {
    return Get::Service<Data::GameStatisticService>()
        ->GetGeneralStatistic()
        ->QuestAdditionalCountData.GetOrAdd(Data->QuestID);
}

QuestTask_CollectVIPPatronDonations::QuestTask_CollectVIPPatronDonations(
    const Shared<QuestTaskData>& data)
    : CountingQuestTask(data) {
    Subscribe<EventRichGuyOfferExecuted>([this](const auto&) { CountOne(); });
}

void QuestTask_CollectVIPPatronDonations::Redirect(bool) {
    if (Get::ViewVars().RichGuyOfferAvailable.Value())
        PublishOnView(EventRequestShowAdOfferWindow{
            .OfferPlace = Get::Settings().Ads->Placements.RichGuyOffer});
    else
        Log::Info("Need handle case when Rich guy is not available");
    AfterRedirectAction();
}

QuestTask_StartX2VIPMarketingCampaign::QuestTask_StartX2VIPMarketingCampaign(
    const Shared<QuestTaskData>& data)
    : CountingQuestTask(data) {
    Subscribe<EventAdsOfferUsed>([this](const auto& e) {
        if (e.AdsOfferType == AdsOfferType::VipCampaign) CountOne();
    });
}

void QuestTask_StartX2VIPMarketingCampaign::Redirect(bool) {
    PopupManager::Instance()->ShowPopup(PopupType::VipCampaignWindow);
    AfterRedirectAction();
}

} // namespace Source
