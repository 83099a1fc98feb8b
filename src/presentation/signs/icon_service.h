// The icons of buildings and of their upgrades, by icon id. A missing one is logged and empty.
#pragma once

#include "core/services/service.h"
#include "engine/data/media.h"

namespace Source {

class IconService : public Service {
public:
    Sprite GetBuildingIcon(const std::string& iconId);
    Sprite GetBuildingUpgradeIcon(const std::string& iconId);
    // The picture of what the upgrade shows at that level, made from the inns' scenes when the
    // content is packed; level 0, not yet bought, is pictured as level 1.
    Sprite GetBuildingUpgradeIcon(const std::string& iconId, int level);

private:
    Map<std::string, Sprite> _buildingIcons;
    Map<std::string, Sprite> _upgradeIcons;
};

} // namespace Source
