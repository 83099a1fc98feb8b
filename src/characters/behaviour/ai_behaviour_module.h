// What a kind of guest does, as data: actions to try at the start and, for each state, actions to
// try every game minute. The first that takes the turn ends its list.
#pragma once

#include "characters/model/guest_character_state.h"

namespace Source {
class GuestCharacterAI;
}

namespace Source::Behaviour {

// Shared by all guests, so it keeps nothing of any. An action implements one of the two entries;
// the other throws.
class BehaviourActionBase : public Asset {
public:
    // Both answer whether the action took the turn.
    virtual bool TryExecute(GuestCharacterAI& guest) const;
    virtual bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const;

protected:
    BehaviourActionBase() = default;
};

struct StateActionList {
    void Describe(Fields& fields);

    GuestCharacterState State{};
    List<Shared<BehaviourActionBase>> ChainOfAction;
};

class AIBehaviourModule : public Asset {
public:
    void Describe(Fields& fields) override;

    void RunStartList(GuestCharacterAI& guest) const;
    // Only the first chain of the guest's present state.
    void RunMinuteChain(GuestCharacterAI& guest, TimeSpan gameTime) const;

    List<Shared<BehaviourActionBase>> InitActionList;
    List<StateActionList> OnGameTimeMinuteActionsModules;
};

} // namespace Source::Behaviour
