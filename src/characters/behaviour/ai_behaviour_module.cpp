/*
 * Runs a guest's action lists in order until one action answers true. The start list is the same
 * in any state, while the minute chain is chosen by the state the guest has when the minute comes.
 */
#include "characters/behaviour/ai_behaviour_module.h"

#include "characters/guests/guest_character_ai.h"
#include "engine/data/codec.h"

namespace Source::Behaviour {

// An action placed in the wrong list throws at its first try, with its own type name in the
// message, instead of being passed over in silence.
bool BehaviourActionBase::TryExecute(GuestCharacterAI&) const {
    throw StateError(TypeName(typeid(*this)) + " is not implemented as a start action");
}

bool BehaviourActionBase::TryExecuteWithGameTime(GuestCharacterAI&, TimeSpan) const {
    throw StateError(TypeName(typeid(*this)) + " is not implemented as a minute action");
}

void StateActionList::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, State, ChainOfAction); }

void AIBehaviourModule::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, InitActionList, OnGameTimeMinuteActionsModules);
}

void AIBehaviourModule::RunStartList(GuestCharacterAI& guest) const {
    for (const Shared<BehaviourActionBase>& action : InitActionList) {
        if (action->TryExecute(guest)) return;
    }
}

void AIBehaviourModule::RunMinuteChain(GuestCharacterAI& guest, TimeSpan gameTime) const {
    // Looked up once per call. An action that changes the state and still answers false is
    // followed by the rest of the old state's chain.
    const StateActionList* chain = OnGameTimeMinuteActionsModules.Find(
        [&](const StateActionList& candidate) { return candidate.State == guest.State(); });
    // A state without a chain is allowed; the guest then does nothing that minute.
    if (!chain) return;
    for (const Shared<BehaviourActionBase>& action : chain->ChainOfAction) {
        if (action->TryExecuteWithGameTime(guest, gameTime)) return;
    }
}

} // namespace Source::Behaviour
