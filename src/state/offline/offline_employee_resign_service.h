// Lets the staff resign whose salaries the player's money would not have covered while away.
#pragma once

#include "core/services/service.h"
#include "state/model/service_type_resign_info.h"

namespace Source {

class OfflineEmployeeResignService : public Service {
public:
    // The building that closes last is paid first.
    ResignLookup TryResign(float currency);
    // Of the last `TryResign`.
    int TotalResignCount() const { return _totalResignCount; }

private:
    int _totalResignCount = 0;
};

} // namespace Source
