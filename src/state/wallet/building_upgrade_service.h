// Decides whether a requested upgrade may go ahead, and orders it. The building takes the price.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventRequestTryingBuildingUpgrade;

class BuildingUpgradeService : public Service {
public:
    void Init() override;

private:
    static constexpr const char* _maxUpgradeSelectedKey = "IsMaxUpgradeSelected";

    void OnUpgradeRequest(const EventRequestTryingBuildingUpgrade& e);
    void RememberMaxUpgradeToggle(bool isSelected);
};

} // namespace Source
