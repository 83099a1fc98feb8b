/*
 * Keeps the upgrade levels of a building and carries each change through: the level picks its
 * active record, the stats are recalculated, the signal goes out, and the view origin follows.
 * `Initialize` fills the tables that the later queries read. Buying goes through `DoUpgrade`,
 * while loading and granting reach `SetUpgrade` without payment. Two level counts exist side by
 * side: the economy record has all levels, the view origin only those that the player's prestige
 * allows, and purchases go by the second.
 */
#include "world/buildings/building.h"

#include "features/model/prestige_origin.h"
#include "presentation/model/view_common_vars.h"
#include "state/model/save/location_model.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/energy_system.h"

namespace Source {

namespace {

int CurrentPrestigeLevel() {
    const Shared<PrestigeOrigin>& prestige = Get::ViewVars().PrestigeOrigin;
    return prestige ? prestige->PrestigeLevel : 0;
}

int ConsumptionAt(const BuildingUpgradeEconomy& upgrade, int level) {
    return ToInt(upgrade.StatAt(level, BuildingPrimaryStatType::Consumption));
}

} // namespace

Building::Building(BuildingSite site, Shared<BaseBuildingEconomy> economy)
    : _site(std::move(site)), _economy(std::move(economy)) {}

void Building::Initialize() {
    // Made first, because the steps below write into it.
    _viewOrigin = CreateViewOrigin();
    _viewOrigin->BuildingId = BuildingId();
    _viewOrigin->BuildingType = GetBuildingType();
    InitStats();
    for (const Shared<BuildingUpgradeEconomy>& upgrade : _economy->Upgrades) InitUpgrade(upgrade);
    InitPurchaseEnergy();
    Guarded([this] { InitEconomy(); });
}

void Building::InitUpgrade(const Shared<BuildingUpgradeEconomy>& upgrade) {
    if (!upgrade) {
        return Log::Error(
            Format("Upgrade is null in economy! BuildingId: {0}. Adding skipped.", BuildingId()));
    }
    const std::string& id = upgrade->Id;
    if (_upgrades.Contains(id)) {
        return Log::Error(
            Format("Duplicate upgrade! BuildingId: {0}. UpgradeId: {1}. Adding skipped.",
                   BuildingId(), id));
    }
    const auto isAllowed = [prestige = CurrentPrestigeLevel()](const auto& level) {
        return level.PrestigeLevel <= prestige;
    };
    // Prestige 1 with levels that need 0, 1 and 2 leaves a table of two levels. If the first level
    // already needs 2, the whole upgrade is left out of the maps, and later calls for it must
    // expect no entry.
    if (!upgrade->Levels.IsEmpty() && !isAllowed(upgrade->Levels.First())) return;

    // The level goes in before its record is looked up, because the lookup reads it from
    // `_upgrades` and would otherwise find 0 and give none.
    _upgrades.Add(id, upgrade->StartLevel);
    _activeUpgradeLevels.Add(id, GetUpgradeLevelInfo(id));
    // The table is indexed by level, with level 1 at index 0, so the filter relies on prestige
    // needs that do not fall from one level to the next.
    const BuildingViewOrigin::LevelTable levels = upgrade->Levels.Where(isAllowed).Select(
        [](const auto& level) { return Make<BuildingUpgradeLevelInfoWrapper>(level); });
    ApplyIncomeBonuses(id, levels);
    _viewOrigin->Upgrades.Set(id, upgrade->StartLevel);
    _viewOrigin->UpgradeIcons.Set(id, upgrade->IconId);
    _viewOrigin->UpgradeLevels.Set(id, levels);
}

// Counts also the upgrades that the player's prestige hides.
void Building::InitPurchaseEnergy() {
    const int upgrades = _economy->Upgrades.Sum([](const auto& upgrade) {
        return upgrade ? ConsumptionAt(*upgrade, upgrade->StartLevel) : 0;
    });
    // A base of 5 with start levels that consume 2 and 3 gives 10. Unlike `CalculateConsumption`,
    // this does not depend on the building being open.
    _purchaseEnergy = static_cast<float>(upgrades + _economy->BaseConsumption);
    _viewOrigin->BuildingPurchaseEnergy.SetValue(_purchaseEnergy);
}

void Building::InitEconomy() {
    _viewOrigin->EconomyId = _economy->Id;
    _viewOrigin->IconId = _economy->IconId;
}

void Building::SetState(BuildingState state) {
    // The exchange stores the new state and gives back the old one, so setting the same state
    // again sends no signal.
    if (std::exchange(_state, state) == state) return;
    OnState(state);
    Guarded([&] { _viewOrigin->State.SetValue(state); });
}

void Building::LoadFromModel(const Shared<BuildingModel>& model) {
    if (model) {
        Open();
        // A copy, because the handlers of an upgrade write the model.
        const Map<std::string, int> levels = model->Upgrades;
        for (const auto& [upgradeId, level] : levels) SetUpgrade(upgradeId, level);
    }
    // Needed even after the loop, because `SetUpgrade` recalculates only when a level changes.
    // Without a model the state and levels stay as they are.
    RecalculateStats();
}

void Building::SetPurchasePrice(float price) {
    _purchasePrice = price;
    Guarded([&] { _viewOrigin->BuildingPurchasePrice.SetValue(price); });
}

int Building::CalculateConsumption() const {
    // A closed building consumes nothing, not even its base.
    if (!IsOpen()) return 0;
    int consumption = _economy->BaseConsumption;
    for (const auto& [upgradeId, level] : _activeUpgradeLevels) {
        if (level)
            consumption += ToInt(level->Info.Stats.GetOr(BuildingPrimaryStatType::Consumption));
    }
    return consumption;
}

Shared<BuildingUpgradeEconomy> Building::GetUpgradeEconomy(const std::string& upgradeId) const {
    const Shared<BuildingUpgradeEconomy> upgrade = _economy->Upgrades.FirstOrDefault(
        [&](const auto& other) { return other && other->Id == upgradeId; });
    if (!upgrade) {
        Log::Error(Format("No matching upgrade economy found: building {0}, upgrade {1}",
                          BuildingId(), upgradeId));
    }
    return upgrade;
}

int Building::GetUpgradeMaxLevel(const std::string& upgradeId) const {
    const Shared<BuildingUpgradeEconomy> upgrade = GetUpgradeEconomy(upgradeId);
    return upgrade ? upgrade->Levels.Count() : 0;
}

Shared<BuildingUpgradeLevelInfoWrapper>
Building::GetUpgradeLevelInfo(const std::string& upgradeId) const {
    return GetUpgradeLevelInfo(upgradeId, GetUpgradeLevel(upgradeId));
}

Shared<BuildingUpgradeLevelInfoWrapper> Building::GetUpgradeLevelInfo(const std::string& upgradeId,
                                                                      int level) const {
    // Level 0 skips the search, so that an upgrade not yet bought gives none without a logged
    // error.
    const Shared<BuildingUpgradeEconomy> upgrade =
        level > 0 ? GetUpgradeEconomy(upgradeId) : nullptr;
    if (!upgrade) return nullptr;
    if (level > upgrade->Levels.Count()) {
        Log::Error(Format("Requested upgrade level is out of bounds. Building '{0}', upgrade '{1}'",
                          BuildingId(), upgradeId));
        // Asked for level 5 of 3, it logs the error and gives the third, at index 2.
        level = upgrade->Levels.Count();
    }
    return Make<BuildingUpgradeLevelInfoWrapper>(upgrade->Levels[level - 1]);
}

bool Building::IsHardCurrencyUpgrade(const std::string& upgradeId) const {
    const Shared<BuildingUpgradeEconomy> upgrade = GetUpgradeEconomy(upgradeId);
    return upgrade && upgrade->Levels.Any([](const auto& level) { return level.HardCurrency; });
}

void Building::ForeachUpgrade(const std::function<void(const std::string&, int)>& action) const {
    if (!action) return;
    for (const auto& [upgradeId, level] : _upgrades) action(upgradeId, level);
}

std::string Building::GetCheapestUpgradeId(bool includePremium) const {
    std::string cheapest;
    int lowestPrice = 0;
    for (const auto& [upgradeId, levels] : _viewOrigin->UpgradeLevels) {
        if (_viewOrigin->IsUpgradeMaxLevel(upgradeId)) continue;
        // The current level is also the index of the next one: at level 2, index 2 holds level 3.
        // Upgrades at their maximum are skipped before this.
        const BuildingUpgradeLevelInfo& next = levels[_viewOrigin->Upgrades.At(upgradeId)]->Info;
        if (next.PurchasePrice == 0 || (next.HardCurrency && !includePremium)) continue;
        // A lowest price of 0 means that none was found yet, which works because entries without a
        // price are skipped above. On a tie the first stays: of 300, 200 and 200, the second wins.
        if (lowestPrice != 0 && next.PurchasePrice >= lowestPrice) continue;
        cheapest = upgradeId;
        lowestPrice = next.PurchasePrice;
    }
    return cheapest;
}

// Only the levels that the player's prestige allows can be bought: no others have been priced.
bool Building::HasTierToUpgrade(const std::string& upgradeId) const {
    // `Contains` guards the two `At` calls, since an upgrade hidden by prestige has an economy
    // record but no entry here. With 5 levels of which 3 are allowed, level 3 gives false.
    return GetUpgradeEconomy(upgradeId) && _upgrades.Contains(upgradeId) &&
           _upgrades.At(upgradeId) < _viewOrigin->UpgradeLevels.At(upgradeId).Count();
}

int Building::GetTargetLevel(const std::string& upgradeId) const {
    // From level 1 of 4 allowed, the target is 4 with the max toggle on, and 2 with it off.
    return Get::ViewVars().IsMaxUpgradeSelected ? _viewOrigin->UpgradeLevels.At(upgradeId).Count()
                                                : _upgrades.At(upgradeId) + 1;
}

int Building::GetUpgradePrice(const std::string& upgradeId, int currentLevel) const {
    return Get::ViewVars().IsMaxUpgradeSelected
               ? _viewOrigin->GetBuildingUpgradeCumulativeCostToMaxLevel(upgradeId, currentLevel)
               : _viewOrigin->GetBuildingUpgradeCostForLevel(upgradeId, currentLevel);
}

bool Building::IsEnoughEnergy(const std::string& upgradeId) const {
    // Past this check the record and the map entry exist, which the lines below rely on.
    if (!HasTierToUpgrade(upgradeId)) return false;
    const Shared<BuildingUpgradeEconomy> upgrade = GetUpgradeEconomy(upgradeId);
    return Get::Service<EnergySystem>()->IsEnoughEnergy(
        ConsumptionAt(*upgrade, _upgrades.At(upgradeId)),
        ConsumptionAt(*upgrade, GetTargetLevel(upgradeId)));
}

bool Building::IsEnoughCurrency(const std::string& upgradeId, int& coinsLacking) const {
    coinsLacking = 0;
    if (!HasTierToUpgrade(upgradeId)) return false;
    const auto wallet = Get::Service<CurrencySystem>();
    const int level = _upgrades.At(upgradeId);
    const int price = GetUpgradePrice(upgradeId, level);
    // Goes below zero when there is more than enough: a price of 500 against 700 coins gives -200.
    coinsLacking = price - ToInt(wallet->GetCurrency(CurrencyType::Soft));
    const bool isHard = GetUpgradeEconomy(upgradeId)->Levels[level].HardCurrency;
    return wallet->IsEnoughCurrency(isHard ? CurrencyType::Hard : CurrencyType::Soft,
                                    static_cast<float>(price));
}

bool Building::CanUpgrade(const std::string& upgradeId) const {
    int coinsLacking = 0;
    return IsEnoughEnergy(upgradeId) && IsEnoughCurrency(upgradeId, coinsLacking);
}

void Building::DoUpgrade(const std::string& upgradeId, const Action<>& successCallback) {
    if (!HasTierToUpgrade(upgradeId)) return;
    const int target = GetTargetLevel(upgradeId);
    const auto cost = static_cast<float>(GetUpgradePrice(upgradeId, _upgrades.At(upgradeId)));
    const std::string detail = Format("{0}({1})", upgradeId, target);
    // Captures copies, because the confirmation can come after this method has returned. The
    // target stays the one that was priced, even if the max toggle has changed by then.
    const Action<> confirm(this, [=, this] {
        SetUpgrade(upgradeId, target);
        successCallback();
    });

    const auto wallet = Get::Service<CurrencySystem>();
    if (GetUpgradeEconomy(upgradeId)->Levels[target - 1].HardCurrency) {
        return wallet->AskToSpendHardCurrency(cost, "Upgrade", confirm, {detail});
    }
    // Soft currency is taken at once and the level rises straight after; the branch above leaves
    // `confirm` to the wallet instead.
    wallet->ModifyCurrency(CurrencyType::Soft, -cost, "Upgrade", {detail},
                           CoinsOperationType::Default, false);
    confirm();
}

void Building::SetUpgrade(const std::string& upgradeId, int level) {
    if (!_upgrades.Contains(upgradeId)) {
        return Log::Error(Format("No matching upgrades found: building {0}, upgrade {1}",
                                 BuildingId(), upgradeId));
    }
    // The limit is the full count of the economy record, not the count allowed by prestige: 9 of 5
    // becomes 5.
    level = Clamp(level, 0, GetUpgradeMaxLevel(upgradeId));
    // An unchanged level ends here, with no recalculation and no signal. The new one is stored
    // before the next line, which reads it back to find the active record.
    if (std::exchange(_upgrades.At(upgradeId), level) == level) return;
    _activeUpgradeLevels.Set(upgradeId, GetUpgradeLevelInfo(upgradeId));
    RecalculateStats();
    OnUpgrade(upgradeId, level);
    Guarded([&] { _viewOrigin->Upgrades.Set(upgradeId, level); });
}

void Building::SetAllUpgradesFull() {
    for (const Shared<BuildingUpgradeEconomy>& upgrade : _economy->Upgrades) {
        // An upgrade hidden by prestige has no entry, so `SetUpgrade` logs an error for it and
        // changes nothing.
        if (upgrade) SetUpgrade(upgrade->Id, upgrade->Levels.Count());
    }
}

// The huge level is cut down to the last one by the clamp in `SetUpgrade`.
void Building::SetUpgradesFullById(const std::string& id) { SetUpgradesFullById(id, INT32_MAX); }

void Building::SetUpgradesFullById(const std::string& id, int level) {
    // Searches the records directly instead of through `GetUpgradeEconomy`, so an id that this
    // building lacks is passed over without an error in the log.
    const bool hasRecord =
        _economy->Upgrades.Any([&](const auto& upgrade) { return upgrade && upgrade->Id == id; });
    if (hasRecord && GetUpgradeLevel(id) < level) SetUpgrade(id, level);
}

} // namespace Source
