// The actions that begin and end a stay. All but the check-out belong in the start list, which is
// run again after the gate and after parking; each steps aside once it is done.
#pragma once

#include "characters/behaviour/ai_behaviour_module.h"

namespace Source {
class GuestCharacter;
}

namespace Source::Behaviour {

// Never takes the turn.
class AISetNewExitPosition : public BehaviourActionBase {
public:
    bool TryExecute(GuestCharacterAI& guest) const override;
};

class AIUseGate : public BehaviourActionBase {
public:
    void Describe(Fields& fields) override;
    bool TryExecute(GuestCharacterAI& guest) const override;

    bool UseGateWithoutMount = false;

private:
    static void UseGate(GuestCharacterAI& guest);
};

class AIParkTransport : public BehaviourActionBase {
public:
    bool TryExecute(GuestCharacterAI& guest) const override;

private:
    static void ParkTransport(GuestCharacterAI& guest);
};

class AITryCheckIn : public BehaviourActionBase {
public:
    bool TryExecute(GuestCharacterAI& guest) const override;
    static void CheckinBonus(const GuestCharacter& character);

private:
    static void TryCheckIn(GuestCharacterAI& guest);
};

class AITryCheckOut : public BehaviourActionBase {
public:
    void Describe(Fields& fields) override;
    bool TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const override;

    // Without going to the reception.
    bool ForceCheckout = false;

private:
    static void CompleteCheckout(GuestCharacterAI& guest);
};

} // namespace Source::Behaviour
