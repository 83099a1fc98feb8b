/*
 * Registers the fields of the location settings with Fields and finds a location's custom icons by
 * id. GlobalLocationData holds the list of LocationInfo, whose nested guest, employee and icon
 * records each describe themselves in the same way.
 */
#include "presentation/model/location_info.h"

#include "engine/scene/node.h"

namespace Source {

void IdIconPair::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Id, Icon); }

void GuestCharacterViewList::Describe(Fields& fields) { fields("Views", Views); }

void GuestSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, GuestTransports, DoubleGuestChance, CustomGuestCharacterView);
}

void EmployeeSettings::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, ServiceType, EmployeeTemplate, EmployeeIcon);
}

// A linear search in list order, so with duplicate ids the first pair wins. Without a match
// FirstOrDefault yields a default pair, whose Icon is an empty sprite.
Sprite LocationInfo::GetCustomIcon(std::string_view id) const {
    return CustomLocationIcons.FirstOrDefault([&](const IdIconPair& pair) { return pair.Id == id; })
        .Icon;
}

void LocationInfo::Describe(Fields& fields) {
    // Id is the one field registered as required; the others go through the plain form.
    fields.Required("Id", Id);
    HARTHOLD_FIELDS(fields, StartTutorialModuleId, RequiredStars, Manager, GuestSettings,
                    EmployeeSettings, CustomLocationIcons, InverseSwitchBuilding, LocationType,
                    GuestsSpawnTimeBounds, NightSkipInterval, NightSkipResult, LocationStartTime);
}

void GlobalLocationData::Describe(Fields& fields) { fields("Locations", Locations); }

} // namespace Source
