/*
 * Finds icons by id in two tables, each loaded at the first request and then kept in a map of the
 * service. The overload with a level uses the table only to check that the upgrade is known, and
 * then builds the name of the picture itself.
 */
#include "presentation/signs/icon_service.h"

#include "core/settings/building_icon_settings.h"
#include "core/text/string_utils.h"
#include "engine/assets/asset_library.h"

namespace Source {

namespace {

Sprite LookUpIcon(Map<std::string, Sprite>& icons, const std::string& table, std::string_view kind,
                  const std::string& id) {
    // An empty map means that the table has not been loaded yet.
    if (icons.IsEmpty()) {
        for (const IdIconPair& pair :
             Resources().Load<IdIconTable>("Locations/IconsData/" + table)->Icons) {
            icons.Add(pair.Id, pair.Icon);
        }
    }
    if (!icons.Contains(id)) {
        Log::Info(StringUtils::AddColorTag(Format("{0} icon with id {1} was not found.", kind, id),
                                           Color{1, 0, 0}));
    }
    return icons.GetOr(id);
}

} // namespace

Sprite IconService::GetBuildingIcon(const std::string& iconId) {
    return LookUpIcon(_buildingIcons, "BuildingIcons", "Building", iconId);
}

Sprite IconService::GetBuildingUpgradeIcon(const std::string& iconId) {
    return LookUpIcon(_upgradeIcons, "BuildingUpgradeIcons", "Building upgrade", iconId);
}

Sprite IconService::GetBuildingUpgradeIcon(const std::string& iconId, int level) {
    if (!GetBuildingUpgradeIcon(iconId)) return {};
    // The id "bar" gives "upgrade_icons/bar_1" for levels 0 and 1, and "upgrade_icons/bar_3" for
    // level 3.
    return {Format("upgrade_icons/{0}_{1}", iconId, std::max(level, 1))};
}

} // namespace Source
