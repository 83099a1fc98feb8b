/*
 * Keeps three views of the same fact in step: the saved list of assignments, the origins that the
 * screens read, and the bonuses registered with CardBonusService. Loading the cards rebuilds the
 * origins from the save and registers their bonuses again. After that Assign and the Unassign
 * methods change all three together, so changes should go through them. Requests from the windows
 * arrive as view events, and EventSupervisorsUpdated goes out once a change is complete.
 */
#include "cards/supervisors/supervisor_service.h"

#include "cards/card.h"
#include "cards/card_bonus_service.h"
#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "cards/model/card_save_records.h"
#include "cards/model/supervisor_events.h"
#include "cards/ui/select_supervisor_window.h"
#include "events/model/live_events.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/locations/location_load_service.h"

namespace Source {

void SupervisorService::Init() {
    _cards = Get::Service<CardService>();
    _bonuses = Get::Service<CardBonusService>();
    _locations = Get::Service<LocationLoadService>();
    _buildings = Get::Service<BuildingsSystem>();
    _storage = Get::Service<ProgressStorageService>();
    _rewards = Get::Service<RewardArrayApplierService>();

    // The handler takes no argument, so the event type cannot be deduced and has to be named.
    Subscribe<EventCardsLoaded>(&SupervisorService::OnCardsLoaded);
    Subscribe(&SupervisorService::OnBonusUpdated);
    Subscribe(&SupervisorService::OnLocationEventFinished);
    Subscribe(&SupervisorService::OnSupervisorRewarded);
    SubscribeOnView(&SupervisorService::OnSelectRequested);
    SubscribeOnView(&SupervisorService::OnAssignationChanged);
}

// Returns the list inside the progress data itself, so adding or removing here changes what will
// be saved.
List<Shared<SupervisorAssignation>>& SupervisorService::Assignations() const {
    return _storage->ProgressData()->SupervisorAssignations;
}

Shared<SupervisorViewOrigin> SupervisorService::FindOrigin(CardType cardType) const {
    return _origins.FirstOrDefault(
        [cardType](const auto& origin) { return origin->Card->CardType() == cardType; });
}

// An empty id stands for the current location. The result is a reference, either to the argument
// or to the loader's own id, so it must not outlive them.
const std::string& SupervisorService::LocationOrCurrent(const std::string& locationId) const {
    return locationId.empty() ? _locations->CurrentLocationId() : locationId;
}

// Supervisors who already serve elsewhere are included, since choosing one moves them. Level 0
// means that the card is not owned.
List<Shared<SupervisorViewOrigin>>
SupervisorService::GetAvailableSupervisors(BuildingType buildingType) const {
    return _origins.Where([buildingType](const auto& origin) {
        return origin->Card->Level() > 0 && origin->Card->BuildingType() == buildingType;
    });
}

// Null when nobody serves in the building. An empty locationId means the current location.
Shared<SupervisorViewOrigin> SupervisorService::GetSupervisor(const std::string& locationId,
                                                              const std::string& buildingId) const {
    const std::string& location = LocationOrCurrent(locationId);
    return _origins.FirstOrDefault([&](const auto& origin) {
        return origin->Assignation && origin->Assignation->LocationId == location &&
               origin->Assignation->BuildingId == buildingId;
    });
}

// Neither the building nor the supervisor is checked for an earlier assignment, so both must be
// freed first, as OnAssignationChanged does. The ids are stored as given, so an empty locationId
// is not resolved to the current one here.
void SupervisorService::Assign(const std::string& locationId, const std::string& buildingId,
                               const Shared<Card>& supervisor) {
    const auto assignation = Make<SupervisorAssignation>(
        SupervisorAssignation{locationId, buildingId, supervisor->CardType()});
    Assignations().Add(assignation);
    if (const auto origin = FindOrigin(supervisor->CardType())) origin->Assignation = assignation;
    if (const auto bonus = supervisor->CardBonus.Value())
        _bonuses->SetSupervisorBonus(*bonus, locationId, buildingId);
}

// Frees a building, whoever serves there. It works through the origin, so a saved entry whose card
// has no origin is left in the list.
void SupervisorService::Unassign(const std::string& locationId, const std::string& buildingId) {
    const std::string location = LocationOrCurrent(locationId);
    const Shared<SupervisorViewOrigin> origin = GetSupervisor(location, buildingId);
    if (!origin) return;
    origin->Assignation = nullptr;
    Assignations().RemoveAll([&](const auto& assignation) {
        return assignation->LocationId == location && assignation->BuildingId == buildingId;
    });
    if (const auto bonus = origin->Card->CardBonus.Value())
        _bonuses->RemoveSupervisorBonus(bonus->BonusType(), location, buildingId);
}

// Frees a supervisor, wherever they serve; does nothing when they serve nowhere.
void SupervisorService::Unassign(CardType cardType) {
    const Shared<SupervisorViewOrigin> origin = FindOrigin(cardType);
    if (!origin || !origin->Assignation) return;
    // The old record is kept because its location and building are needed to remove the bonus
    // after the origin and the save have let go of it.
    const Shared<SupervisorAssignation> old = std::exchange(origin->Assignation, nullptr);
    Assignations().RemoveAll(
        [cardType](const auto& assignation) { return assignation->CardType == cardType; });
    if (const auto bonus = origin->Card->CardBonus.Value())
        _bonuses->RemoveSupervisorBonus(bonus->BonusType(), old->LocationId, old->BuildingId);
}

void SupervisorService::UnassignAllSupervisors() {
    // A copy, because Unassign removes entries from the saved list during the loop. It also keeps
    // each record alive while its ids are passed by reference.
    const List<Shared<SupervisorAssignation>> all = Assignations();
    for (const Shared<SupervisorAssignation>& assignation : all)
        Unassign(assignation->LocationId, assignation->BuildingId);
    // An entry whose card the balance no longer lists has no origin to clear it.
    Assignations().Clear();
}

// The location's supervisors take turns. Three records with weeks 10, 12 and 14 and an interval of
// 2 give a step of 6, so the first returns in weeks 16 and 22: (16 - 10) % 6 is 0. A week before a
// record's own WeekIndex does not match it, and a week that matches none gives null. The result
// points into the balance data and is not the caller's to keep or free.
const EventSupervisorData* SupervisorService::GetEventSupervisor(LocationType locationType,
                                                                 int weekOfYear,
                                                                 int eventIntervalInWeek) const {
    List<const EventSupervisorData*> records;
    for (const EventSupervisorData& record : Get::GlobalEconomy().EventSupervisorData) {
        if (record.EventLocationType == locationType) records.Add(&record);
    }
    // An interval of 0 or less counts as 1. Without records the step is 0, but then the loop that
    // divides by it does not run.
    const int step = std::max(1, eventIntervalInWeek) * records.Count();
    for (const EventSupervisorData* record : records) {
        if (weekOfYear >= record->WeekIndex && (weekOfYear - record->WeekIndex) % step == 0)
            return record;
    }
    return nullptr;
}

// The window is looked up at first use and again whenever the stored handle has become empty.
Handle<SelectSupervisorWindow> SupervisorService::GetSelectSupervisorWindow() {
    if (!_selectWindow) {
        _selectWindow = PopupManager::Instance()->GetPopupByType<SelectSupervisorWindow>(
            PopupType::SelectSupervisorWindow);
    }
    return _selectWindow;
}

// The old origins refer to cards that have been replaced, so all are built anew. Each finds its
// assignment in the save by card type and stays unassigned when there is none.
void SupervisorService::OnCardsLoaded() {
    _origins.Clear();
    for (const Shared<Card>& card : _cards->Cards) {
        if (card->CardTypeGroup() != CardTypeGroup::Supervisor) continue;
        const auto origin = Make<SupervisorViewOrigin>();
        origin->Card = card;
        origin->Assignation = Assignations().FirstOrDefault(
            [&](const auto& assignation) { return assignation->CardType == card->CardType(); });
        _origins.Add(origin);
        // The save holds the assignment but not the bonus, so the bonus is registered again from
        // the card.
        if (origin->Assignation && card->CardBonus.Value()) {
            _bonuses->SetSupervisorBonus(*card->CardBonus.Value(), origin->Assignation->LocationId,
                                         origin->Assignation->BuildingId);
        }
    }
    Publish(EventSupervisorsUpdated{});
}

// Passes a changed bonus on to the building where its supervisor serves. For one who serves
// nowhere there is nothing to register; Assign will do it later.
void SupervisorService::OnBonusUpdated(const EventSupervisorBonusUpdated& e) {
    if (!e.Bonus) return;
    const auto assignation = Assignations().FirstOrDefault(
        [&](const auto& entry) { return entry->CardType == e.Bonus->CardType(); });
    if (assignation)
        _bonuses->SetSupervisorBonus(*e.Bonus, assignation->LocationId, assignation->BuildingId);
}

// Empty when the id is unknown or the building is not a service building.
std::optional<BuildingType>
SupervisorService::ServiceBuildingType(const std::string& buildingId) const {
    const auto building = _buildings->GetBuildingById(buildingId).As<ServiceBuilding>();
    if (!building) return std::nullopt;
    return building->GetBuildingType();
}

// The lists are gathered afresh at each call, which matters because the window uses up the one it
// gets.
std::optional<SelectSupervisorWindowArgs>
SupervisorService::ArgsFor(const std::string& locationId, const std::string& buildingId) const {
    const std::optional<BuildingType> type = ServiceBuildingType(buildingId);
    if (!type) return std::nullopt;
    return SelectSupervisorWindowArgs{.LocationId = locationId,
                                      .BuildingId = buildingId,
                                      .AssignedSupervisor = GetSupervisor(locationId, buildingId),
                                      .Supervisors = GetAvailableSupervisors(*type)};
}

void SupervisorService::OnSelectRequested(const EventRequestSelectSupervisor& e) {
    const auto args = ArgsFor(_locations->CurrentLocationId(), e.BuildingId);
    if (!args) return Log::Warning(Format("No service building {0} to supervise", e.BuildingId));
    PopupManager::Instance()->ShowPopup(PopupType::SelectSupervisorWindow, *args);
}

// Both removals come before the assignment. If Agnes serves in the first building and is chosen
// for the second, where Ned serves, the first call frees Ned, the second takes Agnes out of the
// first building, and then she is assigned. A request to take a supervisor out stops after the
// removals.
void SupervisorService::OnAssignationChanged(const EventSupervisorAssignationChanged& e) {
    if (!e.Supervisor) return;
    Unassign(e.LocationId, e.BuildingId);
    Unassign(e.Supervisor->CardType());
    if (e.IsAssigned) Assign(e.LocationId, e.BuildingId, e.Supervisor);
    // The window gets the new state after the change, so its list and its assigned supervisor
    // agree with the save.
    if (const auto args = ArgsFor(e.LocationId, e.BuildingId)) {
        if (const auto window = GetSelectSupervisorWindow()) window->UpdateArgs(*args);
    }
    Publish(EventSupervisorsUpdated{});
}

// Owned supervisors who serve in the finished event's location become free for other buildings.
// The update goes out even when nobody served there.
void SupervisorService::OnLocationEventFinished(const EventLocationEventFinished& e) {
    if (!e.LocationModel) return;
    for (const Shared<SupervisorViewOrigin>& origin : List(_origins)) {
        if (origin->Card->Level() > 0 && origin->Assignation &&
            origin->Assignation->LocationId == e.LocationModel->Id)
            Unassign(origin->Card->CardType());
    }
    Publish(EventSupervisorsUpdated{});
}

// Turns the supervisor reward into an ordinary card reward of the same amount. The name must be
// that of a CardType value.
void SupervisorService::OnSupervisorRewarded(const EventSupervisorRewarded& e) {
    if (!e.RewardEntity) return;
    const std::optional<CardType> card = ParseEnum<CardType>(e.RewardEntity->SupervisorName);
    // The balance always names a supervisor card; a reward that names none gives nothing.
    if (!card) {
        return Log::Warning(
            Format("Supervisor reward for an unknown card {0}", e.RewardEntity->SupervisorName));
    }
    _rewards->ApplyReward(Make<PetRewardEntity>(e.RewardEntity->Amount(), *card), "");
}

} // namespace Source
