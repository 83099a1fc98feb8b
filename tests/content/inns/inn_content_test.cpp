// Checks what the content build cannot see in one file: that each inn's scene, balance, texts and
// icons agree with each other, and that the inn can be played to its end.
#include "core/settings/building_icon_settings.h"
#include "core/settings/icon_settings.h"
#include "engine/platform/bundle.h"
#include "engine/stage/renderer.h"
#include "features/extra_coins/extra_coins_container.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/buildings/building_view.h"
#include "presentation/buildings/landmark_building_view.h"
#include "presentation/interactables/interactable_object_params.h"
#include "presentation/interactables/interactable_object_view.h"
#include "presentation/locations/location_view.h"
#include "presentation/model/location_info.h"
#include "presentation/vehicles/transport_view.h"
#include "quests/model/quest_data.h"
#include "state/model/balance/event_economies.h"
#include "state/model/balance/feature_economies.h"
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

// The location constants that the rules read. A rule takes a missing one, or one that is no number,
// as 0 or as a default of its own, and says nothing.
struct ConstantRead {
    const char* Key;
    bool IsWhole;
};
constexpr ConstantRead LocationConstants[] = {
    {"SoftCurrencyStartValue", true}, {"MaxEpicSpendersCount", true},
    {"ParkingPercent", false},        {"NotEnoughCoinsParamA", false},
    {"NotEnoughCoinsParamB", false},  {"VipPatronParamA", false},
    {"VipPatronParamB", false},       {"VipPatronParamC", false},
    {"VipPatronHartholdBase", false}, {"VipPatronParamX2Ads", false},
    {"EagleTokensParamA", false},     {"EagleTokensParamB", false}};

// The visitors who buy what an event's inn sells; everywhere else, guests who stay.
ActorType VisitorOf(LocationType kind) {
    switch (kind) {
    case LocationType::BreweryEvent:
    case LocationType::ChocolateEvent: return ActorType::BreweryGuest;
    case LocationType::FishingEvent: return ActorType::FishingGuest;
    default: return ActorType::Guest;
    }
}

float StatAt(const BuildingUpgradeEconomy& upgrade, int level, Stat stat) {
    return level == 0 ? 0 : upgrade.Levels[level - 1].Stats.GetOr(stat, 0);
}

// The pieces of a name by which a task may name it, whatever endings the sentence gives it: each
// word of three letters or more cut to the letters that its endings leave alone ("Descente de lit"
// gives "desc" and "lit", "Sofa" "sof"), and a word of a script that writes no endings by its last
// two characters, which carry its head ("ロビーのソファ" gives "ファ").
List<std::u32string> StemsOf(const std::string& name) {
    List<std::u32string> stems;
    std::u32string word;
    const auto keep = [&] {
        if (!word.empty() && word.front() >= U'\u3000') {
            stems.Add(word.substr(word.size() < 2 ? 0 : word.size() - 2));
        } else if (word.size() >= 3) {
            stems.Add(word.substr(0, word.size() <= 4 ? 3 : 4));
        }
        word.clear();
    };
    for (const char32_t character : ToUtf32(ToLower(name))) {
        if (IsLetter(character)) {
            word += character;
        } else {
            keep();
        }
    }
    keep();
    return stems;
}

class InnContent : public HostTest, public testing::WithParamInterface<std::string> {
protected:
    InnContent() {
        _prefabs = Open(Id + ".prefab");
        View = _prefabs->LoadTemplate<LocationView>(Id);
        Economy = Open(Id + ".asset")->Load<LocationEconomy>(Id);
        Global = Open("GlobalEconomy.asset")->Load<GlobalEconomy>("GlobalEconomy");
        Info = Resources()
                   .Load<GlobalLocationData>("Locations/GlobalLocationData")
                   ->Locations.FirstOrDefault([&](const auto& info) { return info->Id == Id; });
    }

public:
    // Packaged bundles lie in folders named after their versions.
    static Shared<Bundle> Open(const std::string& name) {
        const std::string& folder = Outside<Application>().PackagedFolder;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
            if (file.path().filename() == name + ".stowpak") return Bundle::Open(file.path());
        }
        throw StateError("No bundle " + name);
    }

protected:
    Shared<BaseBuildingEconomy> RecordOf(const std::string& buildingId) const {
        return Economy->GetLocationBuilding(buildingId)->Economy;
    }
    Handle<BuildingView> ViewOf(const std::string& buildingId) const {
        return View->BuildingViews.FirstOrDefault(
            [&](const auto& view) { return view->BuildingId == buildingId; });
    }
    // An event's inn lasts a week: it has no landmark and no quests, and is reached from the event.
    bool IsEventInn() const { return Info->LocationType != LocationType::Regular; }
    bool IsSalesInn() const {
        return Info->LocationType == LocationType::BreweryEvent ||
               Info->LocationType == LocationType::ChocolateEvent;
    }
    // The names, in the language in use, of the upgrades or the building that the task asks for;
    // none for a task on one of several rooms, which is named by its kind, or on staff.
    List<std::string> NamesAskedForBy(const QuestTaskData& task) const {
        List<std::string> names;
        switch (task.TaskType) {
        case QuestTaskType::PurchaseBuildingUpgrade:
        case QuestTaskType::PurchaseBuildingUpgradeMultiple:
            for (const std::string& upgrade : task.PossibleUpgradeIds)
                names.Add(Lang::Get(upgrade, ESheet::BuildingUpgrades));
            break;
        case QuestTaskType::PurchaseBuilding:
        case QuestTaskType::CompleteAllSoftCurrencyUpgradesInBuilding:
            for (const std::string& economyId : task.BuildingEconomyIdOptions) {
                const List<OpenBuildingEconomy> slots = Economy->OpenBuildingInfo.Where(
                    [&](const OpenBuildingEconomy& slot) { return slot.EconomyId == economyId; });
                if (slots.Count() == 1)
                    names.Add(Lang::Get(Id + "." + slots.First().Name, ESheet::Buildings));
            }
            break;
        default: break;
        }
        return names;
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
    Shared<GlobalEconomy> Global;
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
        EXPECT_GE(RecordOf(id)->Upgrades.Count(), 3);
        const auto& views = ViewOf(id)->Upgrades();
        EXPECT_EQ(views.Count(), RecordOf(id)->Upgrades.Count());
        for (const auto& upgrade : RecordOf(id)->Upgrades) {
            const auto view = views.FirstOrDefault([&](auto& v) { return v->Id == upgrade->Id; });
            ASSERT_TRUE(view) << upgrade->Id;
            EXPECT_EQ(view->States.Count(), upgrade->Levels.Count()) << upgrade->Id;
        }
    }
    if (IsEventInn()) {
        EXPECT_FALSE(View->LandmarkBuildingView);
        EXPECT_FALSE(Economy->GetLandmark());
        return;
    }
    EXPECT_EQ(View->LandmarkBuildingView->BuildingId, Economy->GetLandmark()->Name);
}

TEST_P(InnContent, EveryPlaceHasAKindAViewAndALevelThatBringsIt) {
    // A view without a row is never used, unless a waiter stands there to serve another point.
    List<Handle<InteractableObjectView>> serveSpots;
    for (const auto& point : View->InteractableObjects) {
        const auto serving = point->GetParam<InteractableObjectParam_ServeSettings>();
        if (serving && serving->ServeInteractableTarget != point) {
            serveSpots.Add(serving->ServeInteractableTarget);
        }
    }
    for (const auto& point : View->InteractableObjects) {
        if (serveSpots.Contains(point)) continue;
        EXPECT_EQ(Economy->InteractablePlaces.CountIf(
                      [&](const auto& place) { return place->Name == point->Id; }),
                  1)
            << point->Id;
    }
    for (const auto& place : Economy->InteractablePlaces) {
        SCOPED_TRACE(place->Name);
        const auto kind = Economy->GetInteractableEconomy(place->Name);
        ASSERT_TRUE(kind);
        const auto view = View->InteractableObjects.FirstOrDefault(
            [&](const auto& point) { return point->Id == place->Name; });
        ASSERT_TRUE(view);
        EXPECT_EQ(view->OriginBuildingView->BuildingId, place->OriginBuildingId);
        // A guest who is served, or passes the gate, takes as long as the building says, which its
        // upgrades shorten. A time of the point's own would leave them nothing to shorten.
        const bool isServed = kind->ActorType.Contains(ActorType::Guest) &&
                              (kind->ActionType == ActionType::ParkingGate ||
                               (kind->ActionType == ActionType::Generic &&
                                RecordOf(place->OriginBuildingId).As<ServiceBuildingEconomy>()));
        if (isServed) EXPECT_LT(kind->CustomInteractionDuration, 0);
        if (kind->ActionType == ActionType::ParkingGate) {
            EXPECT_TRUE(view->Queue && !view->Queue->QueuePlaces.IsEmpty());
        }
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
            // An inn stops without these two. In a regular inn the others start unstaffed,
            // because its income estimate counts the staff of a building that is not bought yet.
            // The estimates of an event's inn count only what is open, and there whoever serves
            // the visitors is at work from the start; its workshop works without staff.
            const bool isVital = service->Type == BuildingServiceType::Reception ||
                                 service->Type == BuildingServiceType::Cleaning;
            const bool isStaffed =
                isVital || (IsEventInn() && service->Type != BuildingServiceType::Production);
            EXPECT_EQ(service->MinEmployees, isStaffed ? 1 : 0);
            EXPECT_GE(CountPlaces(id, ActorType::Employee, ActionType::Generic),
                      service->MaxEmployees);
        }
    }
    // The brewery and the chocolate kitchen make their product from the start, and sell it at
    // their bar; the fishing inn bakes bread, and trades it at its pier for fish; the other inns
    // receive and clean from the start.
    const bool isFishing = Info->LocationType == LocationType::FishingEvent;
    const List<BuildingServiceType> vitals =
        IsSalesInn() ? List{BuildingServiceType::Production, BuildingServiceType::Bar}
        : isFishing  ? List{BuildingServiceType::Production, BuildingServiceType::Fishing}
                     : List{BuildingServiceType::Reception, BuildingServiceType::Cleaning};
    for (const BuildingServiceType vital : vitals) {
        EXPECT_TRUE(Economy->OpenBuildingInfo.Any([&](const OpenBuildingEconomy& slot) {
            const auto service = RecordOf(slot.Name).As<ServiceBuildingEconomy>();
            return slot.IsOpenOnStart && service && service->Type == vital;
        })) << NameOf(vital);
    }

    EXPECT_EQ(CountPlaces("Parking", ActorType::Guest, ActionType::ParkingGate), 1);
    // Without it the gate has no time of its own, and the estimates count no cars.
    for (const auto& parking : Economy->Parking) {
        float duration = 0;
        for (const auto& upgrade : parking->Upgrades) {
            duration += StatAt(*upgrade, upgrade->StartLevel, Stat::ParkingDuration);
        }
        EXPECT_GT(duration, 0) << parking->Id;
    }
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
    // Each paid offer that this kind of inn may have sends a character of its own.
    for (const ManagerTypeLocationsTypeDictionary& offer : Global->ManagerLocationsMapping) {
        if (!offer.LocationTypes.Contains(Info->LocationType)) continue;
        const auto points =
            View->GetCharacterSpecialPoints(Format("PaidOffer_{0}", offer.ManagerOfferType));
        ASSERT_TRUE(points && !points->SpawnPoints.IsEmpty()) << NameOf(offer.ManagerOfferType);
        goals.AddRange(points->SpawnPoints);
    }
    for (const auto& point : View->InteractableObjects) {
        goals.Add(&point->GetNode());
        if (point->Queue) goals.AddRange(point->Queue->QueuePlaces);
    }

    // People and cars share one graph, and pets have one of their own.
    const WaypointsContainer& ways = *View->WaypointsContainer;
    const auto expectReached = [&](const List<Handle<MapWaypoint>>& graph, MapWaypointType type,
                                   const Handle<Node>& start, const List<Handle<Node>>& goals) {
        SCOPED_TRACE(NameOf(type));
        const auto nearest = [&](const Handle<Node>& node) {
            return ways.FindClosestWaypoint(node->Position(), {}, type);
        };
        ASSERT_FALSE(graph.IsEmpty());
        List<Handle<MapWaypoint>> reached{nearest(start)};
        for (int i = 0; i < reached.Count(); ++i) {
            for (const auto& next : reached[i]->Neighbors) {
                if (!reached.Contains(next)) reached.Add(next);
            }
        }
        EXPECT_EQ(reached.Count(), graph.Count());
        for (const Handle<Node>& goal : goals) {
            EXPECT_TRUE(reached.Contains(nearest(goal))) << goal->Name();
            EXPECT_LE(Distance(nearest(goal)->Position(), goal->Position()), LongestJump)
                << goal->Name();
        }
    };
    expectReached(ways.Waypoints, MapWaypointType::Undefined, View->EmployeeCharacterSpawnPoint,
                  goals);
    const SpawPointData& pets = View->GetSpawnPosition(ActorType::Pet, false);
    expectReached(ways.PetsWaypoints, MapWaypointType::Pets, pets.SpawnPosition,
                  {pets.SpawnPosition, pets.ExitPosition});
    EXPECT_TRUE(ways.PetsWaypoints.Any([](const Handle<MapWaypoint>& way) {
        return !!way->GetParam<MapWaypointParam_PetsIdlePoint>();
    }));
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
    for (const auto& [key, isWhole] : LocationConstants) {
        const std::string text = Economy->GetLocationConstantValue(key).value_or("");
        const std::optional<int> whole = ParseInt(text);
        const double value = isWhole ? whole.value_or(0) : ParseDouble(text).value_or(0);
        EXPECT_GT(value, 0) << key << " is \"" << text << '"';
    }
    // The share that each car pays is written into the parking records when the data is made.
    List<float> written;
    for (const auto& parking : Economy->Parking) written.Add(parking->ActiveIncomePercent);
    Economy->PostParsingValidation();
    for (int i = 0; i < written.Count(); ++i) {
        EXPECT_EQ(written[i], Economy->Parking[i]->ActiveIncomePercent) << Economy->Parking[i]->Id;
    }

    for (int cleaners = 0; cleaners <= 100 && !IsEventInn(); cleaners += 25) {
        EXPECT_TRUE(Economy->PassiveCoefData.Any(
            [&](auto& row) { return row.Cleaners == cleaners && row.MarketingType == 0; }));
        for (int employees = 0; employees <= 100; employees += 25) {
            EXPECT_TRUE(Economy->ActiveCoefData.Any([&](auto& row) {
                return row.Cleaners == cleaners && row.Employees == employees &&
                       row.MarketingType == 0;
            }));
        }
    }
    // Guests come on foot and by car from the start, and never all at once.
    for (const bool isMount : {false, true}) {
        const auto group = Economy->GuestSpawnData.FirstOrDefault([&](const auto& group) {
            return group->ActorType == VisitorOf(Info->LocationType) && group->IsMount == isMount;
        });
        ASSERT_TRUE(group && !group->SpawnRates.IsEmpty()) << isMount;
        EXPECT_EQ(group->SpawnRates[0].LocationProgress, 0);
        float progress = 0;
        for (const SpawnRate& rate : group->SpawnRates) {
            EXPECT_GE(rate.LocationProgress, progress);
            EXPECT_GT(rate.SpawnTime, 0);
            progress = rate.LocationProgress;
        }
    }
    // A first visit begins in the day, with the reception open and guests on their way. The
    // estimates take hours across midnight as a negative length, and so as a loss.
    EXPECT_TRUE(Info->GuestsSpawnTimeBounds.IsInInterval(Info->LocationStartTime));
    for (const auto& service : Economy->Services) {
        EXPECT_GT(service->WorkingHours.HoursInterval(), 0) << service->Id;
        if (service->Type != BuildingServiceType::Reception) continue;
        EXPECT_TRUE(service->WorkingHours.IsInInterval(Info->LocationStartTime));
    }

    // A car is found by the name of its view.
    List<std::string> carViews;
    for (const std::string& path : Resources().PathsIn("TransportViews")) {
        carViews.Add(Resources().LoadTemplate<TransportView>(path)->GetNode().Name());
    }
    for (const std::string& car : Info->GuestSettings.GuestTransports) {
        EXPECT_TRUE(Global->TransportItems.Any([&](auto& item) { return item->Name == car; }));
        EXPECT_TRUE(carViews.Contains(car)) << car;
    }
    // The stars of an inn that has no thresholds of its own come from the settings.
    EXPECT_TRUE(IsEventInn() || Global->LocationStarsDistribution.Any(
                                    [&](auto& row) { return row.LocationId == Id; }));
    EXPECT_TRUE(IsEventInn() || Global->GetInvitationToLocation(Id));
    // Lookups that fall back on the last row.
    const auto piggyBank =
        Open("PiggyBankEconomyData.asset")->Load<PiggyBankEconomyData>("PiggyBankEconomyData");
    EXPECT_TRUE(!Global->StarRelatedData.IsEmpty() && Global->StarRelatedData.All([](auto& rank) {
        return !rank.StarRelatedData.IsEmpty();
    }));
    EXPECT_TRUE(!piggyBank->PiggyBankStarRelatedData.IsEmpty() &&
                piggyBank->PiggyBankStarRelatedData.All(
                    [](auto& rank) { return !rank.PiggyBankStarRelatedData.IsEmpty(); }));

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
    if (IsEventInn()) return;
    const auto invitation = Global->GetInvitationToLocation(Id);
    ASSERT_TRUE(invitation);
    for (const std::string& key :
         {invitation->PopupTitle, invitation->MentorSpeech, invitation->TravelDescription}) {
        expectText(key, ESheet::Questbook);
    }
    expectText(NameOf(invitation->MentorType), ESheet::Characters);
}

// A building's menu lists its upgrades under the building's name, and a card names the upgrade
// that it raises: an upgrade called as its building (the front desk "フロント" of the reception
// "フロント", the mill "Moulin" of the windmill "Moulin") reads as the building itself.
TEST_P(InnContent, NoUpgradeIsCalledAsItsBuilding) {
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const OpenBuildingEconomy& slot : Economy->OpenBuildingInfo) {
            const std::string building = Lang::Get(Id + "." + slot.Name, ESheet::Buildings);
            for (const auto& upgrade : RecordOf(slot.Name)->Upgrades)
                EXPECT_NE(Lang::Get(upgrade->Id, ESheet::BuildingUpgrades), building)
                    << NameOf(language) << ": " << upgrade->Id << " of " << Id << "." << slot.Name;
        }
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// A task that asks for a building or an upgrade names it as the build list and the building's
// menu do, so that the player finds it there: "Construire la buvette" sent the player looking
// for a bar that the list calls "Bar de plage", and "3 tapis" to the suite's carpet "Tapis" for
// the single room's "Descente de lit".
TEST_P(InnContent, EveryTaskNamesWhatItAsksForAsItsMenuDoes) {
    // Tasks whose words stand for their target on purpose, and why.
    const Map<std::string, std::string> worded = {
        {"L5_b1_q2", "the paintings that a castle hangs in its rooms are portraits"}};
    for (const LanguageCode language : Lang::LanguageFilter()) {
        Lang::SwitchLanguage(language, true);
        for (const auto& task : Economy->Quests) {
            if (worded.Contains(task->QuestID)) continue;
            const std::string title = Lang::Get(task->Title, ESheet::Questsv2);
            const std::u32string text = ToUtf32(ToLower(title));
            for (const std::string& name : NamesAskedForBy(*task))
                EXPECT_TRUE(StemsOf(name).Any([&](const std::u32string& stem) {
                    return text.find(stem) != std::u32string::npos;
                })) << NameOf(language)
                    << ": " << task->QuestID << " reads \"" << title << "\" for \"" << name << "\"";
        }
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
}

// A staff task is done when the building has that many at work, the one it came with among them:
// "Assumi 2 receptionist" ("hire 2") was done after the tutorial's one hire, and asked a new
// player to pay for a second. A title that asks for more than one counts the staff at work, in no
// language a number to hire; "hire a gatekeeper" for the first of them says what it is.
TEST_P(InnContent, AStaffTaskCountsWhoWorksThereNotWhoIsHired) {
    using enum LanguageCode;
    const std::pair<LanguageCode, List<std::u32string>> hiring[] = {
        {EN, {U"hire"}},       {DE, {U"einstell", U"heuer"}},
        {ES, {U"contrat"}},    {FR, {U"embauch", U"recrut"}},
        {IT, {U"assum"}},      {JA, {U"雇"}},
        {KO, {U"고용"}},       {PL, {U"zatrudni"}},
        {PT_BR, {U"contrat"}}, {RU, {U"найм", U"наним", U"нанят"}}};
    for (const auto& [language, verbs] : hiring) {
        Lang::SwitchLanguage(language, true);
        for (const auto& task : Economy->Quests) {
            if (task->TaskType != QuestTaskType::HireEmployees || task->RequiredCount < 2) continue;
            const std::string title = Lang::Get(task->Title, ESheet::Questsv2);
            const std::u32string text = ToUtf32(ToLower(title));
            for (const std::u32string& verb : verbs)
                EXPECT_EQ(text.find(verb), std::u32string::npos)
                    << NameOf(language) << ": " << task->QuestID << " reads \"" << title << "\"";
        }
    }
    Lang::SwitchLanguage(LanguageCode::EN, true);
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
        const bool isLandmarks = std::string_view(id).starts_with("Landmark");
        if (!IsEventInn() || !isLandmarks) EXPECT_TRUE(Info->GetCustomIcon(id)) << id;
    }
    View->ValidateUpgradesPurchaseSound();
    if (IsEventInn()) return;
    const auto invitation = Global->GetInvitationToLocation(Id);
    ASSERT_TRUE(invitation);
    const auto settings = Resources().Load<IconSettings>("Settings/Icons");
    EXPECT_TRUE(IconOf(settings->QuestBookLocationIcons, invitation->LocationIcon));
    EXPECT_TRUE(IconOf(settings->QuestBookGuestIcons, NameOf(invitation->MentorType)));
}

// The sprites that a level of an upgrade shows, as its view shows them: below a shown state, what
// the template hides stays hidden.
List<std::string> SpritesShownAt(const BuildingUpgradeView& view, int level) {
    List<std::string> sprites;
    const auto gather = [&](const auto& self, const Node& node) -> void {
        const auto sprite = node.GetComponent<SpriteRenderer>();
        if (sprite && sprite->Picture) sprites.Add(sprite->Picture.Name);
        for (const Handle<Node>& child : node.Children()) {
            if (child->IsActiveSelf()) self(self, *child);
        }
    };
    for (int i = 0; i < view.States.Count(); ++i) {
        if (view.StatesAdditive ? i < level : i == level - 1) gather(gather, *view.States[i]);
    }
    for (int i = 0; i < std::min(level, view.AdditionalStates.Count()); ++i) {
        gather(gather, *view.AdditionalStates[i]);
    }
    return sprites;
}

// The layers of a packed upgrade icon, each named after the sprite it copies.
List<std::string> LayersOf(const std::string& icon) {
    List<std::string> layers;
    constexpr std::string_view mark = "data-sprite=\"";
    for (std::size_t at = icon.find(mark); at != std::string::npos; at = icon.find(mark, at)) {
        at += mark.size();
        layers.Add(icon.substr(at, icon.find('"', at) - at));
    }
    return layers;
}

// An icon is made of what its level shows in the inn and of nothing else, so it shows a level as
// the inn draws it.
TEST_P(InnContent, EachUpgradeLevelHasAnIconMadeOfWhatItShows) {
    for (const Handle<BuildingView>& building : View->BuildingViews) {
        for (const Handle<BuildingUpgradeView>& view : building->Upgrades()) {
            const auto record =
                RecordOf(building->BuildingId)->Upgrades.FirstOrDefault([&](const auto& upgrade) {
                    return upgrade->Id == view->Id;
                });
            ASSERT_TRUE(record) << building->BuildingId << " " << view->Id;
            for (int level = 1; level <= view->States.Count(); ++level) {
                SCOPED_TRACE(Format("{0} {1} {2}", building->BuildingId, view->Id, level));
                const auto icon = Resources().ReadFile(
                    Format("Art/upgrade_icons/{0}_{1}.svg", record->IconId, level));
                ASSERT_TRUE(icon);
                List<std::string> shown = SpritesShownAt(*view, level);
                List<std::string> layers = LayersOf(*icon);
                EXPECT_FALSE(shown.IsEmpty());
                shown.Sort(std::less());
                layers.Sort(std::less());
                EXPECT_EQ(layers, shown);
                for (const std::string& sprite : shown) {
                    const std::string picture =
                        Resources().ReadFile("Art/" + sprite + ".svg").value();
                    const std::size_t start = picture.find('>', picture.find("<svg")) + 1;
                    EXPECT_TRUE(
                        Contains(*icon, picture.substr(start, picture.rfind("</svg>") - start)))
                        << sprite;
                }
            }
        }
    }
}

// The estimates of an event's inn price a unit by its bar and its loading bay, and the event
// starts with some of the product and some coins.
TEST_P(InnContent, AnEventInnHasWhatItsEstimatesAndItsStartRead) {
    const auto event = Economy.As<BreweryLocationEventEconomy>();
    if (!IsSalesInn()) return;
    ASSERT_TRUE(event);
    const bool isBeer = Info->LocationType == LocationType::BreweryEvent;
    const ResourceType product = isBeer ? ResourceType::Beer : ResourceType::Chocolate;
    const std::string prefix = isBeer ? "LE1_" : "LE3_";
    for (const std::string& key :
         {prefix + NameOf(product) + "StartValue", prefix + "SoftCurrencyStartValue"}) {
        EXPECT_GT(ParseDouble(Economy->GetLocationConstantValue(key).value_or("")).value_or(0), 0)
            << key;
    }
    for (const BuildingServiceType type : {BuildingServiceType::Bar, BuildingServiceType::Export}) {
        const auto service = Economy->Services.FirstOrDefault(
            [&](const auto& service) { return service->Type == type; });
        ASSERT_TRUE(service) << NameOf(type);
        EXPECT_EQ(service->ResourceConsumptionType, product);
        EXPECT_GT(service->ResourceConsumption, 0);
    }
    ASSERT_EQ(event->Productions.Count(), 1);
    EXPECT_EQ(event->Productions[0]->ResourceGenerationType, product);
    ASSERT_EQ(event->Storages.Count(), 1);
    EXPECT_EQ(event->Storages[0]->ResourceType, product);
    EXPECT_TRUE(!Economy->Parking.IsEmpty());
    // The share of the bar in a unit's price starts at once and never leaves 0 to 1.
    ASSERT_FALSE(event->BeerCoefData.IsEmpty());
    EXPECT_EQ(event->BeerCoefData[0].LocationProgress, 0);
    for (const BeerCoefData& row : event->BeerCoefData) {
        EXPECT_TRUE(row.BeerCoef >= 0 && row.BeerCoef <= 1) << row.LocationProgress;
    }
    // Milestones count sales, one after another.
    const auto milestones = event->GetMilestoneRewards(0);
    ASSERT_FALSE(milestones.IsEmpty());
    int requirement = 0;
    for (const auto& milestone : milestones) {
        EXPECT_GT(milestone->Requirement, requirement) << milestone->Milestone;
        requirement = milestone->Requirement;
    }
}

TEST_P(InnContent, AnEventInnsMilestonesHandOutTheWeeksSupervisor) {
    if (!IsEventInn()) return;
    const auto* table = dynamic_cast<const IMilestoneRewardEconomy*>(Economy.Get());
    ASSERT_TRUE(table);
    const auto milestones = table->GetMilestoneRewards(0);
    ASSERT_FALSE(milestones.IsEmpty());
    EXPECT_TRUE(milestones.Any(
        [](const auto& milestone) { return !milestone->Reward->SupervisorRewards.IsEmpty(); }));
    // Each week of the year names a supervisor card.
    const auto supervisors =
        Global->EventSupervisorData.Where([&](const EventSupervisorData& record) {
            return record.EventLocationType == Info->LocationType;
        });
    ASSERT_FALSE(supervisors.IsEmpty());
    EXPECT_TRUE(supervisors.Any([](const auto& record) { return record.WeekIndex == 1; }));
    for (const EventSupervisorData& record : supervisors) {
        const auto card = ParseEnum<CardType>(record.CardName);
        ASSERT_TRUE(card) << record.CardName;
        EXPECT_TRUE(Global->CardsEconomyList.Any([&](const auto& data) {
            return data->CardType == *card;
        })) << record.CardName;
    }
}

// The coins that an event's inn starts with buy a first upgrade.
TEST_P(InnContent, AnEventInnOffersAnUpgradeAtOnce) {
    if (!IsEventInn()) return;
    const double coins =
        ParseDouble(Economy->GetLocationConstantValue("SoftCurrencyStartValue").value_or(""))
            .value_or(0);
    int cheapest = std::numeric_limits<int>::max();
    for (const auto& open : Economy->OpenBuildingInfo) {
        if (!open.IsOpenOnStart) continue;
        for (const auto& upgrade : RecordOf(open.Name)->Upgrades) {
            if (upgrade->StartLevel >= upgrade->Levels.Count()) continue;
            const auto& next = upgrade->Levels[upgrade->StartLevel];
            if (!next.HardCurrency) cheapest = std::min(cheapest, next.PurchasePrice);
        }
    }
    EXPECT_LE(static_cast<double>(cheapest), coins);
}

// The tutorial plays in the inn that starts it, and points at its buildings, views and places.
TEST_P(InnContent, TheTutorialFindsWhatItNames) {
    if (Info->StartTutorialModuleId.empty()) return;
    const List<std::string> buildings = Economy->BuildingIds();
    const List<std::string> upgrades = Economy->BuildingUpgradeIds();
    const std::function<void(const Json&)> check = [&](const Json& json) {
        if (json.IsArray()) {
            for (const Json& item : json.Items()) check(item);
        }
        if (!json.IsObject()) return;
        for (const auto& [key, value] : json.GetMembers()) {
            check(value);
            if (!value.IsString() || value.AsString().empty()) continue;
            const std::string& id = value.AsString();
            if (key == "BuildingId") EXPECT_TRUE(buildings.Contains(id)) << id;
            if (key == "UpgradeId") EXPECT_TRUE(upgrades.Contains(id)) << id;
            if (key == "TargetId") EXPECT_TRUE(View->GetCameraTarget(id)) << id;
            if (key == "PositionId" || key == "GoToPositionId" || key == "ObjectId" ||
                key == "CustomSignPosId") {
                EXPECT_TRUE(View->GetSpecialPositionTransform(id)) << id;
            }
        }
    };
    // The modules that play here: the start module and those that follow it, and those that
    // their trigger starts here.
    const auto textOf = [](const Json* json) {
        return json && json->IsString() ? json->AsString() : std::string();
    };
    List<std::string> chain{Info->StartTutorialModuleId};
    for (int i = 0; i < chain.Count(); ++i) {
        const Json* module = Resources().LoadJson("Tutorials/Modules/" + chain[i]);
        ASSERT_TRUE(module) << chain[i];
        const std::string next = textOf(module->Find("NextModuleId"));
        if (!next.empty()) chain.Add(next);
    }
    const auto playsHere = [&](const std::string& path, const Json& module) {
        const Json* trigger = module.Find("TriggerData");
        const Json* where = trigger ? trigger->Find("LocationId") : nullptr;
        const bool isTriggeredHere =
            textOf(where) == Id ||
            (where && where->IsArray() &&
             where->Items().Any([&](const Json& id) { return textOf(&id) == Id; }));
        return isTriggeredHere || chain.Contains(std::filesystem::path(path).filename().string());
    };
    for (const std::string& module : Resources().PathsIn("Tutorials/Modules")) {
        SCOPED_TRACE(module);
        const Json& json = *Resources().LoadJson(module);
        if (playsHere(module, json)) check(json);
    }
}

// The request for a rating knows the second inn's double rooms by their ids.
TEST_P(InnContent, DoubleRoomsAreNamedForTheRatingPrompt) {
    const int named = Economy->BuildingIds().CountIf(
        [](const std::string& id) { return Contains(id, "Room_2"); });
    EXPECT_TRUE(Id != "Location1" || named >= 2);
}

// The landmark bonuses show themselves in every regular inn: the pinata hangs there, the egg has
// its spot, and there is room for as many chests of extra coins as may wait at once.
TEST_P(InnContent, ARegularInnHasAPlaceForEachBonusThatShowsInIt) {
    if (IsEventInn()) return;
    EXPECT_TRUE(View->PinataView);
    EXPECT_TRUE(View->EggSpawnPoint());
    ASSERT_TRUE(View->ExtraCoinsContainer);
    const auto& points = View->ExtraCoinsContainer->PointData;
    EXPECT_GE(points.Count(), Global->ExtraCoinsData.MaximumAppearances);
    for (int i = 0; i < points.Count(); ++i) {
        for (int j = i + 1; j < points.Count(); ++j)
            EXPECT_GT(Distance(points[i].Position, points[j].Position), 2) << i << " " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Inns, InnContent,
                         testing::Values("Location0", "Location1", "Location2", "Location3",
                                         "Location4", "Location5", "Location6", "EventBrewery",
                                         "EventChocolate", "EventWizardry", "EventFishing"));

// The fishing estimate and the credit of an event that ended while the player was away read these.
TEST_F(HostTest, TheFishingInnHasWhatItsEstimatesRead) {
    const auto economy =
        InnContent::Open("EventFishing.asset")->Load<FishingLocationEventEconomy>("EventFishing");
    ASSERT_TRUE(economy);
    for (const char* key :
         {"ServicesVisitedPerCustomer", "ServiceQueueCoefficient", "NonOverlapCoefficient",
          "LE2_BreadStartValue", "LE2_SoftCurrencyStartValue", "MinResortNameLengthKey",
          "MaxResortNameLengthKey"}) {
        EXPECT_GT(ParseDouble(economy->GetLocationConstantValue(key).value_or("")).value_or(0), 0)
            << key;
    }
    EXPECT_FALSE(economy->PiggyBankEventCap.IsEmpty());
    ASSERT_FALSE(economy->PostEventCalculationData.IsEmpty());
    EXPECT_EQ(economy->PostEventCalculationData[0].PlayerLocationProgress, 0);
    const auto global =
        InnContent::Open("GlobalEconomy.asset")->Load<GlobalEconomy>("GlobalEconomy");
    ASSERT_FALSE(economy->Fishings.IsEmpty());
    for (const auto& pier : economy->Fishings) {
        SCOPED_TRACE(pier->Id);
        EXPECT_EQ(pier->ResourceConsumptionType, ResourceType::Bread);
        EXPECT_EQ(pier->ResourceGenerationType, ResourceType::Fish);
        EXPECT_FALSE(pier->CollectibleItems.IsEmpty());
        for (const std::string& id : pier->CollectibleItems) {
            EXPECT_TRUE(global->Collectibles.Any([&](auto& item) {
                return item->CollectibleId == id;
            })) << id;
        }
    }
    ASSERT_EQ(economy->Productions.Count(), 1);
    EXPECT_EQ(economy->Productions[0]->ResourceGenerationType, ResourceType::Bread);
    ASSERT_EQ(economy->Storages.Count(), 1);
    EXPECT_EQ(economy->Storages[0]->ResourceType, ResourceType::Bread);
}

using BothInns = HostTest;

TEST_F(BothInns, HaveEveryKindOfBuilding) {
    Set<std::string> kinds;
    for (const char* id : {"Location0", "Location1", "Location2", "Location3", "Location4",
                           "Location5", "Location6"}) {
        const auto economy = InnContent::Open(Format("{0}.asset", id))->Load<LocationEconomy>(id);
        if (!economy->Rooms.IsEmpty()) kinds.Add("Rooms");
        if (!economy->Parking.IsEmpty()) kinds.Add("Parking");
        if (!economy->Energy.IsEmpty()) kinds.Add("Energy");
        if (economy->GetLandmark()) kinds.Add("Landmark");
        for (const auto& service : economy->Services) kinds.Add(NameOf(service->BuildingType));
    }
    for (const char* kind : {"Rooms", "Reception", "Food", "Drinks", "Cleaning", "Entertainment",
                             "Parking", "Energy", "Landmark"}) {
        EXPECT_TRUE(kinds.Contains(kind)) << kind;
    }
}

// Every bonus feature that a service consumes is unlocked by the landmark of one inn, and each inn
// opens with more stars than the one before it.
TEST_F(BothInns, UnlockEveryFeatureByTheirLandmarksAndOpenOneAfterAnother) {
    Set<FeatureType> unlocked;
    int stars = -1;
    for (const char* id : {"Location0", "Location1", "Location2", "Location3", "Location4",
                           "Location5", "Location6"}) {
        SCOPED_TRACE(id);
        const auto economy = InnContent::Open(Format("{0}.asset", id))->Load<LocationEconomy>(id);
        ASSERT_EQ(economy->Landmark.Count(), 1);
        EXPECT_TRUE(unlocked.Add(economy->GetLandmark()->RewardBonus));
        const auto info =
            Resources()
                .Load<GlobalLocationData>("Locations/GlobalLocationData")
                ->Locations.FirstOrDefault([&](const auto& i) { return i->Id == id; });
        ASSERT_TRUE(info);
        EXPECT_GT(info->RequiredStars, stars);
        stars = info->RequiredStars;
        EXPECT_LT(stars, economy->GetLandmark()->RequiredStar);
    }
    using enum FeatureType;
    for (const FeatureType feature : {LandmarkChest, Pinata, ExtraCoins, EpicService, Egg,
                                      EpicSpender, AdditionalExtraChestIncome})
        EXPECT_TRUE(unlocked.Contains(feature)) << NameOf(feature);
}

} // namespace
} // namespace Testing
