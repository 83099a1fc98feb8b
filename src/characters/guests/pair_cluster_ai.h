// Ties two guests together. The follower keeps to the leader's heels until check-in, lives their
// own day in the shared room, rejoins the leader to leave, and disappears with them.
#pragma once

#include "characters/guests/guest_character_ai.h"

namespace Source {

class PairClusterAI : public Object {
public:
    PairClusterAI(GuestCharacterAI& leader, GuestCharacterAI& follower)
        : _guest1(&leader), _guest2(&follower) {}

    // From here on the leader keeps the tie.
    void Init();
    void Dispose() { Expire(); }

private:
    GuestCharacter& Follower() const { return *_guest2->Character; }
    void Follow() const { Follower().TargetToGoBeside.SetValue(_guest1->Character); }
    void OnLeaderCheckin() const;
    void OnLeaderParked() const;
    void OnLeaderMounted() const;
    void OnLeaderDestroyed();

    Handle<GuestCharacterAI> _guest1;
    Handle<GuestCharacterAI> _guest2;
};

} // namespace Source
