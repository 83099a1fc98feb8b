// Keeps which supervisor card serves which service building, and lets each one's bonus count in
// its building alone. Carries out the requests of the supervisor screens, drops the assignments
// of an event location that ended, turns supervisor rewards into shards, and names the event
// supervisor of a week.
#pragma once

#include "cards/model/supervisor_view_origin.h"
#include "core/services/service.h"

namespace Source {

class BuildingsSystem;
class Card;
class CardBonusService;
class CardService;
class LocationLoadService;
class RewardArrayApplierService;
class SelectSupervisorWindow;
struct EventLocationEventFinished;
struct EventRequestSelectSupervisor;
struct EventSupervisorAssignationChanged;
struct EventSupervisorBonusUpdated;
struct EventSupervisorData;
struct EventSupervisorRewarded;
class ProgressStorageService;
enum class BuildingType : int;
enum class CardType : int;
enum class LocationType : int;

class SupervisorService : public Service {
public:
    void Init() override;

    // Owned cards for that kind of building, also those that serve elsewhere.
    List<Shared<SupervisorViewOrigin>> GetAvailableSupervisors(BuildingType buildingType) const;
    // An empty `locationId` stands for the current location.
    Shared<SupervisorViewOrigin> GetSupervisor(const std::string& locationId,
                                               const std::string& buildingId) const;

    void Assign(const std::string& locationId, const std::string& buildingId,
                const Shared<Card>& supervisor);
    void Unassign(const std::string& locationId, const std::string& buildingId);
    void Unassign(CardType cardType);
    void UnassignAllSupervisors();

    // The records of that kind of location take turns, one every `eventIntervalInWeek` weeks
    // each, from the week of their `WeekIndex`. Empty when none serves that week.
    const EventSupervisorData* GetEventSupervisor(LocationType locationType, int weekOfYear,
                                                  int eventIntervalInWeek) const;

    Handle<SelectSupervisorWindow> GetSelectSupervisorWindow();

    // In the order of the cards; rebuilt whenever the cards are.
    const List<Shared<SupervisorViewOrigin>>& Origins() const { return _origins; }

private:
    List<Shared<SupervisorAssignation>>& Assignations() const;
    Shared<SupervisorViewOrigin> FindOrigin(CardType cardType) const;
    const std::string& LocationOrCurrent(const std::string& locationId) const;

    void OnCardsLoaded();
    void OnBonusUpdated(const EventSupervisorBonusUpdated& e);
    void OnSelectRequested(const EventRequestSelectSupervisor& e);
    void OnAssignationChanged(const EventSupervisorAssignationChanged& e);
    void OnLocationEventFinished(const EventLocationEventFinished& e);
    void OnSupervisorRewarded(const EventSupervisorRewarded& e);
    // Empty for an id that is not a service building's.
    std::optional<BuildingType> ServiceBuildingType(const std::string& buildingId) const;
    std::optional<SelectSupervisorWindowArgs> ArgsFor(const std::string& locationId,
                                                      const std::string& buildingId) const;

    Handle<CardService> _cards;
    Handle<CardBonusService> _bonuses;
    Handle<LocationLoadService> _locations;
    Handle<BuildingsSystem> _buildings;
    Handle<RewardArrayApplierService> _rewards;
    Handle<ProgressStorageService> _storage;
    Handle<SelectSupervisorWindow> _selectWindow;
    List<Shared<SupervisorViewOrigin>> _origins;
};

} // namespace Source
