// Holds the lock on the map's input: a set of blockers, each of which counts once.
#pragma once

#include "core/services/service.h"

namespace Source {

// TODO(presentation): turn taps on the map into actions
class InputService : public Service {
public:
    bool IsInputLocked() const { return !_inputBlockers.IsEmpty(); }
    void LockInput(const void* blocker) { _inputBlockers.Add(blocker); }
    void UnlockInput(const void* blocker) { _inputBlockers.Remove(blocker); }

private:
    Set<const void*> _inputBlockers;
};

} // namespace Source
