/*
 * Keeps one counter for each bonus in the balance and ties it to the player's saved record. A used
 * offer finds its counter by location and offer, adds a video, and on a full count moves the level
 * on and raises a signal, through which the service grants the reward and saves. The counters
 * exist only after progress has loaded and are rebuilt on each load. Window requests find their
 * counter by bonus type instead and pass its view origin to the popup.
 */
#include "features/bonuses/ads_bonus_service.h"

#include "core/settings/settings_linker.h"
#include "core/utilities/enum_utils.h"
#include "features/inventory/inventory_service.h"
#include "features/model/feature_save_records.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/model/ads_events.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "ui/windows/popup_manager.h"

namespace Source::AdsConsecutiveBonus {
namespace {

// The record that serves once every numbered level is passed.
constexpr int AfterTheLastLevel = -1;

void Save() { Get::Service<ProgressStorageService>()->SaveProgress(); }

} // namespace

namespace Bonuses {

AdsBonus::AdsBonus(Shared<AdsBonusEconomy> economy, Shared<AdsBonusModel> model)
    : _economy(std::move(economy)), _model(std::move(model)) {
    // The level must be picked before UpdateViewOrigin, which copies its texts and number.
    PickLevel();
    const std::string name = NameOf(_economy->AdsBonusType);
    ViewOrigin->AdsBonusType = _economy->AdsBonusType;
    ViewOrigin->LocPair_Title = {"Title_" + name, ESheet::AdsBonus};
    ViewOrigin->LocPair_Benefit = {"Benefit_" + name, ESheet::AdsBonus};
    ViewOrigin->LocPair_AdButton = {"WatchButton_" + name, ESheet::AdsBonus};
    UpdateViewOrigin();
}

// Starts at 0, so the record numbered -1 can't win, and a balance without levels gives 0.
int AdsBonus::HighestLevel() const {
    int highest = 0;
    for (const Shared<AdsBonusLevelEconomy>& level : _economy->Levels)
        highest = std::max(highest, level->Level);
    return highest;
}

// With levels 1, 2, 3 and -1, a saved level of 2 picks record 2, and a saved level of 4 exceeds 3
// and picks record -1. If no record matches, _level becomes null and counting stops.
void AdsBonus::PickLevel() {
    const int wanted = _model->BonusLevel > HighestLevel() ? AfterTheLastLevel : _model->BonusLevel;
    _level = _economy->Levels.FirstOrDefault(
        [wanted](const Shared<AdsBonusLevelEconomy>& level) { return level->Level == wanted; });
}

void AdsBonus::UpdateViewOrigin() {
    AdsBonusViewOrigin& origin = *ViewOrigin;
    origin.CurrentLevelEconomy = _level;
    if (_level) {
        // Past the last level the window shows the highest real number, such as 3, and not -1.
        origin.Level = _level->Level == AfterTheLastLevel ? HighestLevel() : _level->Level;
        origin.LocPair_LevelName = {_level->LocKey_Level, ESheet::AdsBonus};
        origin.LocPair_Speech = {_level->LocKey_Speech, ESheet::AdsBonus};
    }
    // Set last, so that a listener to the count finds the level and texts already up to date.
    origin.AdsWatched.SetValue(_model->AdsWatched);
}

void AdsBonus::AddWatchedAds() {
    // Balance without a record for after the last level leaves nothing to count toward.
    if (!_level) return;
    _model->AdsWatched += 1;
    // Also completes a count that is already above the target, as after the balance lowers
    // AdsCount. With AdsCount 3, a saved 2 becomes 3, fills the level and goes back to 0.
    if (_model->AdsWatched >= _level->AdsCount) {
        _model->AdsWatched = 0;
        const int highest = HighestLevel();
        // Stops one above the highest level: with 3 levels it goes from 3 to 4 and stays at 4,
        // where the record for after the last level repeats.
        if (_model->BonusLevel <= highest) _model->BonusLevel += 1;
        // Raised after the model has changed, because the service's handler saves at once and the
        // reward must be stored along with the new count and level. It comes before PickLevel, so
        // _level is still the level just completed.
        ClaimBonusLevelUpReward(_level->Reward);
        Get::Service<AnalyticsService>()->Events->AdsProgression_LevelUp(
            _model->BonusType,
            _model->BonusLevel > highest ? AfterTheLastLevel : _model->BonusLevel);
        PickLevel();
    }
    UpdateViewOrigin();
}

} // namespace Bonuses

void AdsBonusService::Init() {
    Subscribe(&AdsBonusService::OnProgressLoaded);
    Subscribe(&AdsBonusService::OnAdsOfferUsed);
    SubscribeOnView(&AdsBonusService::OnRequestShowAdOfferWindow);
}

void AdsBonusService::OnProgressLoaded(const EventProgressLoaded& e) {
    _bonuses.Clear();
    Map<AdsBonusType, Shared<AdsBonusModel>>& saved = e.Progress->AdsBonuses;
    for (const Shared<AdsBonusEconomy>& economy : Get::GlobalEconomy().AdsConsecutiveBonuses) {
        Shared<AdsBonusModel> model = saved.GetOr(economy->AdsBonusType);
        if (!model) {
            model = Make<AdsBonusModel>();
            model->BonusType = economy->AdsBonusType;
            // The new record goes into the loaded progress, and the counter shares it; without
            // this, its videos would never be saved.
            saved.Set(economy->AdsBonusType, model);
        }
        const auto bonus = Make<Bonuses::AdsBonus>(economy, model);
        bonus->ClaimBonusLevelUpReward.Add(this, &AdsBonusService::OnLevelUpReward);
        _bonuses.Add(bonus);
    }
}

// The same offer can have different counters in different kinds of location, so both must match.
// Returns null if none does.
Shared<Bonuses::AdsBonus> AdsBonusService::GetAdsBonus(AdsOfferType offerType) const {
    const LocationType here = Get::ViewVars().CurrentLocationType.Value();
    return _bonuses.FirstOrDefault([&](const Shared<Bonuses::AdsBonus>& bonus) {
        return bonus->LocationType() == here && bonus->Offers().Contains(offerType);
    });
}

// Saves even if the offer has no counter. A completed level has by then been saved once already by
// OnLevelUpReward.
void AdsBonusService::OnAdsOfferUsed(const EventAdsOfferUsed& e) {
    if (const auto bonus = GetAdsBonus(e.AdsOfferType)) bonus->AddWatchedAds();
    Save();
}

void AdsBonusService::OnLevelUpReward(Shared<RewardArray> reward) {
    const auto inventory = Get::Service<InventoryService>();
    for (const Shared<RewardDataEntity>& entity : reward->GetArray())
        inventory->AddItem(*entity, "AdsBonus", true);
    Save();
}

void AdsBonusService::OnRequestShowAdOfferWindow(const EventRequestShowAdOfferWindow& e) {
    if (!e.OfferPlace) return;
    Shared<AdsPlacementsSetting> placement = e.OfferPlace;
    const LocationType here = Get::ViewVars().CurrentLocationType.Value();
    // Outside regular locations the taxi offer is swapped for its event guest version. The window,
    // the bonus type and the analytics below all use the swapped placement, and nothing opens if
    // the settings lack it.
    if (here != LocationType::Regular && placement->AdsOfferType == AdsOfferType::Taxi) {
        placement = Get::Settings().Ads->Placements.AdsPlacementsSettings().FirstOrDefault(
            [](const Shared<AdsPlacementsSetting>& setting) {
                return setting->AdsOfferType == AdsOfferType::TaxiEventGuest;
            });
        if (!placement) return;
    }
    const PopupType window = EnumUtils::GetPopupType(placement->AdsOfferType);
    if (window == PopupType::None) return;
    const AdsBonusType type = EnumUtils::GetAdsBonusType(placement->AdsOfferType, here);
    const auto bonus = _bonuses.FirstOrDefault([type](const Shared<Bonuses::AdsBonus>& candidate) {
        return candidate->AdsBonusType() == type;
    });
    // An offer without a counter still gets its window, just without an argument.
    if (bonus)
        PopupManager::Instance()->ShowPopup(window, PopupArgument(bonus->ViewOrigin));
    else
        PopupManager::Instance()->ShowPopup(window);
    Get::Service<AnalyticsService>()->Events->RVImpression(*placement);
}

} // namespace Source::AdsConsecutiveBonus
