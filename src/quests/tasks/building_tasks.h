// The quests about buildings: buying them, upgrading them and staffing them.
#pragma once

#include "quests/tasks/quest_task.h"

namespace Source {

class Building;
class ServiceBuilding;

// A quest about the buildings whose economy ids it lists.
class BuildingQuestTask : public QuestTask {
public:
    using QuestTask::QuestTask;
    void Redirect(bool isTutor) final;

protected:
    // False when there is nothing to point at.
    virtual bool PointAtGoal(bool isTutor) = 0;

    bool IsOption(const std::string& economyId) const;
    List<Shared<Building>> Options() const;
    List<Shared<Building>> OpenOptions() const;
    // Empty when the quest lists none.
    std::string FirstUpgradeId() const;
};

class QuestTask_HireEmployees final : public BuildingQuestTask {
public:
    using BuildingQuestTask::BuildingQuestTask;

private:
    void OnStart() override;
    bool PointAtGoal(bool isTutor) override;
    void Check(const ServiceBuilding& building);
};

class QuestTask_PurchaseBuilding final : public BuildingQuestTask {
public:
    using BuildingQuestTask::BuildingQuestTask;

private:
    void OnStart() override;
    bool PointAtGoal(bool isTutor) override;
    void Check();
};

// One upgrade to a level, in any one of the buildings.
class QuestTask_PurchaseBuildingUpgrade final : public BuildingQuestTask {
public:
    explicit QuestTask_PurchaseBuildingUpgrade(const Shared<QuestTaskData>& data);

private:
    void OnStart() override;
    bool PointAtGoal(bool isTutor) override;
    void Check(const std::string& economyId, const std::string& upgradeId, int level);
};

// Each listed upgrade of each building counts once it has the level.
class QuestTask_PurchaseBuildingUpgradeMultiple final : public BuildingQuestTask {
public:
    using BuildingQuestTask::BuildingQuestTask;

private:
    void OnStart() override;
    bool PointAtGoal(bool isTutor) override;
    void Check();
};

class QuestTask_CompleteAllSoftCurrencyUpgradesInBuilding final : public BuildingQuestTask {
public:
    using BuildingQuestTask::BuildingQuestTask;

private:
    void OnStart() override;
    bool PointAtGoal(bool isTutor) override;
    void Check();
};

} // namespace Source
