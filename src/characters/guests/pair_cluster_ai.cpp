/*
 * Steers the follower through the leader's signals, mostly by setting or clearing
 * `TargetToGoBeside`. `Init` binds them and starts the following at once; check-in breaks it off,
 * and parking, leaving or going to check out starts it again.
 */
#include "characters/guests/pair_cluster_ai.h"

namespace Source {

namespace {

constexpr float FollowerLagSeconds = 0.3f;

} // namespace

void PairClusterAI::Init() {
    GuestCharacter& leader = *_guest1->Character;
    _guest1->_pair = Pin(this);
    leader.OnNextDestroy.Add(this, &PairClusterAI::OnLeaderDestroyed);
    leader.OnTransportMounted.Add(this, &PairClusterAI::OnLeaderMounted);
    // If the follower goes first, the tie ends and the leader stays.
    Follower().OnNextDestroy.Add(this, &PairClusterAI::Dispose);
    _guest1->OnNextCheckin.Add(this, &PairClusterAI::OnLeaderCheckin);
    _guest1->OnBeginLeaveLocation.Add(this, &PairClusterAI::Follow);
    _guest1->OnGotoCheckout.Add(this, &PairClusterAI::Follow);
    _guest1->OnParkTransport.Add(this, &PairClusterAI::OnLeaderParked);
    _guest2->_canCheckout = false;
    // Idle and without a room, the follower would drive off at a minute before their first step.
    _guest2->StateMachine.Switch(GuestCharacterState::Following);
    Follow();
}

void PairClusterAI::OnLeaderCheckin() const {
    // Cleared first, so that the follower no longer trails the leader when sent to the room.
    Follower().TargetToGoBeside.SetValue(nullptr);
    _guest2->SetHomeRoom(_guest1->HomeRoom());
    _guest2->Wait(FollowerLagSeconds, {_guest2, [ai = _guest2] { ai->GoToHomeRoom(nullptr); }});
}

void PairClusterAI::OnLeaderParked() const {
    Follower().ExitTransport();
    Follow();
}

void PairClusterAI::OnLeaderMounted() const {
    Follower().UseTransportInstantly(Follower().OwnedTransport);
}

void PairClusterAI::OnLeaderDestroyed() {
    // This also raises the follower's own destroy signal, so `Dispose` can run twice and must bear
    // it.
    if (_guest2) Follower().Destroy();
    Dispose();
}

} // namespace Source
