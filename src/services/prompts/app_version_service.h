// The version gate of a game without a backend. It also notes which version last ran with the save.
#pragma once

#include "core/services/service.h"
#include "services/model/new_version_args.h"

namespace Data {
class GameStatisticService;
} // namespace Data

namespace Source {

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
    Handle<Data::GameStatisticService> _statistics;
};

} // namespace Source
