// Checks what the content build cannot see in one file: that each inn's scene, balance, texts and
// icons agree with each other, and that the inn can be played to its end.
#include "core/settings/building_icon_settings.h"
#include "engine/platform/bundle.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/location_info.h"
#include "state/model/balance/global_economy.h"
#include "state/model/balance/location_economy.h"
#include "support/host_test.h"
#include "ui/localization/lang.h"
#include "world/navigation/waypoints_container.h"

#include <filesystem>

namespace Testing {
namespace {

using Stat = BuildingPrimaryStatType;
using ActionType = InteractableObjectActionType;
using ActorType = InteractableObjectActorType;

// A walk ends on the waypoint nearest to its goal; from there the character jumps.
constexpr float LongestJump = 1.2f;

float StatAt(const BuildingUpgradeEconomy& upgrade, int level, Stat stat) {
    return level == 0 ? 0 : upgrade.Levels[level - 1].Stats.GetOr(stat, 0);
}

class InnContent : public HostTest, public testing::WithParamInterface<std::string> {
protected:
    InnContent() {
        _prefabs = Open(Id + ".prefab");
        View = _prefabs->LoadTemplate<LocationView>(Id);
        Economy = Open(Id + ".asset")->Load<LocationEconomy>(Id);
        Info = Resources()
                   .Load<GlobalLocationData>("Locations/GlobalLocationData")
                   ->Locations.FirstOrDefault([&](const auto& info) { return info->Id == Id; });
    }

    // Packaged bundles lie in folders named after their versions.
    static Shared<Bundle> Open(const std::string& name) {
        const std::string& folder = Outside<Application>().PackagedFolder;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
            if (file.path().filename() == name + ".stowpak") return Bundle::Open(file.path());
        }
        throw StateError("No bundle " + name);
    }
    Shared<BaseBuildingEconomy> RecordOf(const std::string& buildingId) const {
        return Economy->GetLocationBuilding(buildingId)->Economy;
    }
    Handle<BuildingView> ViewOf(const std::string& buildingId) const {
        return View->BuildingViews.FirstOrDefault(
            [&](const auto& view) { return view->BuildingId == buildingId; });
    }
    int CountPlaces(const std::string& buildingId, ActorType actor, ActionType action) const {
        int count = 0;
        for (const auto& place : Economy->InteractablePlaces) {
            const auto kind = Economy->GetInteractableEconomy(place->Name);
            count += place->OriginBuildingId == buildingId && kind->ActionType == action &&
                     kind->ActorType.Contains(actor);
        }
        return count;
    }

    const std::string Id = GetParam();
    Handle<LocationView> View;
    Shared<LocationEconomy> Economy;
    Shared<LocationInfo> Info;

private:
    Shared<Bundle> _prefabs;
};

TEST_P(InnContent, EveryBuildingHasARecordAndAPictureForEachLevel) {
    EXPECT_EQ(View->BuildingViews.Count(), Economy->OpenBuildingInfo.Count());
    for (const std::string& id : Economy->BuildingIds()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(RecordOf(id));
        ASSERT_TRUE(ViewOf(id));
        const auto& views = ViewOf(id)->Upgrades();
        EXPECT_EQ(views.Count(), RecordOf(id)->Upgrades.Count());
        for (const auto& upgrade : RecordOf(id)->Upgrades) {
            const auto view = views.FirstOrDefault([&](auto& v) { return v->Id == upgrade->Id; });
            ASSERT_TRUE(view) << upgrade->Id;
            EXPECT_EQ(view->States.Count(), upgrade->Levels.Count()) << upgrade->Id;
        }
    }
    EXPECT_EQ(View->LandmarkBuildingView->BuildingId, Economy->GetLandmark()->Name);
}

TEST_P(InnContent, EveryPlaceHasAKindAViewAndALevelThatBringsIt) {
    for (const auto& place : Economy->InteractablePlaces) {
        SCOPED_TRACE(place->Name);
        EXPECT_TRUE(Economy->GetInteractableEconomy(place->Name));
        const auto view = View->InteractableObjects.FirstOrDefault(
            [&](const auto& point) { return point->Id == place->Name; });
        ASSERT_TRUE(view);
        EXPECT_EQ(view->OriginBuildingView->BuildingId, place->OriginBuildingId);
        if (place->OriginBuildingUpgradeId.empty()) continue;
        EXPECT_TRUE(RecordOf(place->OriginBuildingId)->Upgrades.Any([&](const auto& upgrade) {
            return upgrade->Id == place->OriginBuildingUpgradeId &&
                   upgrade->Levels.Count() >= place->OriginBuildingUpgradeRequiredLevel;
        }));
    }
}

TEST_P(InnContent, EveryGuestHasABedAndEveryEmployeeAPost) {
    for (const std::string& id : Economy->BuildingIds()) {
        SCOPED_TRACE(id);
        if (const auto room = RecordOf(id).As<RoomBuildingEconomy>()) {
            EXPECT_EQ(CountPlaces(id, ActorType::Guest, ActionType::Sleep), room->RoomCapacity);
            EXPECT_GE(CountPlaces(id, ActorType::Employee, ActionType::Cleaning), 1);
        }
        if (const auto service = RecordOf(id).As<ServiceBuildingEconomy>()) {
            // An inn stops without these two. The others start unstaffed, because the income
            // estimate counts the staff of a building that is not bought yet.
            const bool isVital = service->Type == BuildingServiceType::Reception ||
                                 service->Type == BuildingServiceType::Cleaning;
            EXPECT_EQ(service->MinEmployees, isVital ? 1 : 0);
            EXPECT_GE(CountPlaces(id, ActorType::Employee, ActionType::Generic),
                      service->MaxEmployees);
        }
    }
    EXPECT_EQ(CountPlaces("Parking", ActorType::Guest, ActionType::ParkingGate), 1);
}

TEST_P(InnContent, EveryPointCanBeWalkedTo) {
    List<Handle<Node>> goals = View->ManagerCharacterPoints;
    goals.AddRange({View->RichGuyCharacterSpawnPoint, View->RichGuyCharacterTargetPoint});
    for (const bool isMount : {false, true}) {
        const SpawPointData& way = View->GetSpawnPosition(ActorType::Guest, isMount);
        goals.AddRange({way.SpawnPosition, way.ExitPosition});
    }
    for (const auto& building : View->BuildingViews) goals.Add(building->GuestEntrancePoint);
    for (const auto& group : View->SpecialCharacterPoints) goals.AddRange(group->WalkablePoints);
    for (const auto& point : View->InteractableObjects) {
        goals.Add(&point->GetNode());
        if (point->Queue) goals.AddRange(point->Queue->QueuePlaces);
    }

    const auto nearest = [&](const Handle<Node>& node) {
        return View->WaypointsContainer->FindClosestWaypoint(node->Position(), {},
                                                             MapWaypointType::Undefined);
    };
    List<Handle<MapWaypoint>> reached{nearest(View->EmployeeCharacterSpawnPoint)};
    for (int i = 0; i < reached.Count(); ++i) {
        for (const auto& next : reached[i]->Neighbors) {
            if (!reached.Contains(next)) reached.Add(next);
        }
    }

    EXPECT_EQ(reached.Count(), View->WaypointsContainer->Waypoints.Count());
    for (const Handle<Node>& goal : goals) {
        EXPECT_TRUE(reached.Contains(nearest(goal))) << goal->Name();
        EXPECT_LE(Distance(nearest(goal)->Position(), goal->Position()), LongestJump)
            << goal->Name();
    }
}

TEST_P(InnContent, EnergyNeverRunsOutForGood) {
    float spareAtStart = 0;
    float spareAtEnd = 0;
    for (const OpenBuildingEconomy& slot : Economy->OpenBuildingInfo) {
        const auto record = RecordOf(slot.Name);
        const auto spareAt = [&](auto levelOf) {
            auto spare = static_cast<float>(-record->BaseConsumption);
            for (const auto& upgrade : record->Upgrades) {
                spare += StatAt(*upgrade, levelOf(*upgrade), Stat::EnergyGeneration) -
                         StatAt(*upgrade, levelOf(*upgrade), Stat::Consumption);
            }
            return spare;
        };
        if (slot.IsOpenOnStart) spareAtStart += spareAt([](auto& it) { return it.StartLevel; });
        spareAtEnd += spareAt([](auto& it) { return it.Levels.Count(); });
    }
    EXPECT_GT(spareAtStart, 0);
    EXPECT_GE(spareAtEnd, 0);
}

TEST_P(InnContent, HasTheTablesAndConstantsThatTheRulesRead) {
    for (const char* key : {"SoftCurrencyStartValue", "NotEnoughCoinsParamA",
                            "NotEnoughCoinsParamB", "VipPatronParamA", "EagleTokensParamA"}) {
        EXPECT_TRUE(Economy->GetLocationConstantValue(key)) << key;
    }
    for (int cleaners = 0; cleaners <= 100; cleaners += 25) {
        EXPECT_TRUE(
            Economy->PassiveCoefData.Any([&](auto& row) { return row.Cleaners == cleaners; }));
        for (int employees = 0; employees <= 100; employees += 25) {
            EXPECT_TRUE(Economy->ActiveCoefData.Any(
                [&](auto& row) { return row.Cleaners == cleaners && row.Employees == employees; }));
        }
    }
    for (const auto& group : Economy->GuestSpawnData) {
        EXPECT_EQ(group->SpawnRates[0].LocationProgress, 0);
    }
    const auto global = Open("GlobalEconomy.asset")->Load<GlobalEconomy>("GlobalEconomy");
    for (const std::string& car : Info->GuestSettings.GuestTransports) {
        EXPECT_TRUE(global->TransportItems.Any([&](auto& item) { return item->Name == car; }));
    }
    EXPECT_TRUE(View->GetCameraTarget("Enter_Point"));
    Economy->EconomySanityCheck();
}

TEST_P(InnContent, EverythingHasAName) {
    const auto expectText = [](const std::string& key, ESheet sheet) {
        EXPECT_TRUE(Lang::Has(key, sheet)) << key;
    };
    expectText(Id + ".Name", ESheet::Locations);
    expectText(Id + ".Description", ESheet::Locations);
    for (const OpenBuildingEconomy& slot : Economy->OpenBuildingInfo) {
        expectText(Id + "." + slot.Name, ESheet::Buildings);
        expectText(slot.EconomyId, ESheet::Buildings);
        expectText(slot.EconomyId + ".Description", ESheet::Buildings);
    }
    for (const std::string& upgrade : Economy->BuildingUpgradeIds()) {
        expectText(upgrade, ESheet::BuildingUpgrades);
    }
}

TEST_P(InnContent, EverythingHasAnIconAndEveryUpgradeASound) {
    const auto expectIcon = [](const std::string& table, const std::string& id) {
        const auto icons = Resources().Load<IdIconTable>("Locations/IconsData/" + table);
        EXPECT_TRUE(icons->Icons.Any([&](const IdIconPair& pair) { return pair.Id == id; })) << id;
    };
    for (const OpenBuildingEconomy& slot : Economy->OpenBuildingInfo) {
        expectIcon("BuildingIcons", slot.IconId);
        for (const auto& upgrade : RecordOf(slot.Name)->Upgrades) {
            expectIcon("BuildingUpgradeIcons", upgrade->IconId);
        }
    }
    for (const char* id : {"LocationEmblem", "LocationIcon", "LandmarkSketch", "LandmarkFinal",
                           "LandmarkReward", "PiggyBankLocationEmblem"}) {
        EXPECT_TRUE(Info->GetCustomIcon(id)) << id;
    }
    View->ValidateUpgradesPurchaseSound();
}

// The request for a rating knows the second inn's double rooms by their ids.
TEST_P(InnContent, DoubleRoomsAreNamedForTheRatingPrompt) {
    const int named = Economy->BuildingIds().CountIf(
        [](const std::string& id) { return Contains(id, "Room_2"); });
    EXPECT_TRUE(Id != "Location1" || named >= 2);
}

INSTANTIATE_TEST_SUITE_P(Inns, InnContent, testing::Values("Location0", "Location1"));

} // namespace
} // namespace Testing
