// The milestones of the event locations: one view origin per event location of the table, which
// the event windows and the HUD panel draw, their window requests, and the claiming of reached
// milestones.
#pragma once

#include "core/services/service.h"
#include "ui/model/popup_type.h"
#include "ui/windows/popup.h"

namespace Data {
class GameStatisticService;
}

namespace Source {

class CardService;
class EventGoalStateViewOrigin;
class GlobalLocationItemSubscribeUtils;
class HudEventMilestonePanel;
class IngameTopHud;
class InventoryService;
class LocationEventGoalStateViewOrigin;
struct LocationModel;
class LocationSpecialLogicService;
class LocationsCacheSystem;
class LocationsSystem;
class ProgressSurfingService;
struct RewardArray;
class RewardArrayApplierService;
class RewardSpecialLogicProvider;
class SupervisorService;
class AnalyticsService;
struct EventCompleteEventClicked;
struct EventEventWindowTravelClicked;
struct EventRequestShowMilestoneEventWindow;
struct EventResourceChanged;
struct EventResourceSalesChanged;
struct GlobalLocationItem;
enum class ResourceType : int;

// Orders the origins for the HUD panel: the location the player is in, then a running event, then
// a shown one.
class RewardOriginComparer {
public:
    // Negative when `x` goes first.
    int Compare(const LocationEventGoalStateViewOrigin& x,
                const LocationEventGoalStateViewOrigin& y) const;
};

class LocationEventRewardSystem : public Service {
public:
    void Init() override;

    // None when the location has no origin.
    Shared<LocationEventGoalStateViewOrigin> GetViewOrigin(const std::string& locationId) const;
    // Rebuilds the origins from the table of event locations, the balance and the save.
    void UpdateEventsData();
    // Binds the HUD's panel to the origin that goes first.
    void UpdateHudButton();
    void UpdateHud();

    int GetNumberOfWeek(const std::string& locationId) const;
    // Whether the reward logic still has a window to show for the location.
    bool IsRewardAvailable(const std::string& locationId);
    // The kind's own test.
    bool IsEventRewardAvailable(const std::string& locationId) const;
    int GetStep(const LocationEventGoalStateViewOrigin& origin) const;
    int GetMaxStep(const LocationEventGoalStateViewOrigin& origin) const;
    int GetStartStep(const LocationEventGoalStateViewOrigin& origin) const;
    void CheckUnclaimedRewards(EventGoalStateViewOrigin& origin) const;
    // The window of that type, fetched from the window manager on first use when asked to.
    Handle<IPopup> GetOrCreateEventPopup(PopupType type, bool create);
    Handle<IPopup> GetOrCreateFinishPopup(PopupType type, bool create);
    void OnShowWindowRequested(const EventRequestShowMilestoneEventWindow& e);

    // Claims every reached milestone of the origin into one bundle, and keeps their states.
    Shared<RewardArray> ClaimCollectedMilestoneRewards(LocationEventGoalStateViewOrigin& origin);
    // Whether the player claimed a reward of the location's current run already. A place bracket
    // is had once a run, wherever the board ranks the player afterwards.
    static bool IsRunRewardClaimed(const LocationModel& location);

private:
    struct KeptOrigin {
        Shared<LocationEventGoalStateViewOrigin> Origin;
        bool IsProcessed = false;
    };

    Shared<LocationEventGoalStateViewOrigin> GetFirstOrigin() const;
    void ShowHudPanel();
    void AttachToHud();
    void OnTopHudChanged(const Handle<IngameTopHud>& topHud);
    void RebuildMilestones(const std::string& id, const GlobalLocationItem& item,
                           LocationEventGoalStateViewOrigin& origin);
    void DropOrigin(const std::string& id, LocationEventGoalStateViewOrigin& origin);
    void UpdateGoal(const std::string& locationId, ResourceType type, float value, bool isSales);
    void OnResourceSalesChanged(const EventResourceSalesChanged& e);
    void OnResourceChanged(const EventResourceChanged& e);
    void OnTravelClicked(const EventEventWindowTravelClicked& e);
    void OnCompleteClicked(const EventCompleteEventClicked& e);
    // All of it at once, in the same save as the claim: the cards' windows come in turn by
    // themselves.
    void GiveRewards(const std::string& eventId, const RewardArray& rewards);
    void HideIfShown(Map<PopupType, Handle<IPopup>>& cache, PopupType type);

    Map<std::string, KeptOrigin> _rewardViewOrigins;
    List<Shared<GlobalLocationItemSubscribeUtils>> _globalLocationItemSubscribes;
    RewardOriginComparer _comparer;
    Handle<HudEventMilestonePanel> _hudPanel;
    // The origin that the panel was last bound to.
    Shared<LocationEventGoalStateViewOrigin> _hudOrigin;
    Handle<IPopup> _hud;
    Map<PopupType, Handle<IPopup>> _popup;
    Map<PopupType, Handle<IPopup>> _finishPopup;

    Handle<LocationsSystem> _locationsSystem;
    Handle<LocationsCacheSystem> _locationsCacheSystem;
    Handle<::Data::GameStatisticService> _gameStatisticService;
    Handle<ProgressSurfingService> _progressSurfingService;
    Handle<RewardArrayApplierService> _rewardArrayApplierService;
    Handle<InventoryService> _inventoryService;
    Handle<LocationSpecialLogicService> _locationSpecialLogicService;
    Handle<CardService> _cardService;
    Handle<SupervisorService> _supervisorService;
    Handle<AnalyticsService> _analyticsService;
    Handle<RewardSpecialLogicProvider> _rewardSpecialLogicProvider;
};

} // namespace Source
