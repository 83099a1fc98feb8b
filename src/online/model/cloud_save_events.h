// What tells the cloud copy that there is something to upload.
#pragma once

#include "core/events/event_base.h"

namespace Source {
struct InstallationDataModel;
}

namespace BackendApi::Events {

struct EventForceProgressSave : EventBase {
    // The reasons of the save requests, each ending in ";".
    std::string Source;
};

struct EventInstallationDataSaved : EventBase {
    Shared<InstallationDataModel> Data;
};

} // namespace BackendApi::Events
