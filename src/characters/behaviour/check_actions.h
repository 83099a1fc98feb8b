// The minute actions that only stop a chain, or that end a wait. A check comes before the actions
// that it guards.
#pragma once

#include "characters/behaviour/ai_behaviour_module.h"

namespace Source::Behaviour {

// Stops for a guest who has no room or is leaving.
class AICheckIsLeavingRegularGuest : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

// Stops while the guest is led by hand.
class AIIsDecisionAiStopped : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

// Stops while the guest's patience lasts.
class AIIsWaitInQueue : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

class AILeaveQueue : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

class AILeaveIfNotCheckedIn : public BehaviourActionBase {
public:
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;
};

} // namespace Source::Behaviour
