// The player's answer when the progress on the device and the cloud copy differ.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(CloudDecisionResult, Cloud = 0, Local = 1, DisableCloudSave = 2);

} // namespace Source
