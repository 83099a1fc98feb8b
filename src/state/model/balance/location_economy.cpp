/*
 * Resolves the names used in a location to their balance data, and checks that data. A building or
 * an interactable place is found in two steps: its name leads to a slot or place, whose EconomyId
 * then leads to the economy, so several names can share one economy. Upgrade ids are gathered on
 * first use through a virtual method that event locations extend. Validation after parsing writes
 * the parking percentage into the parking buildings and can throw, whereas the sanity check only
 * logs.
 */
#include "state/model/balance/location_economy.h"

#include "engine/data/codec.h"

namespace Source {

void LocationEconomy::Describe(Fields& fields) {
    EconomyFile::Describe(fields);
    HARTHOLD_FIELDS(fields, LocationId, OpenBuildingInfo, PassiveCoefData, ActiveCoefData,
                    InteractableObjects, InteractablePlaces, Landmark, Rooms, Services, Parking,
                    Energy, Quests, QuestBooks, GuestSpawnData, LocationConstants);
}

List<std::string> LocationEconomy::BuildingIds() const {
    return OpenBuildingInfo.Select([](const OpenBuildingEconomy& slot) { return slot.Name; });
}

// An empty list means that the cache is not built yet. Once it holds ids it is not refreshed here,
// so buildings added later are missed until CacheUpgradeIds runs again.
List<std::string> LocationEconomy::BuildingUpgradeIds() {
    if (_buildingUpgradeIds.IsEmpty()) CacheUpgradeIds();
    return _buildingUpgradeIds;
}

List<std::string> LocationEconomy::InteractablePlacesIds() const {
    return InteractablePlaces.Select([](const auto& place) { return place->Name; });
}

std::optional<std::string> LocationEconomy::GetLocationConstantValue(std::string_view key) const {
    return FindConstant(LocationConstants, key);
}

// Null when the place is unknown, and also when its EconomyId matches no object.
Shared<InteractableObjectEconomy>
LocationEconomy::GetInteractableEconomy(const std::string& interactableName) const {
    const auto place = InteractablePlaces.FirstOrDefault(
        [&](const auto& candidate) { return candidate->Name == interactableName; });
    if (!place) return nullptr;
    return InteractableObjects.FirstOrDefault(
        [&](const auto& kind) { return kind->Name == place->EconomyId; });
}

// Only the first entry of the list is used.
Shared<LandmarkEconomyData> LocationEconomy::GetLandmark() const {
    return Landmark.IsEmpty() ? nullptr : Landmark.First();
}

Shared<LocationBuilding>
LocationEconomy::GetLocationBuilding(const std::string& buildingName) const {
    // The order decides which table wins if two buildings share an id: energy comes first and
    // rooms last.
    return FindBuilding(buildingName, Joined(Energy, Parking, Services, Rooms));
}

// Null means that no slot has this name. A slot whose economy is not among the candidates still
// gives a building, with a null Economy, and LocationEventEconomy relies on that difference to
// search its own tables. The building is made anew on each call, so a caller may change its chest
// type without touching the slot.
Shared<LocationBuilding> LocationEconomy::FindBuilding(const std::string& buildingName,
                                                       const BuildingEconomies& candidates) const {
    const OpenBuildingEconomy* slot = OpenBuildingInfo.Find(
        [&](const auto& candidate) { return candidate.Name == buildingName; });
    if (!slot) return nullptr;
    const auto economy = candidates.FirstOrDefault(
        [&](const auto& candidate) { return candidate->Id == slot->EconomyId; });
    return Make<LocationBuilding>(LocationBuilding{.Id = buildingName,
                                                   .IconId = slot->IconId,
                                                   .Economy = economy,
                                                   .IsOpenOnStart = slot->IsOpenOnStart,
                                                   .RoomChestType = slot->RoomChestType,
                                                   .TeamType = slot->TeamType});
}

List<BuildingServiceType> LocationEconomy::GetServiceBuildingTypes() const {
    return ServiceTypesOf(Services);
}

// Starts from an empty list, so an override has to call this before it adds ids of its own.
void LocationEconomy::CacheUpgradeIds() {
    _buildingUpgradeIds.Clear();
    AddUpgradeIds(Joined(Rooms, Services, Parking, Energy));
}

void LocationEconomy::AddUpgradeIds(const BuildingEconomies& buildings) {
    for (const auto& building : buildings) {
        for (const auto& upgrade : building->Upgrades) {
            // An id that several buildings share is kept once, at its first place.
            if (!_buildingUpgradeIds.Contains(upgrade->Id)) _buildingUpgradeIds.Add(upgrade->Id);
        }
    }
}

// The cap depends only on whether there was a purchase before: 20000 for none, 35000 from the
// first on. Event locations override this with a table.
int LocationEconomy::GetPiggyBankMaxCap(int purchaseCount) const {
    constexpr int firstCap = 20000;
    constexpr int laterCap = 35000;
    return purchaseCount == 0 ? firstCap : laterCap;
}

// Needs the constants and the parking buildings to be filled in already. A missing or empty
// constant gives 0.25, and "0.4" gives 0.4 to every parking building. Text that is no number
// throws, even if the location has no parking.
void LocationEconomy::PostParsingValidation() {
    constexpr float defaultPercent = 0.25f;
    const std::string text = GetLocationConstantValue(ParkingPercent).value_or("");
    const std::optional<float> percent = text.empty() ? defaultPercent : ParseFloat(text);
    if (!percent) throw FormatError(Format("{0} is not a number: {1}", ParkingPercent, text));
    for (const auto& parking : Parking) parking->ActiveIncomePercent = *percent;
}

void LocationEconomy::EconomySanityCheck() const {
    for (const auto& book : QuestBooks) CheckQuestBook(*book);
    for (const auto& quest : Quests) CheckQuest(*quest);
}

void LocationEconomy::CheckQuestBook(const QuestBookData& book) const {
    for (const std::string& id : book.QuestIds) {
        if (Quests.Any([&](const auto& quest) { return quest->QuestID == id; })) continue;
        Log::Error(Format("Couldn't find quest {0} from quest book {1}. Please check!", id,
                          book.QuestBookId));
    }
    const auto has = [&](StoryQuestConditionType condition) {
        return book.Actions.Any([&](const auto& action) { return action.Condition == condition; });
    };
    const bool hasStart = has(StoryQuestConditionType::Start);
    // Both actions or neither is fine; only a book with one of the two is reported, by the name of
    // the one it lacks.
    if (hasStart == has(StoryQuestConditionType::End)) return;
    Log::Error(Format("Quest book {0} doesn't have '{1}' speech action. Please check!",
                      book.QuestBookId, hasStart ? "End" : "Start"));
}

void LocationEconomy::CheckQuest(const QuestTaskData& quest) const {
    constexpr int mostPlausibleGems = 50;
    const std::string& id = quest.QuestID;
    // Counts books, not mentions, so an id listed twice in one book still counts as one. Exactly
    // one book is expected.
    const int books =
        QuestBooks.CountIf([&](const auto& book) { return book->QuestIds.Contains(id); });
    if (books == 0) Log::Error("Couldn't find quest " + id + " in any quest book. Please check!");
    if (books > 1) {
        Log::Error("The same quest " + id + " occurs in several quest books. Please check!");
    }

    // Only the first reward is examined. A quest with no reward array or an empty one is reported
    // like a reward of 0, and the null test must come before Amount().
    const auto reward = quest.RewardArray ? quest.RewardArray->FirstOrNone() : nullptr;
    if (!reward || reward->Amount() == 0) {
        // Gems are the only currency with an upper limit here: 50 passes and 51 is logged.
        Log::Error("Check reward for quest " + id + ". It's 0 ");
    } else if (reward->GetRewardType() == RewardType::HardCurrency &&
               reward->Amount() > mostPlausibleGems) {
        Log::Error(Format("Check reward for quest {0}. It's {1} gems", id, reward->Amount()));
    }
}

} // namespace Source
