/*
 * Compares lists of icons with lists of ids, drops the pairs whose id is gone and appends pairs
 * for the new ones. IdIconTable gets its ids from outside, while LocationIconSettings reads them
 * from the balance data and keeps them.
 */
#include "core/settings/building_icon_settings.h"

#include "engine/assets/asset_library.h"
#include "state/model/balance/location_economy.h"

namespace Source {

namespace {

// Pairs that stay keep their icons and their order. An empty list of ids removes every pair.
void KeepIconsOf(const List<std::string>& ids, IdIconsList& icons) {
    icons.RemoveAll([&](const IdIconPair& pair) { return !ids.Contains(pair.Id); });
}

// The check looks at the growing list, so an id that comes twice is added once: "a", "", "a" add a
// single pair to an empty list.
void AddPairsFor(const List<std::string>& ids, IdIconsList& icons) {
    for (const std::string& id : ids) {
        const bool isListed = icons.Any([&](const IdIconPair& pair) { return pair.Id == id; });
        if (!isListed && !IsBlank(id)) icons.Add({.Id = id});
    }
}

} // namespace

void IdIconTable::Describe(Fields& fields) { fields("Icons", Icons); }

// SetCachedIds has to come first, since without ids this clears the table.
void IdIconTable::TryDeleteRedundantIcons() { KeepIconsOf(_cachedIds, Icons); }

void IdIconTable::TryAddNewIcons() { AddPairsFor(_cachedIds, Icons); }

void LocationIconSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, LocationID, BuildingUpgradeIcons, BuildingIcons);
}

void LocationIconSettings::ValidateIcons() {
    if (_buildingsIds.IsEmpty() || _buildingUpgradesIds.IsEmpty()) CacheIds();
    // Without balance data to compare with, every icon would look redundant.
    if (_buildingsIds.IsEmpty()) return;
    KeepIconsOf(_buildingsIds, BuildingIcons);
    KeepIconsOf(_buildingUpgradesIds, BuildingUpgradeIcons);
    AddPairsFor(_buildingsIds, BuildingIcons);
    AddPairsFor(_buildingUpgradesIds, BuildingUpgradeIcons);
}

void LocationIconSettings::CacheIds() {
    for (const Shared<LocationEconomy>& economy : Resources().LoadAll<LocationEconomy>("GroupA")) {
        // A LocationId of 3 matches the LocationID "Location3". If none matches, both lists of ids
        // stay as they were.
        if (Format("Location{0}", economy->LocationId) != LocationID) continue;
        _buildingsIds =
            economy->OpenBuildingInfo.Select([](const auto& entry) { return entry.EconomyId; });
        _buildingUpgradesIds = economy->BuildingUpgradeIds();
        return;
    }
}

void LocationIconsPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, ID, Data); }

} // namespace Source
