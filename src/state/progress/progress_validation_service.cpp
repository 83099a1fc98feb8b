/*
 * Brings progress saved by an older app version up to date. Each step compares the version in the
 * session statistic, not the one in the progress, with the version that changed the data. The
 * start routine runs its steps from the oldest to the newest, then stamps the current version and
 * asks for a save. Other steps take a single location or merge model. Refunds found on the way are
 * gathered in one field and published when a location has loaded.
 */
#include "state/progress/progress_validation_service.h"

#include "core/storage/utils.h"
#include "core/utilities/location_info_util.h"
#include "engine/platform/application.h"
#include "merge/model/merge_factory.h"
#include "merge/model/merge_model.h"
#include "presentation/model/location_info.h"
#include "quests/tutorial/tutorial_system.h"
#include "services/analytics/firebase_service.h"
#include "services/kit/fennow_kit.h"
#include "state/model/balance/location_economy.h"
#include "state/progress/progress_storage_service.h"
#include "state/statistics/game_statistic_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {
namespace {

void ListCollectedCards(PlayerProgressData& progress) {
    for (const auto& card : progress.TripleRewardsModels) {
        if (card->IsAvailableInCollection && !progress.SpecialCards.Contains(card->Id)) {
            progress.SpecialCards.Add(card->Id.value_or(""));
        }
    }
}

// Not repeatable: 2 hours become 120, and a second pass would make that 7200, so the version check
// around the call matters.
void TurnHoursIntoMinutes(const InventoryItem& item) {
    if (!item.RewardArray) return;
    const auto convert = [](const auto& rewards) {
        for (const auto& reward : rewards) reward->Type = ToInt(reward->Type * 60.0);
    };
    const RewardArray& bundle = *item.RewardArray;
    // One list is converted: the soft currency one if it has entries, else the resource one.
    bundle.SoftInHCurrency.IsEmpty() ? convert(bundle.ResourceInHRewards)
                                     : convert(bundle.SoftInHCurrency);
}

void CompleteTutorialModules(PlayerProgressData& progress) {
    Get::Service<TutorialSystem>()->ValidateCompletedModules(progress);
}

// Empty when either the service or the upgrade is not in the economy, so the caller must check
// before reading prices.
Shared<BuildingUpgradeEconomy> FindServiceUpgrade(const LocationEconomy& economy,
                                                  std::string_view serviceId,
                                                  std::string_view upgradeId) {
    const auto service =
        economy.Services.FirstOrDefault([&](const auto& row) { return row->Id == serviceId; });
    if (!service) return nullptr;
    return service->Upgrades.FirstOrDefault([&](const auto& row) { return row->Id == upgradeId; });
}

void SetAllQuests(QuestBookProtoMember& books, const QuestBookData& book, RewardItemState state) {
    for (const std::string& questId : book.QuestIds) books.QuestStates.Set(questId, state);
}

} // namespace

// The version checks read the statistic service, so this must run before any validation step.
void ProgressValidationService::Init() {
    _gameStatisticService = Get::Service<Data::GameStatisticService>();
    _locationsCacheSystem = Get::Service<LocationsCacheSystem>();
    Subscribe<EventLocationLoaded>(&ProgressValidationService::PublishPendingRefund);
}

void ProgressValidationService::ValidateGameStartRoutine(PlayerProgressData& progress) const {
    if (IsOlderThan("0.70")) MigrateQuestBooks(progress);
    if (IsOlderThan("1.0.1")) progress.PiggyBankModel->Stars = -1;
    if (IsOlderThan("1.2.0")) ListCollectedCards(progress);
    if (IsOlderThan("1.3.0")) {
        for (const auto& item : progress.InventoryItems) TurnHoursIntoMinutes(*item);
    }
    // Unlike `IsOlderThan`, this takes in 1.3.5 itself, where the comparison gives 0. An unknown
    // previous version counts as 1 and skips the step.
    if (ComparePreviousVersion("1.3.5").value_or(1) <= 0) {
        CompleteTutorialModules(progress);
        progress.ActiveLocation = "Location0";
    }
    if (IsOlderThan("2.0.0") && FennowKit().StartCount() == 1) {
        Log::Info("---> Send event OldUserEvent");
        // Raises a flag on the service; nothing is sent from here.
        Get::Service<FirebaseService>()->IsNeedSendOldUserEvent = true;
    }

    // Stamped after the steps above. The save is asked for without high priority, so it is not
    // written at once.
    progress.LastAppVersion = Outside<Application>().Version;
    Get::Service<ProgressStorageService>()->SaveProgress();
}

// Four tables of one kitchen were taken out of the game, and are paid back at another's prices.
void ProgressValidationService::ValidateLocationModel_040(LocationModel& model,
                                                          const LocationEconomy& economy) {
    if (model.Id != "Location2" || !IsOlderThan("0.40")) return;
    const auto pricedTable = FindServiceUpgrade(economy, "L2_Kitchen", "L2_KitTable_7");
    const auto kitchen = model.Buildings.GetOr("Service_Kitchen");
    // Without a price or a kitchen nothing is paid and no table is removed. A location with all
    // its stars is left as it is.
    if (!pricedTable || !kitchen || model.Stars == LocationModel::MaxStars) return;

    for (const char* table :
         {"L2_KitTable_9", "L2_KitTable_10", "L2_KitTable_11", "L2_KitTable_12"}) {
        // Capped so that the index stays within the price list: a saved level of 5 against 3
        // priced levels pays for 3. A table never bought is meant to read as 0 and pays nothing.
        const int paidLevels =
            std::min(kitchen->Upgrades.GetOr(table), pricedTable->Levels.Count());
        for (int level = 0; level < paidLevels; ++level) {
            AddRefund(pricedTable->Levels[level].PurchasePrice, "Refund_v040_L2RestaurantTables");
        }
        // Removing the table also keeps a second call from paying for it again.
        kitchen->Upgrades.Remove(table);
    }
}

void ProgressValidationService::ValidateLocationModel_060(LocationModel& model,
                                                          const LocationInfo& locationInfo) const {
    if (!IsOlderThan("0.60")) return;
    if (!model.TimeLimitedData) model.TimeLimitedData = Make<TimeLimitedLocationData>();
    // Overwrites the saved type, while time-limited data that exists already is kept.
    model.LocationType = locationInfo.LocationType;
}

// Quest books came with this version; a location gets one finished book for each of its stars.
void ProgressValidationService::ValidateLocationModel_070(LocationModel& model,
                                                          const LocationEconomy& economy) const {
    if (!IsOlderThan("0.70")) return;
    if (!model.QuestBookModel) model.QuestBookModel = Make<QuestBookProtoMember>();
    QuestBookProtoMember& saved = *model.QuestBookModel;
    const auto& books = economy.QuestBooks;
    // Quest states that are already there are real progress and must not be overwritten.
    if (!saved.QuestStates.IsEmpty() || books.IsEmpty()) return;

    // Tested first, since a full star count need not be a valid index into the books.
    if (model.Stars == LocationModel::MaxStars) {
        saved.LastCompletedQuestBook = books.Last()->QuestBookId;
        saved.IsStartStoryWatched = true;
        SetAllQuests(saved, *books.Last(), RewardItemState::IsClaimed);
    } else if (model.Stars > 0 && model.Stars < books.Count()) {
        // With 2 stars and 5 books, `books[1]` is the last completed and the quests of `books[2]`
        // are opened as not claimed. The bounds keep both indexes valid; with 0 stars no book is
        // marked.
        saved.LastCompletedQuestBook = books[model.Stars - 1]->QuestBookId;
        SetAllQuests(saved, *books[model.Stars], RewardItemState::NotClaimed);
    }
}

// Gives a materials spawner to a save that completed the order but has none of the owed level or
// higher. A level 3 spawner does not count, so its owner still receives one of level 4.
void ProgressValidationService::ValidateMerge_1_3_3(MergeModel& model) const {
    constexpr int OwedOrder = 17;
    constexpr int OwedLevel = 4;
    if (!IsOlderThan("1.3.3") || !model.CompletedOrders.Contains(OwedOrder)) return;
    const bool hasOne = model.GetAllElementsOfType<MergeSpawner>().Any([](const auto& spawner) {
        return spawner->Type == MergeSpawnerType::MaterialsSpawner && spawner->Level >= OwedLevel;
    });
    if (hasOne) return;
    // Goes into the rewards queue, so no free cell has to be found here.
    model.RewardsQueue.Add(MergeFactory::CreateElement({.ElementType = MergeElementType::Spawner,
                                                        .ClarifyType = "MaterialsSpawner",
                                                        .Level = OwedLevel}));
}

void ProgressValidationService::Validate_1_5_0(PlayerProgressData& progressData) const {
    if (IsOlderThan("1.5.0")) CompleteTutorialModules(progressData);
}

// Compares the previous version with `version`: negative when the previous one is older, 0 when
// equal. Empty when no previous version is recorded.
std::optional<int>
ProgressValidationService::ComparePreviousVersion(const std::string& version) const {
    const std::string& previous = _gameStatisticService->GetSessionStatistic()->LastAppVersion;
    if (previous.empty()) return std::nullopt;
    return Utils::CompareVersion(previous, version);
}

bool ProgressValidationService::IsOlderThan(const std::string& version) const {
    // An empty result never equals -1, so a game with no recorded version counts as not older and
    // skips these migrations.
    return ComparePreviousVersion(version) == -1;
}

void ProgressValidationService::MigrateQuestBooks(PlayerProgressData& progress) const {
    for (const auto& [id, location] : progress.Locations) {
        const auto info = _locationsCacheSystem->GetData(id);
        const auto economy = info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
        // A location without info or economy is passed over and keeps its saved quest data.
        if (economy) ValidateLocationModel_070(*location, *economy);
    }
}

// The first amount creates the refund and fixes its text; later amounts join the same reward and
// their `textKey` is dropped. Several tables thus end in one refund.
void ProgressValidationService::AddRefund(int amount, std::string textKey) {
    if (!_eventRefundCurrency) {
        _eventRefundCurrency = EventRefundCurrency{.RefundReward = Make<SoftCurrencyRewardEntity>(),
                                                   .RefundTextKey = std::move(textKey)};
    }
    _eventRefundCurrency->RefundReward->Combine(amount);
}

void ProgressValidationService::PublishPendingRefund() {
    // The field is emptied before publishing, so the next location load, or a listener that leads
    // back here, does not pay the same refund twice.
    if (const auto refund = std::exchange(_eventRefundCurrency, std::nullopt)) Publish(*refund);
}

} // namespace Source
