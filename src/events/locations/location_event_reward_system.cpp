/*
 * Keeps one view origin per listed event location and ties it to the saved progress, the HUD panel
 * and the claiming of rewards. UpdateEventsData rebuilds milestones, drops origins no longer
 * listed and restores saved claim states; between rebuilds, resource events reach the goal through
 * UpdateGoal. The HUD shows the first origin in the comparer's order and is refreshed when the
 * visibility or the current milestone changes. A claim marks the milestones in view and save, then
 * hands out the collected rewards. Init has to run first, as it fetches the services and sets up
 * the subscriptions.
 */
#include "events/locations/location_event_reward_system.h"

#include "cards/card_service.h"
#include "cards/supervisors/supervisor_service.h"
#include "core/utilities/location_info_util.h"
#include "events/leaderboards/event_leaderboard_provider_service.h"
#include "events/locations/reward_special_logic.h"
#include "events/model/event_goal_progress.h"
#include "events/model/event_utils.h"
#include "events/model/live_events.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "features/inventory/inventory_service.h"
#include "presentation/model/event_goal_state_view_origin.h"
#include "presentation/model/location_info.h"
#include "presentation/model/location_item_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "screens/hud/ingame_hud.h"
#include "screens/hud/ingame_top_hud.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/global_records.h"
#include "state/model/balance/location_economy.h"
#include "state/model/balance/time_limited_events_schedule.h"
#include "state/model/events/progress_events.h"
#include "state/model/events/resource_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/location_special_logic_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

namespace Source {
namespace {

// Under it, the location keeps the start of the run whose reward was claimed.
constexpr const char* ClaimedRunKey = "ClaimedRewardRun";

// Returns the cached popup while its handle is still valid. With `create` false nothing is looked
// up, so the result may be null. A failed lookup is not cached and is tried again on the next
// call.
Handle<IPopup> GetOrCreate(Map<PopupType, Handle<IPopup>>& cache, PopupType type, bool create) {
    if (const Handle<IPopup>* cached = cache.Find(type); cached && *cached) return *cached;
    if (!create) return nullptr;
    Handle<IPopup> popup = PopupManager::Instance()->GetPopupByType(type);
    if (popup) cache.Set(type, popup);
    return popup;
}

// Separates the rewards that GiveRewards applies directly from those it puts into the inventory.
bool IsCardLike(const RewardDataEntity& entity) {
    return entity.GetRewardType() == RewardType::GuestSkinUnlock ||
           entity.GetRewardType() == RewardType::Supervisor;
}

} // namespace

// The order of the HUD panel.

int RewardOriginComparer::Compare(const LocationEventGoalStateViewOrigin& x,
                                  const LocationEventGoalStateViewOrigin& y) const {
    // A negative result puts x first. The player's current location beats everything, then running
    // beats not running, then visible beats hidden. An event in the current location that is not
    // running therefore still precedes a running one elsewhere.
    if (x.EventId != y.EventId) {
        const std::string& here = Get::ViewVars().CurrentLocationId.Value();
        if (x.EventId == here) return -1;
        if (y.EventId == here) return 1;
    }
    if (x.IsEventRunning.Value() != y.IsEventRunning.Value())
        return x.IsEventRunning.Value() ? -1 : 1;
    if (x.IsEventVisible.Value() != y.IsEventVisible.Value())
        return x.IsEventVisible.Value() ? -1 : 1;
    return 0;
}

// The system.

void LocationEventRewardSystem::Init() {
    Service::Init();
    _locationsSystem = Get::Service<LocationsSystem>();
    _locationsCacheSystem = Get::Service<LocationsCacheSystem>();
    _gameStatisticService = Get::Service<::Data::GameStatisticService>();
    _progressSurfingService = Get::Service<ProgressSurfingService>();
    _rewardArrayApplierService = Get::Service<RewardArrayApplierService>();
    _inventoryService = Get::Service<InventoryService>();
    _locationSpecialLogicService = Get::Service<LocationSpecialLogicService>();
    _cardService = Get::Service<CardService>();
    _supervisorService = Get::Service<SupervisorService>();
    _analyticsService = Get::Service<AnalyticsService>();
    _rewardSpecialLogicProvider = Get::Service<RewardSpecialLogicProvider>();

    // The HUD is looked up only once progress is loaded, because the rebuild that follows reads
    // the saved progress.
    Subscribe<EventProgressLoaded>([this](const auto&) { AttachToHud(); });
    Subscribe(&LocationEventRewardSystem::OnResourceSalesChanged);
    Subscribe(&LocationEventRewardSystem::OnResourceChanged);
    // A started event and a general request for its window both take the same path as a direct
    // milestone window request, without force and not marked as expired.
    Subscribe<EventLocationEventStarted>([this](const EventLocationEventStarted& e) {
        OnShowWindowRequested({.EventId = e.LocationId, .IsForce = false, .IsEventExpired = false});
    });
    SubscribeOnView(&LocationEventRewardSystem::OnShowWindowRequested);
    SubscribeOnView<EventRequestShowEventWindow>([this](const EventRequestShowEventWindow& e) {
        OnShowWindowRequested({.EventId = e.EventId, .IsForce = false, .IsEventExpired = false});
    });
    SubscribeOnView(&LocationEventRewardSystem::OnTravelClicked);
    SubscribeOnView(&LocationEventRewardSystem::OnCompleteClicked);
    Get::ViewVars().EventLocations.AddListener(
        this, [this](const auto&) { UpdateEventsData(); }, true);
}

Shared<LocationEventGoalStateViewOrigin>
LocationEventRewardSystem::GetViewOrigin(const std::string& locationId) const {
    const KeptOrigin* kept = _rewardViewOrigins.Find(locationId);
    return kept ? kept->Origin : nullptr;
}

void LocationEventRewardSystem::UpdateEventsData() {
    // Marks are cleared here and set again for the listed locations; whatever is left unmarked
    // after the loop is dropped.
    for (auto& [id, kept] : _rewardViewOrigins) kept.IsProcessed = false;
    const PlayerProgressData& progress = *_progressSurfingService->Progress();

    for (const auto& view : Get::ViewVars().EventLocations.Value()) {
        const std::string& id = view->LocationId;
        const Shared<GlobalLocationItem> item = _locationsSystem->GetLocation(id);
        if (!item) continue;

        Shared<LocationEventGoalStateViewOrigin> origin;
        if (KeptOrigin* kept = _rewardViewOrigins.Find(id)) {
            // A known location keeps its origin object, so listeners already attached to it stay
            // connected; only its contents are refreshed below.
            kept->IsProcessed = true;
            origin = kept->Origin;
        } else {
            origin = Make<LocationEventGoalStateViewOrigin>(id, view->GoalData, nullptr);
            // Forwards the location's countdown and flags to the origin. The callbacks share
            // ownership of the origin, and the mirrors are kept in a list so that DropOrigin can
            // find and dispose them by location id.
            const auto mirrors = Make<GlobalLocationItemSubscribeUtils>(item);
            _globalLocationItemSubscribes.Add(mirrors);
            mirrors->SubscribeToEventLocationLeftSeconds(
                {this, [origin](float seconds) { origin->EventLeftSeconds.SetValue(seconds); }});
            mirrors->SubscribeToIsEventLocationRunning(
                {this, [origin](bool running) { origin->IsEventRunning.SetValue(running); }});
            mirrors->SubscribeToIsEventLocationVisible({this, [this, origin](bool visible) {
                                                            origin->IsEventVisible.SetValue(
                                                                visible);
                                                            UpdateHudButton();
                                                        }});
            _rewardViewOrigins.Set(id, {.Origin = origin, .IsProcessed = true});
        }

        // Looked up on every pass, since the origin may have been made before the board existed.
        origin->LeaderboardModel = progress.EventLeaderboards.FirstOrDefault(
            [&](const auto& board) { return board->EventId == id; });
        // Replaces the milestone objects, so the saved claim states have to be put back by the
        // last loop of this method.
        RebuildMilestones(id, *item, *origin);
        if (const auto logic =
                _rewardSpecialLogicProvider->GetRewardSpecialLogic(item->LocationType))
            logic->UpdateGoalProgress(*origin, 0, false, false);
    }

    // The ids are copied out first because DropOrigin removes entries from the map, which must not
    // happen while it is being iterated.
    List<std::string> dropped;
    for (const auto& [id, kept] : _rewardViewOrigins) {
        if (!kept.IsProcessed) dropped.Add(id);
    }
    for (const std::string& id : dropped) DropOrigin(id, *_rewardViewOrigins.At(id).Origin);

    for (const auto& [id, model] : progress.Locations) {
        const Shared<LocationEventGoalStateViewOrigin> origin = GetViewOrigin(id);
        if (!origin) continue;
        auto& states = model->TimeLimitedData->RewardItemStates;
        for (const auto& milestone : origin->Milestones.Value()) {
            const int key = milestone->RewardData.Milestone;
            // The saved state wins over that of the rebuilt milestone, so a claimed reward stays
            // claimed after a rebuild. A milestone with no entry yet is recorded in the save as
            // not claimed.
            if (const RewardItemState* state = states.Find(key)) {
                milestone->RewardItemState.SetValue(*state);
            } else {
                states.Set(key, RewardItemState::NotClaimed);
            }
        }
        const Shared<LocationInfo> info = _locationsCacheSystem->GetData(origin->EventId);
        if (!info) continue;
        const auto logic = _rewardSpecialLogicProvider->GetRewardSpecialLogic(info->LocationType);
        if (!logic) continue;
        // Comes after the states are restored, so the goal logic works on milestones that already
        // know which rewards were taken.
        logic->UpdateGoalProgress(
            *origin, _locationSpecialLogicService->GetProgressValue(info->LocationType), false,
            true);
    }
}

void LocationEventRewardSystem::RebuildMilestones(const std::string& id,
                                                  const GlobalLocationItem& item,
                                                  LocationEventGoalStateViewOrigin& origin) {
    const Shared<LocationInfo> info = _locationsCacheSystem->GetData(id);
    const Shared<LocationEconomy> economy =
        info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
    // A balance that has no milestone table, or a location without a balance, fails the cast and
    // leaves the event with an empty milestone list.
    const auto* table = dynamic_cast<const IMilestoneRewardEconomy*>(economy.Get());
    const List<Shared<MilestoneRewardData>> rewards =
        table ? table->GetMilestoneRewards(_progressSurfingService->Progress()->PrestigeLevel)
              : List<Shared<MilestoneRewardData>>{};
    // Chosen by the week stored with the run, so a rebuild in a later week still finds the same
    // supervisor.
    const EventSupervisorData* supervisor =
        _supervisorService->GetEventSupervisor(item.LocationType, GetNumberOfWeek(id), 1);

    List<Shared<EventRewardMilestone>> milestones;
    List<int> supervisorMilestones;
    for (int i = 0; i < rewards.Count(); ++i) {
        const MilestoneRewardData& record = *rewards[i];
        const auto milestone = Make<EventLocationRewardMilestone>();
        milestone->MilestoneId = record.Milestone;
        milestone->LocationId = id;
        milestone->RewardData = record;
        milestone->RewardItemState.ForceEvent();
        // Runs over the value already in the origin: requirements of 100, 250 and 600 raise a
        // fresh maximum to 600, and a rebuild does not lower it.
        origin.MaxMilestoneRequirement =
            std::max(origin.MaxMilestoneRequirement, record.Requirement);
        // With requirements of 100 and 250, the second milestone gets 100 as its lower bound,
        // while the first keeps its default.
        if (i > 0) milestone->PreviousMilestoneRequirement = rewards[i - 1]->Requirement;
        if (supervisor) {
            // The balance names no card: the week's supervisor is written into the shared record.
            for (const auto& entity : record.Reward->GetArray()) {
                // Only the first supervisor reward of a milestone is named; the loop stops there,
                // so a milestone is listed at most once.
                const auto card = entity.As<SupervisorRewardEntity>();
                if (!card) continue;
                card->SupervisorName = supervisor->CardName;
                supervisorMilestones.Add(record.Milestone);
                break;
            }
        }
        milestones.Add(milestone);
    }
    origin.Milestones.SetValue(milestones);
    origin.SupervisorMilestones.SetValue(supervisorMilestones);
    if (!supervisor) return;
    // The card name has to match a CardType value. If it does not, or the card service has no such
    // card, the origin's supervisor reward is set to null.
    const std::optional<CardType> type = ParseEnum<CardType>(supervisor->CardName);
    origin.SupervisorReward.SetValue(
        type ? _cardService->Cards.FirstOrDefault(
                   [&](const auto& card) { return card->CardType() == *type; })
             : nullptr);
}

// The mirrors go first, so that no countdown or flag callback writes to a disposed origin.
// Removing the map entry comes last because it may release the object that `origin` refers to. For
// the same reason `id` must not refer to the map's own key; the caller passes a copy.
void LocationEventRewardSystem::DropOrigin(const std::string& id,
                                           LocationEventGoalStateViewOrigin& origin) {
    const int index = _globalLocationItemSubscribes.FindIndex(
        [&](const auto& mirrors) { return mirrors->LocationId() == id; });
    if (index >= 0) {
        _globalLocationItemSubscribes[index]->Dispose();
        _globalLocationItemSubscribes.RemoveAt(index);
    }
    origin.Dispose();
    _rewardViewOrigins.Remove(id);
}

Shared<LocationEventGoalStateViewOrigin> LocationEventRewardSystem::GetFirstOrigin() const {
    Shared<LocationEventGoalStateViewOrigin> first;
    for (const auto& [id, kept] : _rewardViewOrigins) {
        // Only a strictly smaller origin replaces the choice, so among equals the one met first in
        // the map stays. With no origins the result is null.
        if (!first || _comparer.Compare(*kept.Origin, *first) < 0) first = kept.Origin;
    }
    return first;
}

void LocationEventRewardSystem::UpdateHudButton() {
    // The panel is fetched lazily, since the top HUD may not exist yet when the first visibility
    // change arrives.
    if (!_hudPanel && _hud) {
        if (const auto hud = _hud.As<IngameHud>(); hud && hud->TopHud.Value())
            _hudPanel = hud->HudEventMilestonePanel();
    }
    if (!_hudPanel) return;
    const Shared<LocationEventGoalStateViewOrigin> first = GetFirstOrigin();
    // The milestone listener moves along with the chosen origin. Left on the old one, it would
    // keep refreshing the panel for an event that is no longer displayed.
    if (first != _hudOrigin) {
        if (_hudOrigin) _hudOrigin->CurrentMilestone.RemoveListenersOf(this);
        _hudOrigin = first;
        // A milestone may come later: with the location's balance, or a ranking from the server.
        if (first)
            first->CurrentMilestone.AddListener(
                this, [this](const auto&) { ShowHudPanel(); }, false);
    }
    // The panel gets its data before its visibility is decided, so it does not appear with the
    // previous event's content. A null origin is passed on too, and the panel is then hidden.
    _hudPanel->Set(first);
    ShowHudPanel();
}

void LocationEventRewardSystem::ShowHudPanel() {
    // The milestone listener can fire while no panel is held, as between the reset in
    // OnTopHudChanged and the next UpdateHudButton.
    if (!_hudPanel) return;
    // An event that is neither announced nor running, or that has no milestone to aim at yet, has
    // nothing to show; an empty panel would keep the numbers of the event it showed before.
    const auto& origin = _hudOrigin;
    _hudPanel->GetNode().SetActive(
        origin && (origin->IsEventVisible.Value() || origin->IsEventRunning.Value()) &&
        origin->CurrentMilestone.Value());
}

void LocationEventRewardSystem::UpdateHud() {
    UpdateEventsData();
    UpdateHudButton();
}

void LocationEventRewardSystem::AttachToHud() {
    // Progress can be loaded more than once; detaching from the earlier HUD first keeps a single
    // listener in place.
    if (const auto hud = _hud.As<IngameHud>()) hud->TopHud.RemoveListenersOf(this);
    _hud = PopupManager::Instance()->GetPopupByType(PopupType::IngameHud);
    const auto hud = _hud.As<IngameHud>();
    if (!hud) return;
    hud->TopHud.AddListener(this, &LocationEventRewardSystem::OnTopHudChanged, true);
}

void LocationEventRewardSystem::OnTopHudChanged(const Handle<IngameTopHud>& /*topHud*/) {
    // The panel was reached through the former top HUD, so it is forgotten here and
    // UpdateHudButton fetches it again.
    _hudPanel = nullptr;
    UpdateEventsData();
    UpdateHudButton();
}

int LocationEventRewardSystem::GetNumberOfWeek(const std::string& locationId) const {
    const auto location = _progressSurfingService->Progress()->Locations.GetOr(locationId);
    // A stored week of 0 means none was recorded; then, as for a location without a save, the
    // current week applies.
    if (location && location->TimeLimitedData->NumberOfWeek != 0)
        return location->TimeLimitedData->NumberOfWeek;
    return DateTimeUtils::GetNumberOfWeek();
}

bool LocationEventRewardSystem::IsRewardAvailable(const std::string& locationId) {
    const auto logic = _rewardSpecialLogicProvider->GetRewardSpecialLogic(locationId);
    // Asks the reward logic whether its popup may be shown, while IsEventRewardAvailable below
    // asks the location's own logic whether a reward was earned. A location without reward logic
    // answers false.
    return logic && logic->IsRewardPopupAvailable(locationId);
}

bool LocationEventRewardSystem::IsEventRewardAvailable(const std::string& locationId) const {
    return _locationSpecialLogicService->IsLocationRewardAvailable(locationId);
}

int LocationEventRewardSystem::GetStep(const LocationEventGoalStateViewOrigin& origin) const {
    return _locationSpecialLogicService->GetStep(origin);
}

int LocationEventRewardSystem::GetMaxStep(const LocationEventGoalStateViewOrigin& origin) const {
    return _locationSpecialLogicService->GetMaxStep(origin);
}

int LocationEventRewardSystem::GetStartStep(const LocationEventGoalStateViewOrigin& origin) const {
    return _locationSpecialLogicService->GetStartStep(origin);
}

void LocationEventRewardSystem::CheckUnclaimedRewards(EventGoalStateViewOrigin& origin) const {
    origin.IsUnclaimedRewardActive.SetValue(EventGoalProgress::HasClaimableMilestone(origin));
}

Handle<IPopup> LocationEventRewardSystem::GetOrCreateEventPopup(PopupType type, bool create) {
    // Event and finish windows have separate caches, so code that closes a window by its type
    // alone has to look in both.
    return GetOrCreate(_popup, type, create);
}

Handle<IPopup> LocationEventRewardSystem::GetOrCreateFinishPopup(PopupType type, bool create) {
    return GetOrCreate(_finishPopup, type, create);
}

void LocationEventRewardSystem::OnShowWindowRequested(
    const EventRequestShowMilestoneEventWindow& e) {
    // Which window opens, and whether it opens at all, is left to the reward logic; a request for
    // a location without one is ignored.
    if (const auto logic = _rewardSpecialLogicProvider->GetRewardSpecialLogic(e.EventId))
        logic->OnShowWindowRequested(e);
}

// Goals between rebuilds.

void LocationEventRewardSystem::UpdateGoal(const std::string& locationId, ResourceType type,
                                           float value, bool isSales) {
    const auto origin = GetViewOrigin(locationId);
    if (!origin || !origin->GoalData) return;
    // Both the resource and the way of counting must match. A goal of beer sold ignores a change
    // in the beer stock, and a goal based on stock ignores sales.
    if (origin->GoalData->ResourceType != type || origin->GoalData->IsSalesTargeted != isSales)
        return;
    if (const auto logic = _rewardSpecialLogicProvider->GetRewardSpecialLogic(locationId))
        logic->UpdateGoalProgress(*origin, value, false, true);
}

void LocationEventRewardSystem::OnResourceSalesChanged(const EventResourceSalesChanged& e) {
    UpdateGoal(e.LocationId, e.Type, e.Value, true);
}

void LocationEventRewardSystem::OnResourceChanged(const EventResourceChanged& e) {
    UpdateGoal(e.LocationId, e.Type, e.Value, false);
}

// The event windows' buttons.

void LocationEventRewardSystem::HideIfShown(Map<PopupType, Handle<IPopup>>& cache, PopupType type) {
    // Passing false keeps the attempt to hide a window from creating it.
    const Handle<IPopup> window = GetOrCreate(cache, type, false);
    if (window && window->IsShowed()) window->Hide();
}

void LocationEventRewardSystem::OnTravelClicked(const EventEventWindowTravelClicked& e) {
    // The event names only a popup type, so both caches are tried; the one that does not hold it
    // does nothing.
    HideIfShown(_popup, e.PopupType);
    HideIfShown(_finishPopup, e.PopupType);
    _gameStatisticService->GetSessionStatistic()->EventOpenFrom = EventOpenFromEnum::EventWindow;
    // A window without a location of its own sends the player to the furthest unlocked one.
    PublishOnView(EventRequestLocationTravel{
        .LocationId = e.LocationId.empty() ? _progressSurfingService->GetMaxUnlockedLocationId()
                                           : e.LocationId});
}

// Gathers the rewards of all milestones that can be claimed and marks them as claimed in the same
// pass, so a second call finds nothing and returns an empty array. Handing the rewards out is up
// to the caller.
Shared<RewardArray> LocationEventRewardSystem::ClaimCollectedMilestoneRewards(
    LocationEventGoalStateViewOrigin& origin) {
    const auto collection = Make<RewardArray>();
    const auto location = _progressSurfingService->Progress()->Locations.GetOr(origin.EventId);
    for (const auto& milestone : origin.Milestones.Value()) {
        if (milestone->RewardItemState.Value() != RewardItemState::CanClaim) continue;
        // The balance's rewards are shared; the collection may sum into what it holds.
        for (const auto& entity : milestone->RewardData.Reward->GetArray()) {
            // Entries with no amount are left out, yet their milestone still counts as claimed.
            if (entity->Amount() > 0) collection->AddedRewardEntity(entity->Clone());
        }
        milestone->RewardItemState.SetValue(RewardItemState::IsClaimed);
        // The view alone would forget the claim at the next rebuild, which restores states from
        // the save. Without a saved location only the view is marked.
        if (location) {
            TimeLimitedLocationData& data = *location->TimeLimitedData;
            data.RewardItemStates.Set(milestone->RewardData.Milestone, RewardItemState::IsClaimed);
            // Ties the claim to this run by its start time, which IsRunRewardClaimed compares.
            data.CustomEventKey.Set(ClaimedRunKey, ToText(data.StartEventTime));
        }
    }
    return collection;
}

// True once any milestone was claimed in the present run. If 5000 was noted and the location
// starts again at 9000, the texts differ and the new run counts as unclaimed, so the old mark
// needs no clearing.
bool LocationEventRewardSystem::IsRunRewardClaimed(const LocationModel& location) {
    if (!location.TimeLimitedData) return false;
    const std::string* run = location.TimeLimitedData->CustomEventKey.Find(ClaimedRunKey);
    return run && *run == ToText(location.TimeLimitedData->StartEventTime);
}

void LocationEventRewardSystem::OnCompleteClicked(const EventCompleteEventClicked& e) {
    const auto origin = GetViewOrigin(e.LocationId);
    if (!origin) return;
    // The claim is named by the run and the milestones it takes: made again with the same ones from
    // a progress put back, it pays once.
    List<std::string> milestones;
    // Has to happen before the claim below, which turns CanClaim into IsClaimed and would leave
    // this list empty.
    for (const auto& milestone : origin->Milestones.Value())
        if (milestone->RewardItemState.Value() == RewardItemState::CanClaim)
            milestones.Add(ToText(milestone->RewardData.Milestone));
    const auto location = _progressSurfingService->Progress()->Locations.GetOr(origin->EventId);
    // For event "a" started at 5000 with milestones 1 and 2 ready, the name is
    // "inn-event/a/5000/1+2". A later claim of milestone 3 in the same run gets a name of its own.
    // The start is 0 when no record is saved.
    const std::string claim = Format(
        "inn-event/{0}/{1}/{2}", origin->EventId,
        location && location->TimeLimitedData ? location->TimeLimitedData->StartEventTime : 0,
        Join(milestones, "+"));
    const Shared<RewardArray> collection = ClaimCollectedMilestoneRewards(*origin);
    // Reported after the collection is built, because the event carries the rewards themselves.
    _analyticsService->Events->EventComplete(
        origin->EventId, GetStep(*origin), GetMaxStep(*origin), GetNumberOfWeek(origin->EventId),
        origin->CurrentEventPoints.Value(), *collection,
        EventLeaderboardModelExtensions::GetBucketAnalyticSource(origin->LeaderboardModel));
    // The milestones are already marked at this point, in the view and in the save if there is
    // one, so the grant works from the collection alone.
    GrantCountedClaim(claim, [&] { GiveRewards(origin->EventId, *collection); });

    // The claim changed the milestone states, so the flag for waiting rewards is worked out again.
    CheckUnclaimedRewards(*origin);
    HideIfShown(_finishPopup, e.PopupType);
    const LocationEventWindowState state = origin->WindowState.Value();
    if (state == LocationEventWindowState::EventFinishedNoRewardsLeft ||
        state == LocationEventWindowState::EventFinishedWithRewardsLeft) {
        // Once the event has finished, the origins are rebuilt at once, so one whose location is
        // no longer listed goes away.
        UpdateEventsData();
    }
}

void LocationEventRewardSystem::GiveRewards(const std::string& eventId,
                                            const RewardArray& rewards) {
    // Two passes over the same list: skins and supervisors are applied before anything enters the
    // inventory, whatever their order in the array.
    const auto entities = rewards.GetArray();
    for (const auto& entity : entities) {
        if (IsCardLike(*entity)) _rewardArrayApplierService->ApplyReward(entity, eventId);
    }
    for (const auto& entity : entities) {
        if (!IsCardLike(*entity)) _inventoryService->AddItem(*entity, eventId, true);
    }
}

} // namespace Source
