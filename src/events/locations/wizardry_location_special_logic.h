// The wizardry school: an event location whose pupils belong to four teams. Every lesson that a
// pupil finishes in a classroom earns points for their team, and the player names the school, which
// is the name that rivals see on the event's board.
#pragma once

#include "events/locations/location_special_logic.h"
#include "events/locations/user_event_name_logic.h"
#include "state/model/currency_type.h"
#include "world/model/building_types.h"

namespace Source {

class BuildingsSystem;
class GuestCharacterAI;
class LocationEconomy;
class LocationsCacheSystem;
class PopupQueueService;
class ProgressStorageService;
class ServiceBuilding;
class ServiceBuildingViewOrigin;
struct EventSaveSchoolName;

class WizardryLocationSpecialLogic : public LocationSpecialLogic {
public:
    static constexpr const char* UserWizardrySchoolName = "UserWizardrySchoolName";
    static constexpr const char* PregeneratedSchoolNameKey = "PregeneratedSchoolName";
    static constexpr const char* MinUserEventNameLengthKey = "WizardryMinSchoolNameLengthKey";
    static constexpr const char* MaxUserEventNameLengthKey = "WizardryMaxSchoolNameLengthKey";

    // The points that a pupil of that team earns; a pupil of no team counts for the first one.
    static ResourceType GetResourcesTypeByTeam(TeamType team);

    void OnLocationStart(const std::string& locationId) override;
    float GetProgressValue() override;
    bool CheckStartPreCondition() override { return true; }
    void ProcessFinishLocation() override {}
    bool IsRewardAvailable(const std::string& locationId) override;
    int GetMaxStep(const EventGoalStateViewOrigin& /*origin*/) override { return -1; }
    int GetStartStep() override { return -1; }
    int GetStep(const LocationEventGoalStateViewOrigin& origin) override;
    std::string GetRandomUserEventName() override;
    std::optional<std::string> GetEventName() override;

    void OpenSchoolNameWindow();
    UserLocationNameWindowArgs GetSchoolNameWindowArgs();

protected:
    void OnInit() override;
    void OnSubscribe(const EventLocationLoaded& e) override;

private:
    void OnEventLocationLoad(const EventLocationLoaded& e);
    void OnLocationUnloaded();
    void OnSaveSchoolName(const EventSaveSchoolName& e);
    void OnSuccessfulAIAction(const Handle<GuestCharacterAI>& guest,
                              const Shared<ServiceBuildingViewOrigin>& origin);
    void CreateNameLogic();
    // The classrooms and the other services that earn points.
    List<Shared<ServiceBuilding>> PointBuildings() const;

    Handle<ProgressStorageService> _progressStorageService;
    Handle<PopupQueueService> _popupQueue;
    Handle<BuildingsSystem> _buildingsSystem;
    Handle<LocationsCacheSystem> _locationsCacheSystem;
    Shared<LocationEconomy> _locationEconomy;
    Shared<UserEventNameLogic> _userEventNameLogic;
};

} // namespace Source
