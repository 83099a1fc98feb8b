// The icons of buildings and of their upgrades, by icon id. A missing one is logged and empty.
#pragma once

#include "core/services/service.h"
#include "engine/data/media.h"

namespace Source {

class IconService : public Service {
public:
    Sprite GetBuildingIcon(const std::string& iconId);
    Sprite GetBuildingUpgradeIcon(const std::string& iconId);

private:
    Map<std::string, Sprite> _buildingIcons;
    Map<std::string, Sprite> _upgradeIcons;
};

} // namespace Source
