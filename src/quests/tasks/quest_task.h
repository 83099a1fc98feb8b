// One live quest. It watches the game, keeps its progress in its view origin, completes once, and
// can lead the player to where its goal is reached.
#pragma once

#include "core/events/event_subscriber.h"
#include "quests/model/quest_view_origin.h"

namespace Source {

class IQuestTask {
public:
    virtual ~IQuestTask() = default;

    // True when the goal was met already. Only the first call does anything.
    virtual bool Start() = 0;
    virtual void Redirect(bool isTutor) = 0;
    virtual void SetRewardState(RewardItemState state) = 0;
    // The reward that the log shows, or none.
    virtual Shared<RewardDataEntity> GetReward() const = 0;
    virtual const Shared<QuestTaskData>& GetBaseData() const = 0;
    virtual const Shared<QuestViewOrigin>& GetViewOrigin() const = 0;
    virtual void Dispose() = 0;

    bool IsCompleted = false;
    // With true when it completed during its start.
    Signal<bool> OnComplete;
};

class QuestTask : public EventSubscriber, public IQuestTask {
public:
    explicit QuestTask(const Shared<QuestTaskData>& data)
        : Data(data), ViewOrigin(Make<QuestViewOrigin>(data)) {}

    bool Start() final;
    void Redirect(bool /*isTutor*/) override {}
    void SetRewardState(RewardItemState state) final { ViewOrigin->RewardState.SetValue(state); }
    Shared<RewardDataEntity> GetReward() const final;
    const Shared<QuestTaskData>& GetBaseData() const final { return Data; }
    const Shared<QuestViewOrigin>& GetViewOrigin() const final { return ViewOrigin; }
    void Dispose() final;

protected:
    virtual void OnStart() = 0;
    // Gets the quest log out of the way.
    virtual void AfterRedirectAction();

    void Complete();
    // Shows the count, and completes when it reaches the required one.
    void Report(int count);

    const Shared<QuestTaskData> Data;
    const Shared<QuestViewOrigin> ViewOrigin;

private:
    enum class Phase { Created, Starting, Started };
    Phase _phase = Phase::Created;
};

} // namespace Source
