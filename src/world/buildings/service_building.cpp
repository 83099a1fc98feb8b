/*
 * Works out prices, salaries, service times and earnings of staffed buildings from their economy
 * record, the card bonuses and the employee count, and mirrors them into the view origin. Staff
 * changes all pass through SetTargetEmployeesCount, which keeps the salary total and the capacity
 * in step. On payday UpdateActivity raises the spending signal and marks the salary as pending;
 * OnPeriodicSpendingHandled ends that state and lets unpaid employees resign. A served guest
 * enters through SuccessfulUseAction. Production buildings turn staff into a boost of their hourly
 * output, and fishing buildings publish an event of their own before the common steps.
 */
#include "world/buildings/service_building.h"

#include "cards/model/fishing_events.h"
#include "characters/guests/guest_character_ai.h"
#include "characters/views/guest_character_view.h"
#include "core/scene/coroutine_helper.h"
#include "core/utilities/enum_utils.h"
#include "presentation/buildings/building_view.h"
#include "state/model/events/resource_events.h"
#include "state/wallet/currency_system.h"
#include "world/buildings/card_bonuses.h"
#include "world/interactables/interactable_object.h"

namespace Source {

namespace {

// By how much a service is shortened when every upgrade stands at its last level.
constexpr float FullSpeedUp = 0.8f;
constexpr int MinutesPerDay = 24 * 60;

} // namespace

void ServiceBuilding::Initialize() {
    Building::Initialize();
    Origin().ServiceType = ServiceType();
    // The minimum staff is present from the start rather than hired, so no hire signals are
    // raised. The call also fills in the total salary and the serving capacity.
    SetTargetEmployeesCount(BuildingEconomy().MinEmployees, false);
    AnnouncePrimaryStat(BuildingPrimaryStatType::BonusServiceSpeed);
}

Shared<BuildingViewOrigin> ServiceBuilding::CreateViewOrigin() const {
    return Make<ServiceBuildingViewOrigin>();
}

BuildingType ServiceBuilding::GetBuildingType() const {
    using enum BuildingServiceType;
    // clang-format off
    switch (ServiceType()) {
    case Reception: return BuildingType::Reception;
    case Restaraunt: return BuildingType::Food;
    case Bar: return BuildingType::Drinks;
    case Cleaning: return BuildingType::Cleaning;
    case Bath: case InquisitionSpa: case Spa: case Beach: return BuildingType::SpaService;
    case Coliseum: case Fitness: case Kayaking: case Gym: return BuildingType::FitnessService;
    case Fishing: case Diving: case AngryGoose: case Pottery: case DragonHunt: case FishingDiving:
    case FishingBig: case Surfing: case Maze: return BuildingType::Entertainment;
    case Production: return BuildingType::Production;
    case Export: return BuildingType::Export;
    case Classroom: case ClassroomBeastCare: case ClassroomAlchemy: case ClassroomSpells:
        return BuildingType::Classroom;
    // Has no category, so it leaves the switch and ends in the throw below.
    case Storage: break;
    }
    // clang-format on
    throw ArgumentError("You must select the type of building to service");
}

void ServiceBuilding::InitBaseStats() {
    Building::InitBaseStats();
    AddBaseStat(BuildingPrimaryStatType::Income, BuildingEconomy().BaseIncome);
    AddBaseStat(BuildingPrimaryStatType::ProductionAmount, BuildingEconomy().ResourceGeneration);
}

void ServiceBuilding::InitEconomy() {
    Building::InitEconomy();
    const ServiceBuildingEconomy& economy = BuildingEconomy();
    ServiceBuildingViewOrigin& origin = Origin();
    origin.MinEmployees.SetValue(economy.MinEmployees);
    origin.MaxEmployees.SetValue(economy.MaxEmployees);
    // The salary already includes card bonuses, so TryRecalculatePetBonus has to set this value
    // again when they change.
    origin.EmployeeSalary.SetValue(EmployeeSalary());
    origin.EmployeeHirePrice = economy.EmployeeHirePrice;
    origin.WorkingHours = economy.WorkingHours;
    origin.ResourceType = economy.ResourceConsumptionType;
    origin.ResourceGenerationType = economy.ResourceGenerationType;
    origin.ResourceConsumption.SetValue(economy.ResourceConsumption);
    origin.ResourceGeneration.SetValue(economy.ResourceGeneration);
    UpdatePurchasePrice();
}

void ServiceBuilding::UpdatePurchasePrice() {
    // A bonus of 0.1 turns a price of 500 into 450.
    SetPurchasePrice((1 - CardBonuses::Of(CardBonusType::BuildingPriceCost)) *
                     static_cast<float>(BuildingEconomy().PurchasePrice));
}

// Refreshes each stored value that card bonuses feed: service speed, purchase price, salary total
// and the salary shown. A new value that depends on cards and is stored rather than computed on
// demand belongs here too.
void ServiceBuilding::TryRecalculatePetBonus() {
    Building::TryRecalculatePetBonus();
    AnnouncePrimaryStat(BuildingPrimaryStatType::BonusServiceSpeed);
    UpdatePurchasePrice();
    UpdateTotalSalary();
    Guarded([&] { Origin().EmployeeSalary.SetValue(EmployeeSalary()); });
}

float ServiceBuilding::GetTotalPetBuildingBonus() const {
    return Building::GetTotalPetBuildingBonus() + GetPetIncomeBonus();
}

float ServiceBuilding::GetSupervisorIncomeBonus() const {
    return CardBonuses::OfSupervisor(CardBonusType::SupervisorServiceProfit, BuildingId());
}

float ServiceBuilding::GetPetIncomeBonus() const {
    // Categories without an entry, such as cleaning, get no card of their own but can still
    // receive the bonuses added below.
    static const Map<BuildingType, CardBonusType> incomeCards{
        {BuildingType::Reception, CardBonusType::RegistrationChestIncome},
        {BuildingType::Food, CardBonusType::FoodIncome},
        {BuildingType::Drinks, CardBonusType::DrinkIncome},
        {BuildingType::Entertainment, CardBonusType::EntertainmentIncome},
        {BuildingType::SpaService, CardBonusType::SpaIncome},
        {BuildingType::FitnessService, CardBonusType::FitnessIncome}};
    const CardBonusType* card = incomeCards.Find(GetBuildingType());
    float bonus = card ? CardBonuses::Of(*card) : 0;
    // Spell classes share the Classroom category with other classes, so their card is matched by
    // service type instead of through the map.
    if (ServiceType() == BuildingServiceType::ClassroomSpells) {
        bonus += CardBonuses::Of(CardBonusType::SpellClassIncome);
    }
    // The parts are added, not multiplied: a card of 0.1, a supervisor of 0.05 and a beer bonus of
    // 0.2 give 0.35.
    bonus += GetSupervisorIncomeBonus();
    if (ResourceSpendingType() == ResourceType::Beer) {
        bonus += CardBonuses::Of(CardBonusType::BeerPriceIncrease);
    }
    return bonus;
}

float ServiceBuilding::GetSpeedBonus() const {
    using enum CardBonusType;
    const float supervisor = CardBonuses::OfSupervisor(SupervisorServiceSpeed, BuildingId());
    // clang-format off
    switch (GetBuildingType()) {
    case BuildingType::Reception: return supervisor + CardBonuses::Of(RegistrationSpeed);
    case BuildingType::Food: return supervisor + CardBonuses::Of(KitchenSpeed);
    case BuildingType::Drinks: return supervisor + CardBonuses::Of(BarmanSpeed);
    case BuildingType::Cleaning: return supervisor + CardBonuses::Of(CleaningSpeed);
    // These have no speed card, so the supervisor is their only source of speed.
    case BuildingType::FitnessService: case BuildingType::Classroom: return supervisor;
    // Export uses its card alone; the supervisor bonus is left out.
    case BuildingType::Export: return CardBonuses::Of(IncreasesExportLoadingSpeed);
    default: return 0;
    }
    // clang-format on
}

// Turns the upgrade speed stat into a service duration. If the last levels sum to 40 and the value
// is 20, the speed-up is 20 / 40 * 0.8 = 0.4. With a base duration of 10 and a speed bonus of
// 0.25, the result is 0.6 * 10 * 0.75 = 4.5.
void ServiceBuilding::OnPrimaryStatSet(BuildingPrimaryStatType type, float value) {
    if (type != BuildingPrimaryStatType::BonusServiceSpeed) return;
    // The sum of the last levels is the value that earns the full speed-up. Null upgrade entries
    // count as 0.
    const float fullSpeed = BuildingEconomy().Upgrades.Sum([&](const auto& upgrade) {
        return upgrade ? upgrade->StatAt(upgrade->Levels.Count(), type) : 0.0f;
    });
    // Without upgrades for this stat the sum is 0, and the division must be skipped.
    const float speedUp = fullSpeed == 0 ? 0 : value / fullSpeed * FullSpeedUp;
    SetSecondaryStat(BuildingSecondaryStatType::ServiceDuration,
                     (1 - speedUp) * BuildingEconomy().BaseServiceDuration * (1 - GetSpeedBonus()));
}

void ServiceBuilding::SetIsWorking(bool isWorking) {
    _isWorking = isWorking;
    Guarded([&] { Origin().IsWorking.SetValue(isWorking); });
}

int ServiceBuilding::PreworkingTime() const {
    const Handle<BuildingView> view = Get::ViewVars().BuildingViews.GetOr(BuildingId());
    // A building that has no view yet gets no preparation time.
    return view ? view->PreworkingTime() : 0;
}

GameDayTimeInterval ServiceBuilding::OpeningWindow() const {
    // A copy, so the shift below leaves the economy record as it is. Opening at 9:45 with 30
    // minutes of preparation becomes 9:15.
    GameDayTimeInterval window = BuildingEconomy().WorkingHours;
    window.Time1.Minute -= PreworkingTime();
    return window;
}

// An end between two calls, such as 23:59, is rounded up to the next one.
void ServiceBuilding::UpdateActivity(TimeSpan gameTime) {
    const int end = BuildingEconomy().WorkingHours.Time2.TotalMinutes();
    // An end at 23:59 is minute 1439, and (1439 + 14) / 15 * 15 gives 1440. An end at 18:00 is
    // minute 1080 and stays 1080.
    const int payday = (end + ActivityStepMinutes - 1) / ActivityStepMinutes * ActivityStepMinutes;
    const GameDayTime now{gameTime.Hours(), gameTime.Minutes()};
    // The remainder turns 1440 into 0, so that payday falls at midnight. The minute must match
    // exactly, which is why the end is rounded to the grid on which this method is called. A
    // salary still pending is not asked for again.
    if (now.TotalMinutes() != payday % MinutesPerDay || !IsOpen() || _isSalaryPending) return;
    // Set before the signal: a listener may settle the salary at once through
    // OnPeriodicSpendingHandled, and setting the flag afterwards would leave it pending for good.
    _isSalaryPending = true;
    OnCustomPeriodicSpending(this, TotalSalary());
}

int ServiceBuilding::CurrentServingCapacity() const {
    return _employeeCount * BuildingEconomy().ServedGuestsPerEmployee;
}

int ServiceBuilding::MaxServingCapacity() const {
    return MaxEmployeeCount() * BuildingEconomy().ServedGuestsPerEmployee;
}

float ServiceBuilding::EmployeeSalary() const {
    // The two savings are added and held between 0 and 1, so the salary cannot turn negative or
    // rise above the record. Savings of 0.3 and 0.2 halve a salary of 100 to 50.
    const float saving =
        CardBonuses::Of(CardBonusType::SalaryCost) +
        CardBonuses::OfSupervisor(CardBonusType::SupervisorSalaryCost, BuildingId());
    const float salary = (1 - Clamp01(saving)) * BuildingEconomy().EmployeeSalary;
    if (ServiceType() != BuildingServiceType::Restaraunt) return salary;
    // Applied on top of the other savings: 50 with a reduction of 0.1 becomes 45.
    return salary * (1 - CardBonuses::Of(CardBonusType::CooksSalaryReduction));
}

// The total is stored, so this must run whenever the employee count or a salary bonus changes.
void ServiceBuilding::UpdateTotalSalary() {
    _totalSalary = EmployeeSalary() * static_cast<float>(_employeeCount);
    Guarded([&] { Origin().EmployeeTotalSalary.SetValue(_totalSalary); });
}

// Sets the count without checking limits; hiring, firing and resigning check them before they
// call. With `fireEvents` false the count and view still change, but the signals for single
// employees stay silent.
void ServiceBuilding::SetTargetEmployeesCount(int count, bool fireEvents) {
    // The new count is stored first because the salary total and the serving capacity below are
    // computed from it.
    const int oldCount = std::exchange(_employeeCount, count);
    UpdateTotalSalary();
    Guarded([&] { Origin().ServiceCapacity.SetValue(CurrentServingCapacity()); });
    // Comes before the view count, so a production building has its new boost in place when
    // observers of CurrentEmployees react.
    OnEmployeesCountChanged(count);
    Guarded([&] { Origin().CurrentEmployees.SetValue(count); });
    if (!fireEvents) return;
    // At most one of the two loops runs. Going from 2 to 5 signals three hires, going from 5 to 4
    // one dismissal.
    for (int i = oldCount; i < count; ++i) OnHireEmployee();
    for (int i = count; i < oldCount; ++i) OnFireEmployee();
}

void ServiceBuilding::TryHireEmployee(const std::function<bool()>& condition) {
    // An empty condition counts as consent. A condition that returns false leaves the staff
    // unchanged.
    if (_employeeCount >= MaxEmployeeCount() || (condition && !condition())) return;
    SetTargetEmployeesCount(_employeeCount + 1, true);
}

void ServiceBuilding::TryFireEmployee() {
    if (_employeeCount <= BuildingEconomy().MinEmployees) return;
    SetTargetEmployeesCount(_employeeCount - 1, true);
}

int ServiceBuilding::TryResignEmployees() {
    return TryResignEmployees(Get::Service<CurrencySystem>()->GetCurrency(CurrencyType::Soft));
}

// Takes one salary after another from the given amount and counts those that push it below zero.
// With 250, a salary of 100 and 4 employees, the rest runs 150, 50, -50, -150, so 2 are unpaid.
int ServiceBuilding::TryResignEmployees(float currency) {
    int unpaid = 0;
    for (int i = 0; i < _employeeCount; ++i) {
        currency -= BuildingEconomy().EmployeeSalary;
        if (currency < 0) ++unpaid;
    }
    // The minimum staff stays even when unpaid: 2 unpaid out of 4 with a minimum of 3 means that 1
    // resigns.
    const int resigned = std::min(unpaid, _employeeCount - BuildingEconomy().MinEmployees);
    if (resigned <= 0) return 0;
    // Resignations have their own signal, which carries the total, so the dismissal signal is held
    // back.
    SetTargetEmployeesCount(_employeeCount - resigned, false);
    OnEmployeeResign(resigned);
    return resigned;
}

float ServiceBuilding::GetActiveIncome(bool ignoreBonuses) const {
    return GetPrimaryStatValue(BuildingPrimaryStatType::Income) * EarningsMultiplier(ignoreBonuses);
}

void ServiceBuilding::SuccessfulUseAction(GuestCharacterAI& guestCharacterAi) {
    // Only the charge is skipped for entertainment; the produced resource and the final signal
    // still follow.
    if (guestCharacterAi.LastTargetAction != InteractableObjectActionType::Entertainment) {
        ChargeGuest(guestCharacterAi);
    }
    // Default stands for no resource.
    if (Origin().ResourceGenerationType != ResourceType::Default) {
        ViewEventBus::Publish(EventResourceIncomeProduced{
            .ResourceType = Origin().ResourceGenerationType,
            .ResourceAmount = GetPrimaryStatValue(BuildingPrimaryStatType::ProductionAmount)});
    }
    OnSuccessfulAIAction(&guestCharacterAi, GetViewOrigin().As<ServiceBuildingViewOrigin>());
}

// The income is a product of factors: 10 with a point bonus of 1.5 and a guest bonus of 2 gives
// 30, and a card bonus of 0.1 raises it to 33.
void ServiceBuilding::ChargeGuest(GuestCharacterAI& guest) const {
    const Shared<InteractableObject>& point = guest.LastInteractTarget;
    // Without a last target the factor is neutral.
    const float pointBonus = point ? point->InteractionBonus : 1;
    const float guestBonus = guest.Character->ViewOrigin->EpicMultiplayer;
    float income = GetActiveIncome(false) * pointBonus * guestBonus;
    const CardType card = EnumUtils::GetCardTypeFromSkinType(guest.Character->ViewOrigin->SkinType);
    if (card != CardType::None) {
        income *= 1 + Get::Service<CardBonusService>()->GetBonusForCardType(card);
    }

    Get::Service<CurrencySystem>()->ModifyCurrency(
        CurrencyType::Soft, income, "Income",
        {Format("CharacterIncome(Service_{0})", ServiceType())}, CoinsOperationType::Earn, true);
    // Looks at the point and the guest only; a card bonus raises the income without marking it as
    // boosted.
    const bool isBoosted = pointBonus > 1 || guestBonus > 1;
    // The amount and the boost flag are captured by value, since these locals are gone once the
    // function returns.
    CoroutineHelper::NextUpdate(
        {&guest, [=, &guest] { guest.Character->ProduceIncomeAnimation(income, isBoosted); }});
}

PeriodicMoneySpendingObjectType ServiceBuilding::PeriodicSpendingType() const {
    return PeriodicMoneySpendingObjectType::Salary;
}

// Spreads the daily total evenly: 240 a day shows as 10 an hour.
float ServiceBuilding::GetCurrentHourSpending() const { return _totalSalary / 24; }

void ServiceBuilding::OnPeriodicSpendingHandled() {
    // Allows the next payday. The resignations that follow are judged by the wallet balance at
    // this moment.
    _isSalaryPending = false;
    TryResignEmployees();
}

ResourceType ServiceBuilding::ResourceSpendingType() const {
    return BuildingEconomy().ResourceConsumptionType;
}

float ServiceBuilding::GetOneTimeResourceSpendAmount() const {
    const bool consumes = ResourceSpendingType() != ResourceType::Default;
    return consumes ? BuildingEconomy().ResourceConsumption : 0;
}

float ServiceBuilding::GetCurrentHourResourceSpending() const {
    return GetOneTimeResourceSpendAmount();
}

// The economy pointer is copied into the base, not moved, because the boost is read from it
// afterwards. It must not be null.
ProductionBuilding::ProductionBuilding(BuildingSite site, Shared<ProductionBuildingEconomy> economy)
    : ServiceBuilding(std::move(site), economy),
      _prodBoostPerEmployee(economy->ProductionBoostPerEmployee) {}

void ProductionBuilding::Initialize() {
    ServiceBuilding::Initialize();
    Origin().ResourceType = ResourceIncomeType();
}

Shared<BuildingViewOrigin> ProductionBuilding::CreateViewOrigin() const {
    return Make<ProductionBuildingViewOrigin>();
}

ProductionBuildingViewOrigin& ProductionBuilding::ProductionOrigin() const {
    // The cast relies on CreateViewOrigin making this very type; the two must change together.
    return static_cast<ProductionBuildingViewOrigin&>(Origin());
}

// Neither a base income nor a base production.
void ProductionBuilding::InitBaseStats() { Building::InitBaseStats(); }

// Called from SetTargetEmployeesCount. A boost of 0.05 per employee with 4 employees gives 0.2.
void ProductionBuilding::OnEmployeesCountChanged(int count) {
    const float boost = _prodBoostPerEmployee * static_cast<float>(count);
    Guarded([&] { ProductionOrigin().BoostFromEmployees.SetValue(boost); });
}

ResourceType ProductionBuilding::ResourceIncomeType() const {
    return BuildingEconomy().ResourceGenerationType;
}

float ProductionBuilding::GetResourceIncomePerGameHour(bool /*ignoreBonuses*/) const {
    const bool isBeer = ResourceIncomeType() == ResourceType::Beer;
    const float cardBonus = isBeer ? CardBonuses::Of(CardBonusType::IncreasesBeerPerHour) : 0;
    // An amount of 10 with a staff boost of 0.2 and a beer bonus of 0.1 gives 10 * 1.2 * 1.1 =
    // 13.2. The boost comes from the view origin, so it is as recent as the last staff change.
    return GetPrimaryStatValue(BuildingPrimaryStatType::ProductionAmount) *
           (1 + ProductionOrigin().BoostFromEmployees.Value()) * (1 + cardBonus);
}

FishingBuilding::FishingBuilding(BuildingSite site, Shared<FishingBuildingEconomy> economy)
    : ServiceBuilding(std::move(site), economy) {}

void FishingBuilding::SuccessfulUseAction(GuestCharacterAI& guestCharacterAi) {
    const Handle<GuestCharacterView>& view = guestCharacterAi.Character->CurrentView();
    // Published before the guest is charged. The transform is null when the guest has no view, so
    // subscribers must check it.
    ViewEventBus::Publish(EventFishingActionSuccess{
        .FishingBuildingEconomy = BaseEconomy().As<FishingBuildingEconomy>(),
        .Transform = view ? &view->GetNode() : nullptr});
    ServiceBuilding::SuccessfulUseAction(guestCharacterAi);
}

} // namespace Source
