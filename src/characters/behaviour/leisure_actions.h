// The minute actions that fill a guest's day and night.
#pragma once

#include "characters/behaviour/ai_behaviour_module.h"
#include "world/model/building_types.h"

namespace Source::Behaviour {

// The bed stays taken until `AIWakeUp`.
class AITrySleep : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

class AIWakeUp : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

class AITryService : public BehaviourActionBase {
public:
    void Describe(Fields& fields) override;
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;

    int MaxNServicesPerDay = 5;
    // Entertainments count towards it.
    int TotalServicesPerDay = 3;

private:
    // Answers whether a visit started.
    static bool TryUseService(GuestCharacterAI& guest, BuildingServiceType serviceType,
                              int otherChoices);
};

// Free of charge, and never twice in a row.
class AITryEntertainment : public BehaviourActionBase {
public:
    void Describe(Fields& fields) override;
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;

    float EntertainmentChance = 1;
};

class AITryHomeActions : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

} // namespace Source::Behaviour
