// The icons of buildings and of their upgrades, with the upkeep that keeps a table in step with the
// ids of the balance data. The running game only reads the tables.
#pragma once

#include "presentation/model/location_info.h"

namespace Source {

class IdIconTable : public Asset {
public:
    void Describe(Fields& fields) override;

    void SetCachedIds(List<std::string> ids) { _cachedIds = std::move(ids); }
    void TryDeleteRedundantIcons();
    // Appends a pair without an icon for each id that has none.
    void TryAddNewIcons();

    IdIconsList Icons;

private:
    List<std::string> _cachedIds;
};

// The built-in resource "Locations/IconsData/BuildingIcons".
class BuildingIconSettings : public IdIconTable {};
// The built-in resource "Locations/IconsData/BuildingUpgradeIcons".
class BuildingUpgradeIconSettings : public IdIconTable {};

// One location's share of both tables.
class LocationIconSettings : public Asset {
public:
    void Describe(Fields& fields) override;
    // Brings both lists in step with the location's balance data.
    void ValidateIcons();

    std::string LocationID;
    IdIconsList BuildingUpgradeIcons;
    IdIconsList BuildingIcons;

private:
    void CacheIds();

    List<std::string> _buildingsIds;
    List<std::string> _buildingUpgradesIds;
};

struct LocationIconsPair {
    std::string ID;
    Shared<LocationIconSettings> Data;

    void Describe(Fields& fields);
};

} // namespace Source
