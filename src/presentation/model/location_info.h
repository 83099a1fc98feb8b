// The settings of each location that are not placed in its scene.
#pragma once

#include "engine/data/media.h"
#include "world/model/building_types.h"
#include "world/model/game_day_time.h"
#include "world/model/interactable_types.h"
#include "world/model/location_type.h"

namespace Engine {
class Node;
}

namespace Source {

struct IdIconPair {
    std::string Id;
    Sprite Icon;

    void Describe(Fields& fields);
};

using IdIconsList = List<IdIconPair>;

struct GuestCharacterViewList {
    // Templates with a `GuestCharacterView`.
    List<Handle<Node>> Views;

    void Describe(Fields& fields);
};

using CustomGuestViewDictionary = Map<InteractableObjectActorType, GuestCharacterViewList>;

struct GuestSettings {
    List<std::string> GuestTransports;
    // Weights: the first is that of a single guest, any other that of a pair.
    List<float> DoubleGuestChance{50, 50};
    CustomGuestViewDictionary CustomGuestCharacterView;

    void Describe(Fields& fields);
};

// Overrides the look of one service's staff in a location.
struct EmployeeSettings {
    BuildingServiceType ServiceType{};
    // A template with an `EmployeeCharacterView`.
    Handle<Node> EmployeeTemplate;
    Sprite EmployeeIcon;

    void Describe(Fields& fields);
};

struct LocationInfo {
    // Also the name of the location's content.
    std::string Id;
    std::string StartTutorialModuleId;
    int RequiredStars = 0;
    // A template with a `ManagerCharacterView`; without one the location has no manager.
    Handle<Node> Manager;
    Source::GuestSettings GuestSettings;
    List<Source::EmployeeSettings> EmployeeSettings;
    IdIconsList CustomLocationIcons;
    bool InverseSwitchBuilding = false;
    Source::LocationType LocationType = Source::LocationType::Regular;
    GameDayTimeInterval GuestsSpawnTimeBounds{{8, 30}, {22, 0}};
    GameDayTimeInterval NightSkipInterval{{0, 0}, {7, 0}};
    GameDayTime NightSkipResult{8, 0};
    // Of the first visit.
    GameDayTime LocationStartTime;

    // Empty when the location has no such icon.
    Sprite GetCustomIcon(std::string_view id) const;
    Sprite GetLocationEmblem() const { return GetCustomIcon("LocationEmblem"); }
    Sprite GetLocationEmblemForPiggyBank() const {
        return GetCustomIcon("PiggyBankLocationEmblem");
    }

    void Describe(Fields& fields);
};

class GlobalLocationData : public Asset {
public:
    void Describe(Fields& fields) override;

    // This order is the order of the locations everywhere.
    List<Shared<LocationInfo>> Locations;
};

} // namespace Source
