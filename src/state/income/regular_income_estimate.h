// What a regular location earns in a game hour: rooms and parking, scaled by how fully the cleaning
// is staffed, and each service over its working hours, scaled by its own staffing too.
#pragma once

#include "core/prelude.h"

namespace Source {

class Building;
class LocationEconomy;
class ServiceBuilding;
struct GameDayTimeInterval;

class RegularIncomeEstimate {
public:
    struct Term {
        Shared<Building> Earner;
        float Income;
        bool IsService;
    };

    // Of the loaded location. Without a cleaning building it counts as fully cleaned.
    RegularIncomeEstimate();

    List<Term> Terms(bool ignoreBonuses) const;

    // A share of staffing as 0, 25, 50, ...: a quarter counts once a little over half of it is
    // there.
    static int GetPercentForK(float value);
    // The length of a daily window, also of one across midnight.
    static float WorkingHoursOf(const GameDayTimeInterval& window);

private:
    static int StaffingOf(const ServiceBuilding& building);
    float GetVisitorCoefficient() const;
    float GetServiceOfflineCoefficient(int employees) const;

    Shared<LocationEconomy> _economy;
    List<Shared<ServiceBuilding>> _services;
    int _cleaners = 100;
};

} // namespace Source
