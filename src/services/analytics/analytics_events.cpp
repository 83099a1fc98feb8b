// What all events share, and the events of sessions, locations, quests and currencies.
#include "services/analytics/analytics_events.h"

#include "core/utilities/location_info_util.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "features/model/piggy_bank_view_origin.h"
#include "merge/model/merge_reward_entity.h"
#include "presentation/model/view_average_economics.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/quest_data.h"
#include "services/analytics/analytics_formats.h"
#include "services/analytics/analytics_utils.h"
#include "services/analytics/reward_parameters.h"
#include "services/kit/fennow_kit.h"
#include "state/model/balance/location_economy.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/currency_system.h"
#include "ui/windows/popup_manager.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/game_config.h"

namespace Source {
namespace {

std::string LocationProgressText() {
    return AnalyticsFormats::Progress(Get::ViewVars().CurrentLocationStarsProgress);
}

int PiggyBankPercent() {
    const Shared<PiggyBankViewOrigin> bank = Get::ViewVars().PiggyBankOrigin;
    // A missing bank or a fill that is not finite counts as 0, since such a fill has no
    // whole-number value. A fill of 0.5 gives 50.
    return bank && std::isfinite(bank->FillAmount()) ? ToInt(bank->FillAmount() * 100) : 0;
}

// Gives the number held by the location's economy, not the id used for the lookup, and 0 when
// either the location data or its economy is not found.
int MaxUnlockedLocationNumber(const AnalyticsUtils& utils) {
    const auto info =
        utils.LocationsCacheSystem->GetData(utils.ProgressSurfing->GetMaxUnlockedLocationId());
    const auto economy = info ? LocationInfoUtil::GetLocationEconomy(*info) : nullptr;
    return economy ? economy->LocationId : 0;
}

bool IsInRegularLocation() {
    return Get::ViewVars().CurrentLocationType.Value() == LocationType::Regular;
}

// A book or task without a reward is reported with an empty one rather than not at all.
Shared<RewardDataEntity> FirstRewardOf(const Shared<RewardArray>& rewards) {
    const Shared<RewardDataEntity> first = rewards ? rewards->FirstOrNone() : nullptr;
    // The result is never null, so callers dereference it without a check.
    return first ? first : Shared<RewardDataEntity>(Make<SoftCurrencyRewardEntity>());
}

} // namespace

AnalyticsEvents::AnalyticsEvents(Shared<AnalyticsUtils> utils)
    : _utils(std::move(utils)), _version(Outside<Application>().Version) {}

// Built afresh for each event, so it shows the state at the moment of sending. An unknown soft
// currency keeps its key with an empty value, while the daily balance and the test group are left
// out altogether when there are none.
AnalyticsParameters AnalyticsEvents::GetSP() const {
    const ViewCommonVars& vars = Get::ViewVars();
    const std::string location = _utils->Progress().ActiveLocation.value_or("");
    const std::optional<float> soft = _utils->SavedSoftCurrency();
    AnalyticsParameters properties{
        {"LocationID", location},
        {"LocationType", NameOf(_utils->TypeOf(location))},
        {"LocationProgress", vars.CurrentLocationStarsProgress.Value()},
        {"HardCurrency", _utils->CurrencySystem->GetCurrency(CurrencyType::Hard)},
        {"SoftCurrency", soft ? AnalyticsFormats::DeviceAmount(*soft) : AnalyticsValue()},
        {"Magic", vars.TotalConsumption.Value()},
        {"MaxMagicAmount", vars.TotalEnergy.Value()},
        {"MaxUnlockedLocationID", MaxUnlockedLocationNumber(*_utils)},
        {"PiggyBankProgress", PiggyBankPercent()},
        {"Version", _version}};
    if (const auto& averages = vars.AverageEconomics.Value())
        properties.Add("DailyBalance", averages->DailyBalance);
    if (const std::string* group =
            _utils->Statistic().GameConfigs.Find(GameConfigKeys::ABTestGroup))
        properties.Add("ABTestGroup", *group);
    return properties;
}

// Numbers arrive here already turned into text, so a step of 3 is written as "3" in quotes. An
// empty map gives {}.
std::string AnalyticsEvents::BuildParameters(const TextParameters& parameters) {
    JsonWriter writer;
    writer.BeginObject();
    for (const auto& [key, value] : parameters) {
        writer.Key(key);
        writer.String(value);
    }
    writer.EndObject();
    return writer.TakeText();
}

// Reports 0 when no soft currency is saved, so the kit gets a number in any case.
int AnalyticsEvents::GetSoftCurrency() const {
    return ToInt(_utils->SavedSoftCurrency().value_or(0));
}

std::string AnalyticsEvents::GetUniqueLocID() const {
    const std::string& current = Get::ViewVars().CurrentLocationId;
    // The location on view takes precedence; the saved active one stands in while no location is
    // shown.
    const std::string id =
        current.empty() ? _utils->Progress().ActiveLocation.value_or("") : current;
    // Regular locations get the prestige level in front, so location 5 at level 2 becomes "2_5"
    // and differs from the same location at level 1. Other types keep their plain id.
    if (_utils->TypeOf(id) != LocationType::Regular) return id;
    return Format("{0}_{1}", _utils->Progress().PrestigeLevel, id);
}

// All three lists are made from the same array in the same order, so equal positions describe the
// same reward. Amounts of 10 and 20 give "[10,20]", and an empty bundle gives "[]".
RewardLists AnalyticsEvents::ConvertRewardArrayToString(const RewardArray& rewardArray) {
    const List<Shared<RewardDataEntity>> rewards = rewardArray.GetArray();
    const auto listOf = [&rewards](auto part) {
        const auto textOf = [part](const auto& reward) { return ToText((*reward.*part)()); };
        return "[" + Join(rewards.Select(textOf), ",") + "]";
    };
    return {listOf(&RewardDataEntity::GetRewardType), listOf(&RewardDataEntity::GetRewardSubType),
            listOf(&RewardDataEntity::Amount)};
}

RewardLists AnalyticsEvents::ConvertMergeRewardArrayToString(const MergeRewardArray& rewardArray) {
    const List<Shared<MergeRewardEntity>> rewards = rewardArray.GetArray();
    // Takes functions instead of member pointers, because here the amount is a field while the
    // type and sub-type are methods.
    const auto listOf = [&rewards](auto textOf) {
        return "[" + Join(rewards.Select(textOf), ",") + "]";
    };
    return {listOf([](const auto& reward) { return ToText(reward->RewardType()); }),
            listOf([](const auto& reward) { return reward->GetRewardSubType(); }),
            listOf([](const auto& reward) { return ToText(reward->Amount); })};
}

// Whatever a method changes in the game's state before calling this is already visible in the
// super properties, which are read here.
void AnalyticsEvents::Send(const std::string& title, AnalyticsParameters parameters) {
    SendEvent({title, Joined(std::move(parameters), GetSP())});
}

void AnalyticsEvents::Track(const std::string& name, const TextParameters& parameters) const {
    // The values are positional: soft currency, location id, then the JSON text. Their order must
    // stay as it is.
    FennowKit().TrackEvent(name,
                           {GetSoftCurrency(), GetUniqueLocID(), BuildParameters(parameters)});
}

void AnalyticsEvents::TrackWithProgress(const std::string& name, TextParameters parameters) const {
    Track(name, WithProgress(std::move(parameters)));
}

// Works on its own copy, so a caller can go on to use its parameters without the progress entry.
AnalyticsEvents::TextParameters AnalyticsEvents::WithProgress(TextParameters parameters) {
    parameters.Add("LocationProgress", LocationProgressText());
    return parameters;
}

// Describes the saved active location, not the one on view. The highest unlocked location goes out
// as its id here, whereas GetSP sends its number under the same name.
AnalyticsEvents::TextParameters AnalyticsEvents::LocationParameters() const {
    return {
        {"LocationType", NameOf(_utils->TypeOf(_utils->Progress().ActiveLocation.value_or("")))},
        {"MaxUnlockedLocationID", _utils->ProgressSurfing->GetMaxUnlockedLocationId()}};
}

void AnalyticsEvents::ReportSession(const std::string& name) {
    const TextParameters player{
        {"IsCheater", ToText(_utils->Progress().IsCheater)},
        {"HasNoAds", ToText(_utils->HasNoAds())},
        {"LocationProgress", LocationProgressText()},
        {"Magic", ToText(Get::ViewVars().TotalConsumption.Value())},
        {"MaxMagicAmount", ToText(Get::ViewVars().TotalEnergy.Value())},
        {"StarsAmount", ToText(_utils->ProgressSurfing->GetTotalLocationStars())}};
    // Only the kit needs these player details spelled out; the bridge gets the bare event, whose
    // super properties already carry much of the same state.
    Track(name, Joined(LocationParameters(), player));
    Send(name);
}

void AnalyticsEvents::SessionStart() { ReportSession("SessionStart"); }

void AnalyticsEvents::SessionEnd(const SessionEvent&) { ReportSession("SessionEnd"); }

void AnalyticsEvents::Tutorial(const std::string& module, int step) {
    Send("Tutorial", {{"Module", module}, {"Step", step}});
}

void AnalyticsEvents::CompleteTutorial() {
    Send("Tutorial_Completed");
    FennowKit().TrackTutorialCompleted();
}

void AnalyticsEvents::LocationOpen() {
    Track("LocationOpen", LocationParameters());
    Send("LocationOpen");
}

void AnalyticsEvents::LocationClose() { Send("LocationClose"); }

void AnalyticsEvents::LocationPassed() {
    Track("LocationPassed", LocationParameters());
    Send("LocationPassed");
    // A further event with the location in its title, such as "12_Passed", so that each location
    // can be counted by event name alone.
    Send(_utils->Progress().ActiveLocation.value_or("") + "_Passed");
}

void AnalyticsEvents::LocationStarObtain(int stars, int) {
    // The star count travels as a plain number between the currency and the location id, with no
    // JSON text. The second argument is not reported.
    FennowKit().TrackEvent("StarObtain", {GetSoftCurrency(), stars, GetUniqueLocID()});
    Send("StarObtain", {{"Step", stars}});
}

void AnalyticsEvents::Build(const std::string& buildingID, CurrencyType currencyType, float cost) {
    // A building without an id is reported to neither receiver.
    if (buildingID.empty()) return;
    const std::string currency = NameOf(currencyType);
    TrackWithProgress(
        "Build",
        {{"ID", buildingID}, {"Type", currency}, {"Amount", AnalyticsFormats::Amount(cost)}});
    // The bridge gets the cost as a number, while the kit got it as formatted text.
    Send("Build", {{"ID", buildingID}, {"Type", currency}, {"Amount", cost}});
}

// Start and completion of a book both use this tag, so they match as long as the prestige level
// stays the same. Book 7 at level 1 gives "1_7".
std::string AnalyticsEvents::QuestBookTag(const QuestBookData& questBook) const {
    return Format("{0}_{1}", _utils->Progress().PrestigeLevel, questBook.QuestBookId);
}

void AnalyticsEvents::QuestBookObtain(const QuestBookData& questBook) {
    // The book just obtained is the one after those passed: with 4 passed it starts as level 5.
    // The counter itself is raised only on the claim.
    const int level = _utils->Statistic().QuestBookCountPassed + 1;
    if (IsInRegularLocation()) FennowKit().TrackLevelStarted(QuestBookTag(questBook), level);
    TrackWithProgress("QuestBookObtain", {{"ID", questBook.QuestBookId}});
    Send("QuestBookObtain",
         Joined(AnalyticsParameters{{"ID", questBook.QuestBookId}},
                RewardParameters::ForBridge(*FirstRewardOf(questBook.RewardArray))));
}

void AnalyticsEvents::QuestBookClaim(const QuestBookData& questBook) {
    if (IsInRegularLocation()) {
        // Raised before it is reported, so the book that started as level 5 also completes as
        // level 5. Books outside regular locations do not count.
        const int level = ++_utils->Statistic().QuestBookCountPassed;
        FennowKit().TrackLevelCompleted(QuestBookTag(questBook), level, 0);
        // Saved at once, so that the level number does not repeat after a restart.
        _utils->GameStatisticService->Save();
    }
    ReportReward("QuestBookClaim", {{"ID", questBook.QuestBookId}},
                 *FirstRewardOf(questBook.RewardArray));
}

void AnalyticsEvents::QuestClaim(const QuestBookData& questBook, const QuestTaskData& quest) {
    ReportReward("QuestClaim", {{"ID", questBook.QuestBookId}, {"SubID", quest.QuestID}},
                 *FirstRewardOf(quest.RewardArray));
}

// Both receivers get the same ids and reward, but the kit takes texts with the location's progress
// added, and the bridge takes the reward in its own form followed by the super properties.
void AnalyticsEvents::ReportReward(const std::string& name, const TextParameters& ids,
                                   const RewardDataEntity& reward) {
    TrackWithProgress(name, Joined(ids, RewardParameters::AsTexts(reward)));
    Send(name, Joined(AnalyticsParameters(), ids, RewardParameters::ForBridge(reward)));
}

// The caller's type is sent as the sub-type; the type itself is fixed, as this income is reported
// as soft currency.
void AnalyticsEvents::CollectOfflineIncome(const std::string& type, float currentReceivedIncome) {
    const std::string kind = NameOf(RewardType::SoftCurrency);
    TrackWithProgress("CollectOfflineIncome",
                      {{"Type", kind},
                       {"SubType", type},
                       {"Amount", AnalyticsFormats::Amount(currentReceivedIncome)}});
    Send("CollectOfflineIncome",
         {{"Type", kind}, {"SubType", type}, {"Amount", currentReceivedIncome}});
}

// Goes to the kit alone, with the currency's name as the tag, and adds no JSON text or super
// properties.
void AnalyticsEvents::CurrencyChange(const std::string& eventName, CurrencyType currencyType,
                                     int currencyDiff, int total, const std::string& source) {
    FennowKit().TrackTagEvent(eventName, NameOf(currencyType),
                              {currencyDiff, total, GetUniqueLocID(), source});
}

void AnalyticsEvents::PurchaseForHard(const std::string& itemId, float amount) {
    const Handle<PopupManager> windows = PopupManager::Instance();
    // The last opened window tells where the purchase was made; without a popup manager the type
    // is None.
    const PopupType window = windows ? windows->GetLastOpenPopupType() : PopupType::None;
    const std::string text =
        BuildParameters(WithProgress({{"ID", itemId}, {"Type", NameOf(window)}}));
    // The amount is a whole number among the kit's positional values, so it is not repeated in the
    // JSON text. The bridge gets it unconverted.
    FennowKit().TrackEvent("PurchaseForHard",
                           {GetSoftCurrency(), ToInt(amount), GetUniqueLocID(), text});
    Send("PurchaseForHard", {{"ID", itemId}, {"Type", window}, {"Amount", amount}});
}

void AnalyticsEvents::NECPurchase(const std::string& eOpenFrom, const std::string& source, int sc,
                                  float hcPercentage) {
    // The names do not follow the arguments: the place of opening goes under "Source", the source
    // under "ID" and the percentage under "Step". The empty sub-type is sent so that the key is
    // present.
    TrackWithProgress("NECPurchase", {{"Source", eOpenFrom},
                                      {"ID", source},
                                      {"Type", NameOf(RewardType::SoftCurrency)},
                                      {"SubType", ""},
                                      {"Step", AnalyticsFormats::Amount(hcPercentage)},
                                      {"Amount", ToText(sc)}});
    // The same keys as for the kit, but with the amount, type and step as typed values and without
    // the location progress text, since GetSP adds that progress itself.
    Send("NECPurchase", {{"Source", eOpenFrom},
                         {"ID", source},
                         {"Amount", sc},
                         {"Type", RewardType::SoftCurrency},
                         {"SubType", ""},
                         {"Step", hcPercentage}});
}

} // namespace Source
