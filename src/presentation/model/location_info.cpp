#include "presentation/model/location_info.h"

#include "engine/scene/node.h"

namespace Source {

void IdIconPair::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Icon", Icon);
}

void GuestCharacterViewList::Describe(Fields& fields) { fields("Views", Views); }

void GuestSettings::Describe(Fields& fields) {
    fields("GuestTransports", GuestTransports);
    fields("DoubleGuestChance", DoubleGuestChance);
    fields("CustomGuestCharacterView", CustomGuestCharacterView);
}

void EmployeeSettings::Describe(Fields& fields) {
    fields("ServiceType", ServiceType);
    fields("EmployeeTemplate", EmployeeTemplate);
    fields("EmployeeIcon", EmployeeIcon);
}

Sprite LocationInfo::GetCustomIcon(std::string_view id) const {
    return CustomLocationIcons.FirstOrDefault([&](const IdIconPair& pair) { return pair.Id == id; })
        .Icon;
}

void LocationInfo::Describe(Fields& fields) {
    fields.Required("Id", Id);
    fields("StartTutorialModuleId", StartTutorialModuleId);
    fields("RequiredStars", RequiredStars);
    fields("Manager", Manager);
    fields("GuestSettings", GuestSettings);
    fields("EmployeeSettings", EmployeeSettings);
    fields("CustomLocationIcons", CustomLocationIcons);
    fields("InverseSwitchBuilding", InverseSwitchBuilding);
    fields("LocationType", LocationType);
    fields("GuestsSpawnTimeBounds", GuestsSpawnTimeBounds);
    fields("NightSkipInterval", NightSkipInterval);
    fields("NightSkipResult", NightSkipResult);
    fields("LocationStartTime", LocationStartTime);
}

void GlobalLocationData::Describe(Fields& fields) { fields("Locations", Locations); }

} // namespace Source
