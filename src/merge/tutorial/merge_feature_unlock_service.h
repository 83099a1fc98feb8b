// Whether the merge feature is unlocked: keeps the board's saved flag and the merge button in
// step, and announces an unlock the player has not yet followed, so that the board's tutorial can
// start.
#pragma once

#include "core/services/service.h"

namespace Source {

class MergeFeatureUnlockService : public Service {
public:
    void Init() override;

    void SetFeatureUnlocked(bool isUnlocked);
    // Brings the board, the button and the announcement in line with the flag again.
    void ResetMerge();
    bool IsFeatureUnlocked() const { return _isUnlocked; }

private:
    bool _isUnlocked = false;
};

} // namespace Source
