// The half of `ProgressValidationService` that completes a record of any version.
#include "state/progress/progress_validation_service.h"

#include "cards/card_service.h"
#include "core/settings/gameplay_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/base/random.h"
#include "engine/platform/application.h"
#include "state/model/save/player_progress_data.h"
#include "ui/calendar/date_time_utils.h"

#include <cmath>
#include <limits>

namespace Source {
namespace {

constexpr int InitialAdSpins = 5;
// A bank pays its coins as a whole number, twice over on a holiday.
constexpr float MostPiggyBankCoins = 1e9f;

// NaN needs its own test, since it compares false with everything and std::min would hand it back.
// With a maximum of 1e9, -5 becomes 0, and both 2e9 and infinity become 1e9.
float Bounded(float value, float max) {
    if (std::isnan(value) || value < 0) return 0;
    return std::min(value, max);
}

template <class T> void MakeWhenMissing(Shared<T>& record) {
    if (!record) record = Make<T>();
}

// Code further down dereferences the entries of these containers without a check, so null ones
// have to go first.
template <class T> void DropMissing(List<Shared<T>>& records) {
    records.RemoveAll([](const Shared<T>& record) { return !record; });
}

template <class K, class T> void DropMissing(Map<K, Shared<T>>& records) {
    for (const K& key : records.Keys()) {
        if (!records.At(key)) records.Remove(key);
    }
}

// A null in a file leaves a list or a map empty, but a record absent.
void CompleteRecords(PlayerProgressData& progress) {
    const auto make = [](auto&... records) { (MakeWhenMissing(records), ...); };
    const auto drop = [](auto&... containers) { (DropMissing(containers), ...); };
    make(progress.QuestLog, progress.SpecialOffers, progress.EggSaveData, progress.PiggyBankModel,
         progress.CollectiblesModel, progress.SpinWheelModel, progress.ABTestGroups);
    // Must come before the loop below, which dereferences every location.
    drop(progress.Locations, progress.Pets, progress.ExtraCoins, progress.InventoryItems,
         progress.ActiveIapsModel, progress.AdsBonuses, progress.TripleRewardsModels,
         progress.LandmarkModels, progress.TLEModels, progress.SubscriptionModel,
         progress.WeeklyOfferModel, progress.SupervisorAssignations, progress.EventLeaderboards,
         progress.GamePassDatas);
    for (const auto& [id, location] : progress.Locations) {
        // The map's key wins over whatever id the record itself carried.
        location->Id = id;
        make(location->TimeLimitedData, location->QuestBookModel);
        // Needs the line above: the bank lives inside TimeLimitedData, which may only just have
        // been made.
        make(location->TimeLimitedData->PiggyBankModel);
        drop(location->Buildings, location->PermanentItems);
    }
}

void CompleteIdentity(PlayerProgressData& progress) {
    const int now = DateTimeUtils::GetCurrentTime();
    // TryAdd keeps a day that is already recorded, so only a record without these keys gets the
    // current time, the same for both.
    progress.ActionEventUnixTime.TryAdd(PlayerProgressData::RegistrationDayKey, now);
    progress.ActionEventUnixTime.TryAdd(PlayerProgressData::LastLoginDayKey, now);

    const Application& application = Outside<Application>();
    // Here and below, an absent value and an empty one both count as missing, and one that is
    // present stays, so validating again changes no id.
    if (progress.UserID.value_or("").empty()) progress.UserID = Random::NewGuid();
    // A save keeps the version it came with. The storage service reads that version before it
    // validates, since one filled in here would pass for the version that wrote the save.
    if (progress.LastAppVersion.value_or("").empty()) progress.LastAppVersion = application.Version;
    if (progress.ActiveLocation.value_or("").empty())
        progress.ActiveLocation = Get::Settings().Economy->StartLocationId;
    if (progress.DeviceID.value_or("").empty()) progress.DeviceID = application.DeviceId;
}

void CompleteTimedRewards(const InventoryItem& item) {
    if (!item.RewardArray) return;
    DropMissing(item.RewardArray->SoftInHCurrency);
    DropMissing(item.RewardArray->ResourceInHRewards);
    // Only the currency rewards get a least amount: 0 or -3 becomes 1, while the resource rewards
    // just lose their null entries.
    for (const auto& reward : item.RewardArray->SoftInHCurrency) {
        if (reward->Amount() <= 0) reward->SetAmount(1);
    }
}

// Each flag is cleared as it is read, so a later validation of the same record does not add its
// managers again. The profit and offline flags each stand for two managers, one for the brewery
// and one for the regular locations.
void TurnFlagsIntoManagers(SpecialOffersModel& offers) {
    using enum ManagerOfferType;
    if (std::exchange(offers.AdsOff, false)) offers.Managers.Add(AdsOff);
    if (std::exchange(offers.DoubleProfit, false))
        offers.Managers.AddRange({DoubleProfitBrewery, DoubleProfitRegular});
    if (std::exchange(offers.ExtendedOfflineProfit, false)) {
        offers.Managers.AddRange({ExtendedOfflineIncomeBrewery, ExtendedOfflineIncomeRegular});
    }
}

} // namespace

// Checks for absent banks and locations itself, so it does not rely on CompleteRecords having run
// before it.
void ProgressValidationService::BoundBalances(PlayerProgressData& progressData) {
    const auto bound = [](const Shared<PiggyBankModel>& bank) {
        if (bank) bank->BankValue = Bounded(bank->BankValue, MostPiggyBankCoins);
    };
    progressData.HardCurrency = Bounded(progressData.HardCurrency, MaxHardCurrency);
    bound(progressData.PiggyBankModel);
    for (const auto& [id, location] : progressData.Locations) {
        if (!location) continue;
        // With the largest float as the maximum, any finite positive balance stays as it is; only
        // NaN, negative and infinite ones change.
        location->SoftCurrency = Bounded(location->SoftCurrency, std::numeric_limits<float>::max());
        if (location->TimeLimitedData) bound(location->TimeLimitedData->PiggyBankModel);
    }
}

void ProgressValidationService::Validate(PlayerProgressData& progressData) const {
    // Has to run first: the steps below dereference the inventory items, the offers and the wheel
    // without a check.
    CompleteRecords(progressData);
    BoundBalances(progressData);
    CompleteIdentity(progressData);
    // The skins stay in the save until the card service has turned them into shards.
    if (!progressData.UnlockedVisitorSkins.IsEmpty()) {
        Get::Service<CardService>()->AddSkinsForValidation(progressData.UnlockedVisitorSkins);
    }
    for (const auto& item : progressData.InventoryItems) CompleteTimedRewards(*item);
    // Any star turns the flag on, even where the save had it off; with no stars it is left alone.
    if (progressData.StarsOfAllLocations() > 0) progressData.EnablePush = true;
    TurnFlagsIntoManagers(*progressData.SpecialOffers);
    SpinWheelModel& wheel = *progressData.SpinWheelModel;
    // While the next spin time is at its minimum, the count is put back to 5 at each validation,
    // whatever was saved; with any other time the saved count stays.
    if (wheel.NextAdsSpinTime == DateTime::MinValue()) wheel.AdsSpinLeft = InitialAdSpins;
}

} // namespace Source
