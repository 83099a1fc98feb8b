/*
 * Picks the task class by the record's TaskType and hands it the shared record. Creating a task
 * already has effects: the star, donation and campaign tasks subscribe to events in their
 * constructors, and the last two may also save the statistics, so a task should not be made just
 * to inspect it.
 */
#include "quests/tasks/quest_task_factory.h"

#include "quests/tasks/building_tasks.h"
#include "quests/tasks/location_tasks.h"

namespace Source {

Shared<IQuestTask> QuestTaskFactory::CreateQuestTask(const Shared<QuestTaskData>& data) {
    using enum QuestTaskType;
    switch (data->TaskType) {
    case HireEmployees: return Make<QuestTask_HireEmployees>(data);
    case PurchaseBuilding: return Make<QuestTask_PurchaseBuilding>(data);
    case PurchaseBuildingUpgrade: return Make<QuestTask_PurchaseBuildingUpgrade>(data);
    case PurchaseBuildingUpgradeMultiple:
        return Make<QuestTask_PurchaseBuildingUpgradeMultiple>(data);
    case CollectStars: return Make<QuestTask_CollectStars>(data);
    case Landmark: return Make<QuestTask_Landmark>(data);
    case CollectVIPPatronDonations: return Make<QuestTask_CollectVIPPatronDonations>(data);
    case StartX2VIPMarketingCampaign: return Make<QuestTask_StartX2VIPMarketingCampaign>(data);
    case CompleteAllSoftCurrencyUpgradesInBuilding:
        return Make<QuestTask_CompleteAllSoftCurrencyUpgradesInBuilding>(data);
    }
    return nullptr;
}

} // namespace Source
