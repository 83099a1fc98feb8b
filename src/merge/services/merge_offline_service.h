// Stamps the board with the time while the game runs, and hands the time spent away to the energy
// and to every timed piece when the board first shows in a run and whenever the game returns.
#pragma once

#include "core/services/service.h"

namespace Source {

class MergeOfflineService : public Service {
public:
    void Update(float deltaTime, float totalTime) override;
    void OnApplicationFocus(bool isFocused) override;
    void OnApplicationPause(bool isPaused) override;

    void InitMergeFeature();
    void UpdateOffline();
    bool IsMergeInited() const { return _isMergeInited; }

private:
    bool _isMergeInited = false;
};

} // namespace Source
