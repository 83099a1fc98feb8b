/*
 * Pays the player for time away, and credits event locations up to the end of their event. A
 * location load or a return to the app turns a saved time stamp into seconds, and the kind of
 * location picks the payout. A regular or sales payout caps the absence, estimates the income,
 * lets staff resign, settles the coins, stamps the time and queues a report window. Closing events
 * take another path, which pays no coins itself but raises the sales, fish or points saved with
 * the location.
 */
#include "state/offline/offline_income_system.h"

#include "cards/card_bonus_service.h"
#include "cards/collectibles/collectible_service.h"
#include "cards/collectibles/collectible_view_origins.h"
#include "cards/model/collectible_events.h"
#include "core/settings/settings_linker.h"
#include "core/utilities/location_info_util.h"
#include "presentation/model/view_common_vars.h"
#include "quests/tutorial/tutorial_system.h"
#include "screens/windows/offline_income_window.h"
#include "shop/model/shop_events.h"
#include "state/income/average_economics_service.h"
#include "state/income/paid_offer_service.h"
#include "state/model/balance/event_economies.h"
#include "state/model/events/income_events.h"
#include "state/model/events/resource_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/rewards/reward_entities.h"
#include "state/model/save/location_model.h"
#include "state/offline/offline_employee_resign_service.h"
#include "state/offline/offline_income_timing_service.h"
#include "state/progress/progress_storage_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/resource_system.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_cache_system.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

// In seconds: an absence of 299 pays nothing, one of 300 is paid.
constexpr float ShortestPaidAbsence = 300;
constexpr float SecondsPerHour = 3600;
// Above every window that features queue: the player hears first what the absence brought.
constexpr int ReportPriority = 10;

const Shared<PlayerProgressData>& LiveProgress() {
    return Get::Service<ProgressStorageService>()->ProgressData();
}

// A time before 1970 is none that the game ran at, but one that older versions saved past January
// 2038, wrapped round: it tells nothing of how long the player was away.
float SecondsSince(std::int64_t unixTime) {
    if (unixTime < 0) return 0;
    // A device clock set back makes this negative, which then counts as too short an absence to
    // pay.
    return static_cast<float>(DateTimeUtils::GetCurrentUnixTime() - unixTime);
}

float OfflineWindowHere() {
    return Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(
        Get::ViewVars().CurrentLocationType);
}

// A saved text that is missing or no number counts as 0.
float SavedFloat(const LocationModel& location, const std::string& key) {
    const std::string* text = location.TimeLimitedData->CustomEventKey.Find(key);
    return text ? ParseFloat(*text).value_or(0) : 0;
}

void PayOfflineCoins(float amount) {
    Get::Service<CurrencySystem>()->ModifyCurrency(
        CurrencyType::Soft, amount, ResourceMechanicsNaming::Type_Income, {"OfflineIncome"});
}

} // namespace

void OfflineIncomeSystem::Init() {
    // Copied before the subscription, so that the first location load already finds the campaign's
    // time; that path does not copy it again.
    CopyVipCampaignTime();
    Subscribe(&OfflineIncomeSystem::OnLocationLoaded);
}

// Focus and pause can both report the same return. A settled payout stamps the progress, so the
// second call measures almost no time and pays nothing more.
void OfflineIncomeSystem::OnApplicationFocus(bool isFocused) {
    if (isFocused) OnReturn();
}

void OfflineIncomeSystem::OnApplicationPause(bool isPaused) {
    if (!isPaused) OnReturn();
}

void OfflineIncomeSystem::ConsumeBonusMultiplier() {
    if (std::exchange(_isBonusMultiplierAvailable, false)) _currentReceivedIncome = 0;
}

void OfflineIncomeSystem::CompensateAfterIap(float income, float time) {
    const auto defaultWindow =
        static_cast<float>(Get::Service<OfflineIncomeTimingService>()->DefaultOfflineTimeSeconds());
    const float extra = std::min(time - defaultWindow, OfflineWindowHere());
    // An absence within the default window gives zero or less and ends here. The test for 0 keeps
    // the division below valid.
    if (extra <= 1 || defaultWindow == 0) return;

    // The income is taken as spread evenly over the default window: 600 coins over 7200 seconds,
    // with 1800 extra seconds, pay 150.
    const float amount = extra * income / defaultWindow;
    PayOfflineCoins(amount);
    Publish(EventViewRewardClaimEffect{.RewardDataEntity =
                                           Make<SoftCurrencyRewardEntity>(ToInt(amount))});
}

void OfflineIncomeSystem::OnLocationLoaded(const EventLocationLoaded& e) {
    const std::int64_t start = e.Model->LastUnixTime;
    // A stamp of 0 means that the location has none yet. Zero seconds are still passed on, because
    // the branch for short absences publishes an event.
    const bool isDue = start != 0 && Get::Service<TutorialSystem>()->IsStartTutorialPassed();
    ProduceOfflineIncome(isDue ? SecondsSince(start) : 0);
}

// While no location is built there is nothing to price; its load pays that absence.
void OfflineIncomeSystem::OnReturn() {
    if (!Get::Service<ProgressStorageService>()->IsProgressInited()) return;
    if (!Get::Service<LocationLoadService>()->IsLocationBuilt()) return;
    CopyVipCampaignTime();
    if (!LiveProgress() || Get::Service<TutorialSystem>()->IsAnyTutorialActive()) return;
    // This reads the stamp of the whole progress, while a location load reads the location's own;
    // a payout moves both if the loaded location is the active one.
    ProduceOfflineIncome(SecondsSince(LiveProgress()->UnixTime));
}

void OfflineIncomeSystem::CopyVipCampaignTime() {
    _vipCampaignTimeToConsume = LiveProgress()->VipCampaignLeftTime;
}

void OfflineIncomeSystem::ProduceOfflineIncome(float time) {
    if (time < ShortestPaidAbsence) return PublishOnView(EventUnlockBundleViewService{});
    switch (Get::ViewVars().CurrentLocationType.Value()) {
    case LocationType::Regular: return PayRegular(time);
    case LocationType::BreweryEvent:
        return PaySales(time, ResourceType::Beer, PopupType::BreweryOfflineIncomeWindow);
    case LocationType::ChocolateEvent:
        return PaySales(time, ResourceType::Chocolate, PopupType::ChocolateOfflineIncomeWindow);
    case LocationType::FishingEvent: return PayFishing(time);
    case LocationType::WizardryEvent: return PayWizardry(time);
    // Other kinds neither pay nor stamp, and publish nothing.
    default: return;
    }
}

// The recalculation comes before the estimate, which draws on the same service. Resignations are
// judged by the old balance plus the income, before any spending is deducted.
void OfflineIncomeSystem::PayRegular(float time) {
    const Absence absence = BeginPayout(time);
    Get::Service<AverageEconomicsService>()->TryRecalculate();
    const float income = RegularIncome(absence.Hours);
    const ResignLookup resignations =
        Get::Service<OfflineEmployeeResignService>()->TryResign(absence.Coins + income);
    const Settlement paid = Settle(absence, income);

    // Captured by value, since the window may open long after this call has returned.
    OpenReport(PopupType::OfflineIncomeWindow, [=](OfflineIncomeWindow& window) {
        window.Set(income, paid.Spending, paid.Result, time, resignations);
    });
}

// Coins are the balance before anything is paid. Hours are real time cut to the location's window,
// and GameHours are the same span in game time: 10 hours away with a window of 2 and a factor of
// 60 give 2 and 120.
OfflineIncomeSystem::Absence OfflineIncomeSystem::BeginPayout(float time) {
    const float coins = Get::Service<CurrencySystem>()->GetCurrency(CurrencyType::Soft);
    _isBonusMultiplierAvailable = true;
    const float hours = std::min(time / SecondsPerHour, OfflineWindowHere() / SecondsPerHour);
    return {.Coins = coins,
            .Hours = hours,
            .GameHours = hours * Get::Settings().Gameplay->GameTimeFactor};
}

// The campaign and manager shares are added before the two card bonuses multiply the sum. With
// 1000 earned, 500 from campaign hours at a multiplier of 1, a manager bonus of 1 and card bonuses
// of 0.1 and 0.2, the result is 2500 * 1.1 * 1.2 = 3300.
float OfflineIncomeSystem::EventIncome(float earned, float hours, LocationType kind) const {
    const float vipHours = std::min(_vipCampaignTimeToConsume / SecondsPerHour, hours);
    // This second estimate replaces figures that the service kept from the first one, such as fish
    // weight and bread, so a caller that needs those must read them beforehand.
    const float vipIncome = Get::Service<AverageEconomicsService>()->GetOfflineIncomePerGameHour(
        vipHours * Get::Settings().Gameplay->GameTimeFactor);
    const float manager = Get::Service<PaidOfferService>()->DoubleProfitBonus(kind);
    const CardBonusService& cards = *Get::Service<CardBonusService>();
    return (earned + vipIncome * Get::Settings().Economy->VipCampaignEarningsBonusMult +
            earned * manager) *
           (1 + cards.GetBonusForBonusType(CardBonusType::OfflineIncome)) *
           (1 + cards.GetVisitorCumulativeOfflineBonus());
}

OfflineIncomeSystem::Settlement OfflineIncomeSystem::Settle(const Absence& absence, float income) {
    // The upper bound keeps the balance from falling below zero: with 100 coins, 50 of income and
    // 400 of raw spending, the spending becomes 150, the result -100, and the wallet ends at 0.
    const float spending =
        Clamp(absence.GameHours *
                  Get::Service<AverageEconomicsService>()->CurrentAverageSpendingPerGameHour(),
              0.0f, absence.Coins + income);
    const float result = income - spending;
    PayOfflineCoins(result);
    StampPayout();
    _currentReceivedIncome = income;
    Publish(EventOfflineIncome{
        .IncomeAmount = income, .SpendingAmount = spending, .ResultAmount = result});
    return {.Spending = spending, .Result = result};
}

// A payout at a location's load comes while the loading picture still covers the inn: the report
// waits in the queue of windows for a free screen, ahead of whatever else waits there. A later
// payout replaces a report that is still waiting (its money has been paid either way).
void OfflineIncomeSystem::OpenReport(PopupType type,
                                     std::function<void(OfflineIncomeWindow&)> fill) {
    const auto queue = Get::Service<PopupQueueService>();
    queue->RemoveFromQueue(type);
    // Runs once the queue gives this report its turn, so everything that `fill` uses must be held
    // by value.
    auto show = [this, type, fill = std::move(fill)] {
        const auto window = PopupManager::Instance()->GetPopupByType<OfflineIncomeWindow>(type);
        window->Show();
        fill(*window);
        window->CompensateAfterIap.Add(this, &OfflineIncomeSystem::CompensateAfterIap);
    };
    queue->RequestPopupShow(type, {}, {this, std::move(show)}, ReportPriority);
}

// Stamped before anything that can fail, so that the absence is never paid twice. The location's
// own stamp moves too: the next start pays from it, and the save that follows the payout may be
// written before the next second stamps it.
void OfflineIncomeSystem::StampPayout() {
    const std::int64_t now = DateTimeUtils::GetCurrentUnixTime();
    LiveProgress()->UnixTime = now;
    const std::string& here = Get::Service<LocationLoadService>()->CurrentLocationId();
    // A loaded location that is not the active one keeps its old stamp.
    if (here == LiveProgress()->ActiveLocation) {
        if (const auto* location = LiveProgress()->Locations.Find(here))
            (*location)->LastUnixTime = now;
    }
}

void OfflineIncomeSystem::OpenEventReport(PopupType type, int amount, float income,
                                          const Settlement& paid, float time,
                                          const ResignLookup& resignations) {
    OpenReport(type, [=](OfflineIncomeWindow& window) {
        // The cast is not checked at run time, so `type` must name a window derived from
        // `BaseEventOfflineIncomeWindow`.
        static_cast<BaseEventOfflineIncomeWindow&>(window).Set(amount, income, paid.Spending,
                                                               paid.Result, time, resignations);
    });
}

void OfflineIncomeSystem::PaySales(float time, ResourceType product, PopupType windowType) {
    const Absence absence = BeginPayout(time);
    AverageEconomicsService& economics = *Get::Service<AverageEconomicsService>();
    economics.TryRecalculate();
    const float income = EventIncome(economics.GetOfflineIncomePerGameHour(absence.GameHours),
                                     absence.Hours, Get::ViewVars().CurrentLocationType.Value());
    const ResignLookup resignations =
        Get::Service<OfflineEmployeeResignService>()->TryResign(absence.Coins + income);

    // What was sold counts as sales, and the stock is what is left after the refill.
    ResourceSystem& resources = *Get::Service<ResourceSystem>();
    int stock = static_cast<int>(resources.GetResource(product));
    // The call returns the units sold and leaves the remaining stock in `stock`, which is written
    // back below. Any product other than chocolate takes the second formula.
    const int sold = product == ResourceType::Chocolate
                         ? economics.GetOfflineSellChocolate(absence.GameHours, stock)
                         : economics.GetOfflineSellBear(absence.GameHours, stock);
    Publish(
        EventResourceSpendingProduced{.ResourceType = product, .Amount = static_cast<float>(sold)});
    resources.SetResources(product, static_cast<float>(stock));

    // `Settle` runs while the arguments are evaluated, so the coins are paid and the absence is
    // stamped before the report is queued.
    OpenEventReport(windowType, sold, income, Settle(absence, income), time, resignations);
}

// Unlike the event estimate, this takes the rate of a single game hour and scales it. For 2 hours,
// a factor of 10 and a rate of 5 the base is 100; 1 campaign hour at a multiplier of 1 adds 50, a
// manager bonus of 0.5 adds 50, and a card bonus of 0.1 lifts the 200 to 220.
float OfflineIncomeSystem::RegularIncome(float hours) const {
    const float timeFactor = Get::Settings().Gameplay->GameTimeFactor;
    const float gameHours = hours * timeFactor;
    const float vipHours = std::min(_vipCampaignTimeToConsume / SecondsPerHour, hours);
    const float rate = Get::Service<AverageEconomicsService>()->GetOfflineIncomePerGameHour(1);
    const float vip =
        rate * vipHours * timeFactor * Get::Settings().Economy->VipCampaignEarningsBonusMult;
    const float manager =
        gameHours * rate *
        Get::Service<PaidOfferService>()->DoubleProfitBonus(LocationType::Regular);

    const CardBonusService& cards = *Get::Service<CardBonusService>();
    return (gameHours * rate + vip + manager) *
           (1 + cards.GetBonusForBonusType(CardBonusType::OfflineIncome)) *
           (1 + cards.GetVisitorCumulativeOfflineBonus());
}

} // namespace Source

namespace Source {

// Credits a location for the time between its last stamp and the end of its event, without coins
// or a report window.
void OfflineIncomeSystem::CheckOfflineBonusForCloseEvent(int eventEndTime,
                                                         LocationModel& location) {
    if (!LiveProgress() || location.LastUnixTime == 0) return;
    // Widened to 64 bits before the subtraction. A stamp later than the event's end gives a
    // negative span, which the clamp below turns into 0 hours.
    const float seconds = static_cast<float>(std::int64_t{eventEndTime} - location.LastUnixTime);
    // Moved to the event's end before crediting, so a second call with the same end finds no time
    // left to credit.
    location.LastUnixTime = eventEndTime;

    const float window =
        Get::Service<OfflineIncomeTimingService>()->FullOfflineSeconds(location.LocationType);
    const float hours = Clamp(seconds / SecondsPerHour, 0.0f, window / SecondsPerHour);
    switch (location.LocationType) {
    case LocationType::BreweryEvent:
        return CreditSales(location, hours, ResourceType::Beer,
                           {"TurnoverMax", "OverCapMelt", "Turnover"});
    case LocationType::ChocolateEvent:
        return CreditSales(location, hours, ResourceType::Chocolate,
                           {"TurnoverMax_Choc", "OverCapMelt_Choc", "Turnover_Choc"});
    case LocationType::FishingEvent: return CreditFishing(location, hours);
    case LocationType::WizardryEvent: return CreditWizardry(location, hours);
    default: return;
    }
}

// Sales run at the capped rate while the stock above the cap melts away, and at the plain rate
// after that.
void OfflineIncomeSystem::CreditSales(LocationModel& location, float hours, ResourceType type,
                                      const std::array<std::string_view, 3>& keys) {
    float& sold = location.TimeLimitedData->ResourcesSold.GetOrAdd(type);
    const float before = sold;
    // The keys come in a fixed order: capped rate, game hours until the surplus has melted, plain
    // rate. Swapped keys would still parse and give wrong sales.
    const float turnoverMax = SavedFloat(location, std::string(keys[0]));
    const float overCapMelt = SavedFloat(location, std::string(keys[1]));
    const float turnover = SavedFloat(location, std::string(keys[2]));
    const float gameHours = hours * Get::Settings().Gameplay->GameTimeFactor;
    // With a capped rate of 10, 3 hours of melting and a plain rate of 4, 5 game hours add 10 * 3
    // + 4 * 2 = 38. After only 2 game hours the second part would be negative, so it is held at 0
    // and 20 are added.
    sold += turnoverMax * std::min(overCapMelt, gameHours) +
            std::max(0.0f, turnover * (gameHours - overCapMelt));
    Publish(EventResourceSalesChanged{.Type = type,
                                      .Value = sold,
                                      .PreviousValue = before,
                                      .LocationId = location.Id.value_or("")});
}

namespace {

// The row of the fishing balance for the progress that the location last saved; the balance data
// stays loaded, so the row outlives the call.
const FishingPostEventCalculationData* FishingRowOf(const LocationModel& location) {
    if (!location.TimeLimitedData) return nullptr;
    const std::string* progressText =
        location.TimeLimitedData->CustomEventKey.Find("LastLocationProgress");
    // Text that is missing or no number yields no row, unlike `SavedFloat`, which would read it as
    // progress 0.
    const std::optional<float> progress = progressText ? ParseFloat(*progressText) : std::nullopt;
    if (!progress) return nullptr;
    const auto info = Get::Service<LocationsCacheSystem>()->GetData(location.Id.value_or(""));
    const auto economy =
        info ? LocationInfoUtil::GetLocationEconomy<FishingLocationEventEconomy>(*info) : nullptr;
    if (!economy || economy->PostEventCalculationData.IsEmpty()) return nullptr;

    const FishingPostEventCalculationData* row = &economy->PostEventCalculationData.First();
    for (const auto& candidate : economy->PostEventCalculationData) {
        // The rows must be sorted by rising progress, as the search stops at the first one that is
        // too high. With thresholds of 0, 10 and 25, a progress of 10 or 12 picks the row of 10; a
        // progress below the first threshold keeps the first row.
        if (candidate.PlayerLocationProgress > *progress) break;
        row = &candidate;
    }
    return row;
}

std::optional<float> WizardryTurnoverOf(const LocationModel& location) {
    if (!location.TimeLimitedData) return std::nullopt;
    const std::string* text = location.TimeLimitedData->CustomEventKey.Find("Turnover");
    return text ? ParseFloat(*text) : std::nullopt;
}

} // namespace

// Uses the same row and rate as the credit methods below, so that a forecast matches what they
// add. The result is per real hour: a turnover of 2 at a factor of 10 gives 20, and
// `CreditWizardry` adds 60 for 3 hours.
std::optional<float>
OfflineIncomeSystem::EventPointsPerHourAway(const LocationModel& location) const {
    switch (location.LocationType) {
    case LocationType::FishingEvent: {
        const FishingPostEventCalculationData* row = FishingRowOf(location);
        if (!row) return std::nullopt;
        return static_cast<float>(row->EventProgressIncrementPerHour);
    }
    case LocationType::WizardryEvent: {
        const std::optional<float> turnover = WizardryTurnoverOf(location);
        if (!turnover) return std::nullopt;
        return Get::Settings().Gameplay->GameTimeFactor * *turnover;
    }
    default: return std::nullopt;
    }
}

void OfflineIncomeSystem::CreditFishing(LocationModel& location, float hours) {
    const auto& keys = location.TimeLimitedData->CustomEventKey;
    const FishingPostEventCalculationData* row = FishingRowOf(location);
    if (!row) return;

    float& fish = location.TimeLimitedData->ResourcesCurrent.GetOrAdd(ResourceType::Fish);
    const float before = fish;
    // The row's rate is per real hour, so the game time factor plays no part here.
    fish += hours * static_cast<float>(row->EventProgressIncrementPerHour);
    Publish(EventResourceChanged{.Type = ResourceType::Fish,
                                 .Value = fish,
                                 .PreviousValue = before,
                                 .LocationId = location.Id.value_or("")});

    const std::string* ids = keys.Find("FishingEventFishIds");
    if (!ids) return;
    const auto collectibles = Get::Service<CollectibleService>();
    for (const std::string& id : Split(*ids, ',')) {
        const auto item = collectibles->GetCollectibleItemViewOriginById(id);
        // An id that yields no item counts as common and takes the boot count, as does any rarity
        // not named below.
        const RarityType rarity = item ? item->RarityType() : RarityType::Common;
        const int perHour = rarity == RarityType::Rare        ? row->FishCaughtRare
                            : rarity == RarityType::Epic      ? row->FishCaughtEpic
                            : rarity == RarityType::Legendary ? row->FishCaughtLegendary
                                                              : row->FishCaughtBoot;
        // Fractions are dropped: 2.5 hours at 3 an hour make 7.5 and give 7. The event goes out
        // even for a count of 0.
        PublishOnView(EventCollectibleObtain{
            .CollectibleId = id, .Count = static_cast<int>(hours * static_cast<float>(perHour))});
    }
}

void OfflineIncomeSystem::CreditWizardry(LocationModel& location, float hours) {
    const std::optional<float> turnover = WizardryTurnoverOf(location);
    if (!turnover) return;
    float& points =
        location.TimeLimitedData->ResourcesCurrent.GetOrAdd(ResourceType::WizardryPoints);
    const float before = points;
    // The turnover is per game hour, hence the factor.
    points += hours * Get::Settings().Gameplay->GameTimeFactor * *turnover;
    Publish(EventResourceChanged{.Type = ResourceType::WizardryPoints,
                                 .Value = points,
                                 .PreviousValue = before,
                                 .LocationId = location.Id.value_or("")});
}

} // namespace Source
