/*
 * Walks an entry's open or close conditions in order and tests each one against the save, the
 * installation's purchase data, the statistics and the loaded location's buildings. Each test
 * answers with a Verdict, which either lets the walk go on or settles the answer for the whole
 * list. For opening, every condition reached must pass; for closing, one that holds is enough. The
 * trigger and its args matter only to opening, where some kinds judge the event itself and others
 * judge what is already recorded, so the caller's records must be up to date before it asks.
 */
#include "shop/bundles/iap_condition_utils.h"

#include "cards/model/card_type.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_save_records.h"
#include "state/balance/economy_utils.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/statistics/installation_data_storage_service.h"
#include "ui/calendar/date_time_utils.h"
#include "world/buildings/service_building.h"
#include "world/buildings/service_buildings_system.h"
#include "world/model/building_types.h"

namespace Source {
namespace {

constexpr const char* RegistrationKey = "RegistrationDay";

PlayerProgressData& SavedProgress() { return *Get::Service<ProgressSurfingService>()->Progress(); }

InstallationDataModel& Installation() {
    return *Get::Service<Data::InstallationDataStorageService>()->Model();
}

GeneralStatistic& Statistic() {
    return *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
}

std::int64_t SecondsSinceRegistration() {
    return DateTimeUtils::GetCurrentTime() -
           SavedProgress().ActionEventUnixTime.GetOr(RegistrationKey);
}

Shared<LocationModel> ActiveLocationModel() {
    return Get::Service<ProgressSurfingService>()->GetOrCreateLocation(
        SavedProgress().ActiveLocation.value_or(""));
}

// Whether the loaded location has a service building of the named kind and it is open.
bool IsServiceOpen(const std::string& param) {
    const auto type = ParseEnum<BuildingServiceType>(param);
    // A name that does not read, a missing buildings service and a building that is not there all
    // count as not open.
    if (!type) return false;
    const Handle<ServiceBuildingsSystem> buildings = Get::Service<ServiceBuildingsSystem>();
    if (!buildings) return false;
    const Shared<ServiceBuilding> building = buildings->GetBuilding(*type);
    return building && building->IsOpen();
}

bool HasManager(const std::string& param) {
    // A name that does not read counts as the first kind of manager.
    const ManagerOfferType type = ParseEnum<ManagerOfferType>(param).value_or(ManagerOfferType{});
    return Get::ViewVars().ActiveManagerOffers.Value().Contains(type);
}

// Text that does not read as a number fails whatever the test is, so a "less than" condition with
// bad text does not hold either.
bool IsInt(const std::string& text, auto test) {
    const std::optional<int> value = ParseInt(text);
    return value && test(*value);
}

bool IsFloat(const std::string& text, auto test) {
    const std::optional<float> value = ParseFloat(text);
    return value && test(*value);
}

// Adds up the purchase counters of the gem entries in the present catalogue; a counter whose
// product is no longer listed there is left out. Two packs bought 2 and 1 times give 3.
int GemsBought() {
    const Map<std::string, int>& bought = Installation().IapPurchaseData;
    int count = 0;
    for (const Shared<IapEconomyData>& entry : EconomyUtils::GetEconomy<ShopEconomy>()->IapsEconomy)
        if (entry->BundleType == BundleType::Gem) count += bought.GetOr(entry->StoreId);
    return count;
}

// Returns a reference, so the empty case needs a static text that outlives the call; otherwise the
// reference points into `args` and is good only as long as that list.
const std::string& FirstArg(const List<std::string>& args) {
    static const std::string none;
    return args.IsEmpty() ? none : args.First();
}

// Pass and Fail speak for one condition; the two Stop forms end the walk, and the conditions
// listed after them are not read. The order of conditions in the catalogue therefore matters
// around kinds that stop.
enum class Verdict { Pass, Fail, PassAndStop, FailAndStop };

Verdict Stop(bool result) { return result ? Verdict::PassAndStop : Verdict::FailAndStop; }
Verdict Test(bool result) { return result ? Verdict::Pass : Verdict::Fail; }

// `triggered` is the event that asks, not necessarily the kind of `condition`: an entry's other
// conditions are tested on the same event, and several kinds answer differently when they are not
// the trigger.
Verdict TestOpen(const IapEconomyData& iap, const OpenCondition& condition,
                 OpenConditionType triggered, const List<std::string>& args) {
    using enum OpenConditionType;
    const std::string& p = condition.ConditionParam;
    const InstallationDataModel& installation = Installation();
    switch (condition.OpenConditionType) {
    // These kinds do not hold an entry back.
    case Nope:
    case Delay:
    case BundleGroupViewId:
    case BundleGroupPriority: return Verdict::Pass;
    // Both time tests are strict: at exactly the named minute neither MoreTime nor LessTime holds.
    case MoreTime:
        return Test(
            IsFloat(p, [](float v) { return IapConditionUtils::MinutesSinceRegistration() > v; }));
    case LessTime:
        return Test(
            IsFloat(p, [](float v) { return IapConditionUtils::MinutesSinceRegistration() < v; }));
    case Progress: {
        const List<std::string> pieces = Split(p, '_');
        if (pieces.Count() < 2) return Verdict::Fail;
        // The location id may hold underscores of its own; the stars are the last piece.
        const std::optional<int> stars = ParseInt(pieces.Last());
        // Cuts the last piece and the underscore before it. "a_b_3" has 5 characters, so the id is
        // the first 5 - 1 - 1 = 3, "a_b", and the stars are 3.
        const std::string id = p.substr(0, p.size() - pieces.Last().size() - 1);
        const Shared<LocationModel> location = ActiveLocationModel();
        // The stars must match exactly; a location that has gone past the number no longer passes.
        return Test(stars && location->Id == id && location->Stars == *stars);
    }
    case Payer:
        // A nonzero number asks for an installation with at least one purchase on record, "0" for
        // one with none.
        return Test(
            IsInt(p, [&](int v) { return (v != 0) == !installation.IapPurchaseData.IsEmpty(); }));
    case ExpiredBundleID:
        // On an expiry, one of the entry's conditions of this kind must name the bundle that has
        // just expired. Each condition must then also find its own id among the expired ones: an
        // entry naming A and B stays shut when A expires first and may open when B follows. The
        // expiry must be recorded before this is asked.
        if (triggered == ExpiredBundleID && !iap.OpenConditions.Any([&](const OpenCondition& each) {
                return each.OpenConditionType == ExpiredBundleID &&
                       each.ConditionParam == FirstArg(args);
            }))
            return Verdict::Fail;
        return Test(installation.BundleExpiredData.Contains(p));
    case PurchasedIap:
        // On a purchase the condition must name the product just bought; on another trigger an
        // earlier purchase on record is enough.
        if (triggered == PurchasedIap) return Test(p == FirstArg(args));
        return Test(installation.IapPurchaseData.Contains(p));
    case ManagerBought: return Test(HasManager(p));
    case TriggerChest: return Test(installation.ChestPurchaseData.Contains("Chest" + p));
    case OpenNewLocation: {
        const std::string& id = FirstArg(args);
        if (triggered != OpenNewLocation || id.empty() || id != p) return Verdict::Fail;
        // Holds only while the location has no time stamp yet, so the question must come before
        // the visit is stamped.
        return Test(Get::Service<ProgressSurfingService>()->GetOrCreateLocation(id)->LastUnixTime <
                    1);
    }
    // Exactly this many, not at least: "2" holds after the second gem pack and no longer after the
    // third.
    case GemBoughtCount: return Test(IsInt(p, [](int v) { return GemsBought() == v; }));
    case FirstEventLocationEnter: {
        const std::string& id = FirstArg(args);
        if (triggered != FirstEventLocationEnter || id.empty() || id != p) return Verdict::Fail;
        // Looks the location up without creating it, so one with no record fails, unlike in
        // OpenNewLocation.
        const Shared<LocationModel>* location = SavedProgress().Locations.Find(id);
        return Test(location && (*location)->LastUnixTime < 1);
    }
    case PurchasedService:
        // On other triggers this kind does not count; on its own it decides alone, and the
        // conditions after it are not read.
        if (triggered != PurchasedService) return Verdict::Pass;
        return Stop(IsServiceOpen(p));
    case AdsVideoWatchedCount:
        return Test(IsInt(p, [](int v) { return Statistic().RewardedVideoCounter >= v; }));
    case MoreDayThan:
    case RWMoreDayThan:
        // Compares the fraction of days, so "2" already holds at 2.5 days.
        return Test(IsInt(p, [](int v) { return IapConditionUtils::DaysSinceRegistration() > v; }));
    case Day:
        return Test(IsInt(p, [](int v) {
            const double days = IapConditionUtils::DaysSinceRegistration();
            // Holds for one whole day counted from registration, not from midnight: "2" covers 2.0
            // up to, but not including, 3.0 days.
            return v <= days && days < v + 1;
        }));
    case SpecialEventStarted: return Test(SavedProgress().TLEModels.Contains(p));
    case TutorialModuleCompleted: return Test(SavedProgress().CompletedTutorModules.Contains(p));
    case MoreThanXSessionsOnQuestbook: {
        if (triggered != MoreThanXSessionsOnQuestbook) return Verdict::Pass;
        const List<std::string> pieces = Split(p, ',');
        // The text is a session count, a comma and a quest book name. With "3,x" and a book begun
        // at session 7, the condition holds from session 10 on, while that book is the active one.
        const std::optional<int> count = pieces.Count() == 2 ? ParseInt(pieces[0]) : std::nullopt;
        if (!count) return Verdict::FailAndStop;
        const QuestBookProtoMember& book = *ActiveLocationModel()->QuestBookModel;
        return Stop(book.ActiveQuestBook == Trim(pieces[1]) &&
                    Statistic().SessionCount - book.QuestBookStartSessionNumber >= *count);
    }
    }
    // A kind that this game does not know passes.
    return Verdict::Pass;
}

// Pass: does not hold; Fail: holds.
Verdict TestClose(const IapEconomyData& iap, const CloseCondition& condition) {
    using enum CloseConditionType;
    const std::string& p = condition.ConditionParam;
    const InstallationDataModel& installation = Installation();
    switch (condition.CloseConditionType) {
    case Nope: return Verdict::Pass;
    case Time: {
        const Shared<ActiveIapModel> record = SavedProgress().ActiveIapsModel.FirstOrDefault(
            [&](const Shared<ActiveIapModel>& each) { return each->StoreId == iap.StoreId; });
        const std::optional<double> minutes = ParseDouble(p);
        // Without an open record or a readable time there is nothing to measure, and the entry
        // stays open.
        if (!record || !minutes) return Verdict::Pass;
        const double elapsed =
            static_cast<double>(DateTimeUtils::GetCurrentTime() - record->StartUnixTime) / 60.0;
        // Strictly later: with "30" the entry is still open at 1800 seconds and closes at 1801.
        return elapsed > *minutes ? Verdict::Fail : Verdict::Pass;
    }
    case BundlePurchaseCount: {
        const int* bought = installation.IapPurchaseData.Find(iap.StoreId);
        // Counts purchases of the entry's own product. With no counter on record the condition
        // does not hold, even for a count of 0.
        return bought && IsInt(p, [&](int v) { return *bought >= v; }) ? Verdict::Fail
                                                                       : Verdict::Pass;
    }
    case PurchasedIap:
        return installation.IapPurchaseData.Contains(p) ? Verdict::Fail : Verdict::Pass;
    case ManagerBought: return HasManager(p) ? Verdict::Fail : Verdict::Pass;
    case EventPurchasedIap:
        // Without a param any event purchase closes the entry, and the answer settles the list
        // either way.
        if (p.empty())
            return installation.EventsPurchases.IsEmpty() ? Verdict::PassAndStop
                                                          : Verdict::FailAndStop;
        return installation.EventsPurchases.Contains(p) ? Verdict::Fail : Verdict::Pass;
    // Settles the list either way: while the service is not open, the entry stays open even if a
    // later condition would close it.
    case PurchasedService: return IsServiceOpen(p) ? Verdict::FailAndStop : Verdict::PassAndStop;
    }
    return Verdict::Pass;
}

} // namespace

float IapConditionUtils::MinutesSinceRegistration() {
    // A float holds whole seconds exactly up to 16,777,216, about 194 days; past that the seconds
    // are rounded before the division.
    return static_cast<float>(SecondsSinceRegistration()) / 60.0f;
}

double IapConditionUtils::DaysSinceRegistration() {
    return static_cast<double>(SecondsSinceRegistration()) / 86400.0;
}

std::optional<int> IapConditionUtils::MinutesToSeconds(const std::string& minutes) {
    const std::optional<double> value = ParseDouble(minutes);
    if (!value) return std::nullopt;
    // Fractions of a second are cut off: "1.5" gives 90, "0.99" gives 59.
    return static_cast<int>(*value * 60.0);
}

bool IapConditionUtils::TryActivateBundle(const IapEconomyData& iap, OpenConditionType triggered,
                                          const List<std::string>& args) {
    if (iap.OpenConditions.IsEmpty()) return true;
    // An entry with conditions opens only on an event that it names itself, even when all its
    // conditions would hold at another moment.
    if (!iap.OpenConditions.Any(
            [&](const OpenCondition& each) { return each.OpenConditionType == triggered; }))
        return false;
    for (const OpenCondition& condition : iap.OpenConditions) {
        switch (TestOpen(iap, condition, triggered, args)) {
        case Verdict::Pass: break;
        case Verdict::Fail:
        case Verdict::FailAndStop: return false;
        case Verdict::PassAndStop: return true;
        }
    }
    return true;
}

bool IapConditionUtils::TryCloseBundle(const IapEconomyData& iap) {
    // An inactive entry counts as closed before its conditions are read, which also keeps it from
    // opening.
    if (!iap.IsActive) return true;
    for (const CloseCondition& condition : iap.CloseConditions) {
        switch (TestClose(iap, condition)) {
        case Verdict::Pass: break;
        case Verdict::Fail:
        case Verdict::FailAndStop: return true;
        case Verdict::PassAndStop: return false;
        }
    }
    return false;
}

} // namespace Source
