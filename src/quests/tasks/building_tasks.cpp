/*
 * Decides when the building quests are done and where a redirect leads the player. On start a task
 * first measures the buildings as they are, then subscribes to events and measures again on each;
 * the result goes to the view origin's Progress, and Complete ends the quest. Redirect runs the
 * other way: the task's PointAtGoal picks a building and publishes a hint, then the quest log is
 * closed. The tasks share the filters of BuildingQuestTask, which narrow the world's buildings to
 * the economy ids in the quest's record and, where needed, to the open ones.
 */
#include "quests/tasks/building_tasks.h"

#include "core/scene/coroutine_helper.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/hint_click_element_type.h"
#include "ui/windows/popup_manager.h"
#include "world/buildings/buildings_system.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/model/events/building_events.h"

namespace Source {

namespace {

std::string ViewTypeName(const Building& building) {
    return NameOf(building.GetViewOrigin()->GetBuildingViewType());
}

// Progress runs up to 1: callers take 1 or more as finished and anything less as work left to do.
float CoinUpgradesProgress(const Building& building) {
    return building.GetViewOrigin()->GetFullUpgradesProgress(false);
}

void OpenBuildingsTab() { PopupManager::Instance()->ShowPopup(PopupType::ManagementWindow, ""); }

// The postfix is the economy id here, but the view type name in the upgrade and hire hints, so the
// two cannot be swapped.
void ShowBuyHint(const Building& building) {
    const bool isRoom = building.GetViewOrigin()->GetBuildingViewType() == BuildingViewType::Room;
    OpenBuildingsTab();
    ViewEventBus::Publish(EventRequestShowHintOnBuildingUpgrade{
        .HintElementType =
            isRoom ? HintClickElementType::BuyRoom : HintClickElementType::BuyService,
        .HintElementPostfix = building.EconomyId()});
}

// The tutorial brings a pointer of its own.
void ShowUpgradeHint(const Building& building, const std::string& upgradeId, bool isTutor) {
    ViewEventBus::Publish(EventRequestShowHintOnBuildingUpgrade{
        .BuildingId = building.BuildingId(),
        .UpgradeId = upgradeId,
        .HintElementType = isTutor ? HintClickElementType::None : HintClickElementType::BuyUpgrade,
        .HintElementPostfix = ViewTypeName(building)});
}

bool HasUpgrades(const Shared<Building>& building) { return !building->Upgrades().IsEmpty(); }

} // namespace

// The quest log is closed even when PointAtGoal finds nothing, so a redirect ends the same way for
// the player in both cases.
void BuildingQuestTask::Redirect(bool isTutor) {
    if (!PointAtGoal(isTutor)) Log::Error("Need to check redirect conditions!");
    AfterRedirectAction();
}

bool BuildingQuestTask::IsOption(const std::string& economyId) const {
    return Data->BuildingEconomyIdOptions.Contains(economyId);
}

// Includes buildings that are not open yet. The order is that of BuildingsSystem, and callers that
// take First or Last depend on it.
List<Shared<Building>> BuildingQuestTask::Options() const {
    return Get::Service<BuildingsSystem>()->Buildings().Where(
        [&](const auto& building) { return IsOption(building->EconomyId()); });
}

List<Shared<Building>> BuildingQuestTask::OpenOptions() const {
    return Options().Where([](const auto& building) { return building->IsOpen(); });
}

std::string BuildingQuestTask::FirstUpgradeId() const {
    return Data->PossibleUpgradeIds.IsEmpty() ? std::string() : Data->PossibleUpgradeIds.First();
}

void QuestTask_HireEmployees::OnStart() {
    for (const auto& building : Get::Service<ServiceBuildingsSystem>()->ServiceBuildings())
        Check(*building);
    Subscribe<EventBuildingEmployeesChanged>([this](const auto& e) { Check(*e.Building); });
    // The loop leaves the count of the last matching building in Progress. With 5 required and
    // buildings of 5 and 2 employees, the first completes the quest and the second may then write
    // 2; this puts 5 back. It also covers a claimed reward, which Check does not treat as done.
    if (IsCompleted || ViewOrigin->RewardState.Value() != RewardItemState::NotClaimed) {
        ViewOrigin->Progress.SetValue(Data->RequiredCount);
    }
}

// The requirement holds for a single building, not for the sum: with 5 required, two buildings of
// 3 employees each do not complete the quest.
void QuestTask_HireEmployees::Check(const ServiceBuilding& building) {
    if (!IsOption(building.EconomyId())) return;
    // A quest that is done stays done when employees leave.
    const bool isDone = ViewOrigin->RewardState.Value() == RewardItemState::CanClaim;
    const int employees = building.CurrentTargetEmployeeCount();
    ViewOrigin->Progress.SetValue(isDone ? Data->RequiredCount : employees);
    if (employees >= Data->RequiredCount) Complete();
}

bool QuestTask_HireEmployees::PointAtGoal(bool) {
    const List<Shared<Building>> buildings = OpenOptions().Where(HasUpgrades);
    if (buildings.IsEmpty()) return false;
    PublishOnView(EventRequestShowHintOnBuildingUpgrade{
        .BuildingId = buildings.Last()->BuildingId(),
        .ShowHirePanel = true,
        .HintElementType = HintClickElementType::HireEmployee,
        .HintElementPostfix = ViewTypeName(*buildings.Last())});
    return true;
}

// Only open buildings count, so a purchase alone may not change the number; the change to Open
// triggers a second count.
void QuestTask_PurchaseBuilding::OnStart() {
    Check();
    Subscribe<EventBuildingPurchased>(&QuestTask_PurchaseBuilding::Check);
    Subscribe<EventBuildingStateChanged>([this](const auto& e) {
        if (e.State == BuildingState::Open) Check();
    });
}

void QuestTask_PurchaseBuilding::Check() { Report(OpenOptions().Count()); }

// Looks at all listed buildings, open or not. With none in the world it just opens the window, and
// it returns true either way, so Redirect logs no error for this quest.
bool QuestTask_PurchaseBuilding::PointAtGoal(bool) {
    const List<Shared<Building>> buildings = Options();
    buildings.IsEmpty() ? OpenBuildingsTab() : ShowBuyHint(*buildings.Last());
    return true;
}

QuestTask_PurchaseBuildingUpgrade::QuestTask_PurchaseBuildingUpgrade(
    const Shared<QuestTaskData>& data)
    : BuildingQuestTask(data) {
    // This writes into the shared record, so whoever else holds it sees the 1 too. It matches
    // Check, which sets Progress to 1 when the quest is done.
    if (Data->RequiredCount == 0) Data->RequiredCount = 1;
}

void QuestTask_PurchaseBuildingUpgrade::OnStart() {
    for (const Shared<Building>& building : OpenOptions()) {
        for (const auto& [id, level] : building->Upgrades())
            Check(building->EconomyId(), id, level);
    }
    Subscribe<EventBuildingUpgraded>(
        [this](const auto& e) { Check(e.BuildingEconomyId, e.UpgradeId, e.Level); });
}

// Only the first listed upgrade counts, and there is no partial progress: with level 10 required,
// level 9 changes nothing, while 10 or 12 sets Progress to 1 and completes.
void QuestTask_PurchaseBuildingUpgrade::Check(const std::string& economyId,
                                              const std::string& upgradeId, int level) {
    if (upgradeId != FirstUpgradeId() || level < Data->RequiredLevelForEach || !IsOption(economyId))
        return;
    ViewOrigin->Progress.SetValue(1);
    Complete();
}

bool QuestTask_PurchaseBuildingUpgrade::PointAtGoal(bool isTutor) {
    const List<Shared<Building>> buildings = OpenOptions().Where([&](const auto& building) {
        return HasUpgrades(building) &&
               building->GetUpgradeLevel(FirstUpgradeId()) < Data->RequiredLevelForEach;
    });
    if (buildings.IsEmpty()) return false;
    ShowUpgradeHint(*buildings.Last(), FirstUpgradeId(), isTutor);
    return true;
}

void QuestTask_PurchaseBuildingUpgradeMultiple::OnStart() {
    Check();
    Subscribe<EventBuildingUpgraded>(&QuestTask_PurchaseBuildingUpgradeMultiple::Check);
}

// Counts pairs of building and upgrade. With level 5 required and two listed upgrades, a building
// at levels 5 and 7 and another at 4 and 5 report 3. Each event starts the count afresh, so
// nothing is counted twice.
void QuestTask_PurchaseBuildingUpgradeMultiple::Check() {
    int count = 0;
    for (const Shared<Building>& building : OpenOptions()) {
        for (const auto& [id, level] : building->Upgrades()) {
            if (Data->PossibleUpgradeIds.Contains(id) && level >= Data->RequiredLevelForEach)
                ++count;
        }
    }
    Report(count);
}

// At the cheapest purchase that brings the goal nearer, or else at one more building.
bool QuestTask_PurchaseBuildingUpgradeMultiple::PointAtGoal(bool isTutor) {
    const List<Shared<Building>> buildings = OpenOptions();
    if (buildings.IsEmpty()) return false;

    Shared<Building> target = buildings.First();
    std::string upgradeId = FirstUpgradeId();
    // Starts above any real cost so that the first candidate wins. Later ones must be strictly
    // cheaper: of costs 300, 120 and 120 the second is kept.
    int bestCost = INT32_MAX;
    for (const Shared<Building>& building : buildings) {
        const BuildingViewOrigin& origin = *building->GetViewOrigin();
        for (const auto& [id, level] : building->Upgrades()) {
            // Upgrades that are not listed, cannot go higher or already have the level would not
            // bring the goal nearer.
            if (!Data->PossibleUpgradeIds.Contains(id) || origin.IsUpgradeMaxLevel(id) ||
                level >= Data->RequiredLevelForEach)
                continue;
            const int cost = origin.GetBuildingUpgradeCostForLevel(id, origin.Upgrades.At(id));
            if (cost >= bestCost) continue;
            target = building;
            upgradeId = id;
            bestCost = cost;
        }
    }
    // When the loop found no candidate, target is still the first open building and upgradeId the
    // first listed upgrade. If that one has its level, the hint leads to a purchase instead.
    const bool isBelow = target->GetUpgradeLevel(upgradeId) < Data->RequiredLevelForEach;
    isBelow ? ShowUpgradeHint(*target, upgradeId, isTutor) : ShowBuyHint(*target);
    return true;
}

void QuestTask_CompleteAllSoftCurrencyUpgradesInBuilding::OnStart() {
    Check();
    // Complete has released the subscriptions by now, so one made after it would stay until
    // Dispose.
    if (IsCompleted) return;
    // The view origin hears of an upgrade only after the event.
    Subscribe<EventBuildingUpgraded>([this](const auto&) {
        CoroutineHelper::NextUpdate(
            {this, &QuestTask_CompleteAllSoftCurrencyUpgradesInBuilding::Check});
    });
}

void QuestTask_CompleteAllSoftCurrencyUpgradesInBuilding::Check() {
    const int count = Options().CountIf(
        [](const auto& building) { return CoinUpgradesProgress(*building) >= 1; });
    // Capped so that the progress never shows more than the goal: 3 finished buildings with 2
    // required are reported as 2.
    Report(std::min(count, Data->RequiredCount));
}

// At the building that is nearest to being finished.
bool QuestTask_CompleteAllSoftCurrencyUpgradesInBuilding::PointAtGoal(bool) {
    Shared<Building> target;
    float best = 0;
    for (const Shared<Building>& building : OpenOptions()) {
        const float progress = CoinUpgradesProgress(*building);
        // Finished buildings are passed over: of progress 0.4, 0.9 and 1 the one at 0.9 is chosen.
        if (progress < 1 && progress > best) {
            target = building;
            best = progress;
        }
    }
    if (target) {
        ShowUpgradeHint(*target, target->GetCheapestUpgradeId(false), false);
        return true;
    }
    // With no upgrade to point at, the last listed building is offered for purchase, whether it is
    // open or not.
    const List<Shared<Building>> buildings = Options();
    if (buildings.IsEmpty()) return false;
    ShowBuyHint(*buildings.Last());
    return true;
}

} // namespace Source
