// The quests about the inn as a whole: its stars, its landmark and its offers.
#pragma once

#include "quests/tasks/quest_task.h"

namespace Source {

class QuestTask_CollectStars final : public QuestTask {
public:
    explicit QuestTask_CollectStars(const Shared<QuestTaskData>& data);
    // Leads to the cheapest upgrade, as a tap on the stars of the HUD does.
    void Redirect(bool isTutor) override;

private:
    void OnStart() override;
};

class QuestTask_Landmark final : public QuestTask {
public:
    using QuestTask::QuestTask;
    void Redirect(bool isTutor) override;

private:
    void OnStart() override;
    void Check();
};

// Counts deeds that leave no other trace. The count is kept in the statistics, to outlast restarts.
class CountingQuestTask : public QuestTask {
public:
    explicit CountingQuestTask(const Shared<QuestTaskData>& data);

protected:
    void CountOne();

private:
    void OnStart() final { Report(Counter()); }
    int& Counter() const;
};

class QuestTask_CollectVIPPatronDonations final : public CountingQuestTask {
public:
    explicit QuestTask_CollectVIPPatronDonations(const Shared<QuestTaskData>& data);
    void Redirect(bool isTutor) override;
};

class QuestTask_StartX2VIPMarketingCampaign final : public CountingQuestTask {
public:
    explicit QuestTask_StartX2VIPMarketingCampaign(const Shared<QuestTaskData>& data);
    void Redirect(bool isTutor) override;
};

} // namespace Source
