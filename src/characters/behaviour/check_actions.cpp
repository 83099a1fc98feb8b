/*
 * Answers true to end the minute chain for guests who should start nothing new, and ends waits
 * that have run out. The checks change nothing, while the two leaving actions change the guest and
 * answer true only when they did.
 */
#include "characters/behaviour/check_actions.h"

#include "characters/guests/guest_character_ai.h"

namespace Source::Behaviour {

bool AICheckIsLeavingRegularGuest::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    return !guest.HomeRoom() || guest.IsLeaving();
}

bool AIIsDecisionAiStopped::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    return !guest.Character->IsDecisionAiActive;
}

// Without a timeout the chain goes on. The limit itself still counts as waiting: with a timeout of
// 10:30, the guest waits at 10:30 and no longer at 10:31.
bool AIIsWaitInQueue::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan gameTime) const {
    return guest.QueuingTimeoutTime && gameTime <= *guest.QueuingTimeoutTime;
}

bool AILeaveQueue::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    if (!guest.TryLeaveQueue()) return false;
    guest.QueuingTimeoutTime.reset();
    // A guest already on the way out keeps that state; idle would open the idle chain to it again.
    if (!guest.IsLeaving()) guest.StateMachine.Switch(GuestCharacterState::Idle);
    return true;
}

bool AILeaveIfNotCheckedIn::TryExecuteWithGameTime(GuestCharacterAI& guest, TimeSpan) const {
    if (guest.HomeRoom()) return false;
    guest.LeaveLocation();
    return true;
}

} // namespace Source::Behaviour
