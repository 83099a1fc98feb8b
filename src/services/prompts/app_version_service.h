// The version gate of a game without a backend. It also records which version last wrote the save.
#pragma once

#include "core/services/service.h"
#include "services/model/new_version_args.h"

namespace Source {

class GameStatisticService;
class ProgressStorageService;

// Shows the new-version window, and ends when it is gone.
Routine ShowNewVersionWindow(NewVersionArgs args);

class AppVersionService : public Service {
public:
    void PreInit(EventVariable<int>&) override;
    void Init() override;

    // The boot waits for this: it does not end while a window of the gate is open.
    Routine CheckVersion();

private:
    Routine CheckAppVersion();
    Routine Gate(std::string configKey, bool isHard);

    Handle<ProgressStorageService> _storage;
    Handle<GameStatisticService> _statistics;
};

} // namespace Source
