// Starts a module by itself. A trigger becomes ready when its condition is met, and is asked once
// a game minute whether this is a good moment.
#pragma once

#include "core/events/event_subscriber.h"
#include "quests/model/tutorial_module_data.h"

namespace Source {

class ITutorialTrigger : public EventSubscriber {
public:
    explicit ITutorialTrigger(std::string moduleId) : _moduleId(std::move(moduleId)) {}

    const std::string& TutorialModuleId() const { return _moduleId; }
    virtual void Init() = 0;
    // Answering true spends the readiness.
    virtual bool TryTriggerTutorial();
    // Afterwards the trigger never becomes ready again.
    virtual void Deinit() { ReleaseSubscriptions(); }

protected:
    // Unless a kind says otherwise: when the screen is free.
    virtual bool IsGoodMoment() const;

    bool CanTriggerTutor = false;

private:
    std::string _moduleId;
};

template <class T> class TutorialTrigger : public ITutorialTrigger {
public:
    using Record = T;
    TutorialTrigger(std::string moduleId, Shared<T> data)
        : ITutorialTrigger(std::move(moduleId)), Data(std::move(data)) {}

protected:
    const Shared<T> Data;
};

namespace TutorialTriggerFactory {
// None without a record, and for one of no known kind.
Shared<ITutorialTrigger> CreateTutorialTrigger(const std::string& id,
                                               const Shared<TutorialTriggerData>& data);
} // namespace TutorialTriggerFactory

} // namespace Source
