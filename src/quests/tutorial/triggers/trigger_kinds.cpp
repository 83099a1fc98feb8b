/*
 * Decides for each kind of trigger when its tutorial module becomes ready. Each Init hooks events
 * or observable values, and the handlers set CanTriggerTutor, which the base TryTriggerTutorial
 * later reads and spends if IsGoodMoment agrees. Some kinds only ever raise the flag, so readiness
 * lasts until it is spent; others assign the whole condition, so readiness is withdrawn when the
 * condition stops holding. Kinds that hold more than event subscriptions extend Deinit to let go
 * of it.
 */
#include "quests/tutorial/triggers/trigger_kinds.h"

#include "cards/card.h"
#include "cards/card_service.h"
#include "cards/model/card_events.h"
#include "cards/model/card_view_origin.h"
#include "cards/model/collectible_events.h"
#include "core/scene/coroutine_helper.h"
#include "features/model/feature_events.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_model.h"
#include "presentation/menus/base_building_menu.h"
#include "presentation/model/building_view_origin.h"
#include "presentation/model/view_common_vars.h"
#include "quests/model/quest_events.h"
#include "quests/tutorial/tutorial_system.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/prestige_economy.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "state/wallet/currency_system.h"
#include "state/wallet/energy_system.h"
#include "state/wallet/token_system.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/buildings/building.h"
#include "world/buildings/buildings_system.h"
#include "world/model/events/building_events.h"
#include "world/model/events/location_events.h"

namespace Source {

namespace {

bool IsBoardShown() { return PopupManager::Instance()->IsPopupShowed(PopupType::MergeWindow); }

const std::string& Here() { return Get::ViewVars().CurrentLocationId.Value(); }

bool IsInRegularLocation() {
    return Get::ViewVars().CurrentLocationType.Value() == LocationType::Regular;
}

bool IsInNewestLocation() {
    return Here() == Get::Service<ProgressSurfingService>()->GetMaxUnlockedLocationId();
}

// Dereferences the progress at once, so it may be called only while progress exists.
const PlayerProgressData& SavedProgress() {
    return *Get::Service<ProgressSurfingService>()->Progress();
}

GeneralStatistic& Statistics() {
    return *Get::Service<Data::GameStatisticService>()->GetGeneralStatistic();
}

} // namespace

// Works in one of two modes. For a purchase, the event itself raises the flag. For affordability,
// Init only fetches the building whenever a location's buildings have loaded, and the price is
// compared later, in TryTriggerTutorial.
void TutorialTrigger_BuildingPurchase::Init() {
    if (Data->IsTriggerWhenPurchaseAvailable) {
        Subscribe<EventLocationBuildingsLoaded>([this](const auto&) {
            _building = Get::Service<BuildingsSystem>()->GetBuildingById(Data->BuildingId);
        });
        return;
    }
    Subscribe<EventBuildingPurchased>([this](const auto& e) {
        if (e.BuildingId == Data->BuildingId && IsInListedLocation()) CanTriggerTutor = true;
    });
}

bool TutorialTrigger_BuildingPurchase::TryTriggerTutorial() {
    // Affordability is worked out afresh on each attempt, so money spent since the last one cannot
    // leave a stale readiness behind. In the purchase mode the flag set by the event is left as it
    // is.
    if (Data->IsTriggerWhenPurchaseAvailable)
        CanTriggerTutor = IsInListedLocation() && IsAffordable();
    return TutorialTrigger::TryTriggerTutorial();
}

void TutorialTrigger_BuildingPurchase::Deinit() {
    TutorialTrigger::Deinit();
    // Drops the shared reference, so a finished trigger does not keep the building alive.
    _building = nullptr;
}

bool TutorialTrigger_BuildingPurchase::IsInListedLocation() const {
    return Data->LocationId.Contains(Here());
}

bool TutorialTrigger_BuildingPurchase::IsAffordable() const {
    // There is no building until the location's buildings have loaded, and one that is already
    // open has nothing left to buy.
    if (!_building || _building->IsOpen()) return false;
    const float price = _building->GetViewOrigin()->BuildingPurchasePrice.Value();
    // A price of zero does not count as affordable. The bound is inclusive: a price of 500 passes
    // with exactly 500 soft currency.
    return price > 0 && price <= Get::Service<CurrencySystem>()->GetCurrency(CurrencyType::Soft);
}

void TutorialTrigger_StarObtain::Init() {
    // Takes the id and stars from the event's own model, while the star-change handler below reads
    // them from the view vars.
    Subscribe<EventLocationLoaded>(
        [this](const auto& e) { CanTriggerTutor = HasEnoughStars(e.Id, e.Model->Stars); });
    // Readiness earned in one location must not start the module during the trip to another; the
    // next load decides again.
    Subscribe<EventLocationTravel>([this](const auto&) { CanTriggerTutor = false; });
    Subscribe<EventGlobalStarsChanged>([this](const auto&) {
        CanTriggerTutor =
            HasEnoughStars(Here(), Get::ViewVars().CurrentLocationStarsAmount.Value());
    });
}

bool TutorialTrigger_StarObtain::HasEnoughStars(const std::string& locationId, int stars) const {
    if (!IsInRegularLocation()) return false;
    // A named location is judged by its own stars. With a blank id the global stars count instead:
    // for a requirement of 5, a location with 2 stars still passes when the global count is 6,
    // provided it is the newest one if OnlyInLastOpenLocation is set.
    if (!IsBlank(Data->LocationId))
        return locationId == Data->LocationId && stars >= Data->StarsRequirement;
    return Get::ViewVars().GlobalLocationStars.Value() >= Data->StarsRequirement &&
           (!Data->OnlyInLastOpenLocation || IsInNewestLocation());
}

void TutorialTrigger_AllHartholdPass::Init() {
    const auto recheck = [this](const auto&) { CanTriggerTutor = IsPassWorthShowing(); };
    Subscribe<EventLocationLoaded>(recheck);
    Subscribe<EventGlobalStarsChanged>(recheck);
    // The book is counted only once the request has been served.
    SubscribeOnView<EventRequestClaimQuestBookReward>([this](const auto&) {
        // Uses |= so that this late check can add readiness but not cancel one already gained,
        // unlike recheck, which overwrites the flag.
        CoroutineHelper::NextUpdate({this, [this] { CanTriggerTutor |= IsPassWorthShowing(); }});
    });
}

bool TutorialTrigger_AllHartholdPass::IsPassWorthShowing() {
    if (!IsInRegularLocation() || !IsInNewestLocation()) return false;
    // Any one sign of progress is enough: two global stars, one prestige level or two passed quest
    // books.
    return Get::ViewVars().GlobalLocationStars.Value() > 1 || SavedProgress().PrestigeLevel > 0 ||
           Statistics().QuestBookCountPassed > 1;
}

void TutorialTrigger_Inventory::Init() {
    Subscribe<EventInventoryItemAdded>([this](const auto&) { CanTriggerTutor = true; });
}

void TutorialTrigger_Prestige::Init() {
    Subscribe<EventGlobalStarsChanged>([this](const auto& e) {
        // The first rank's requirement; every star of every regular location without one.
        const auto ranks = EconomyUtils::GetEconomy<PrestigeEconomy>();
        const int locations = Get::ViewVars().AllLocations.Value().Count();
        // The requirement is written back into the record on every star change, because it depends
        // on the current number of locations. Without ranks, 4 locations require 4 times MaxStars.
        Data->StarsRequirement = ranks && !ranks->PrestigeData.IsEmpty()
                                     ? ranks->GetRequireStars(1, locations)
                                     : LocationModel::MaxStars * locations;
        if (e.Stars >= Data->StarsRequirement) CanTriggerTutor = true;
    });
}

void TutorialTrigger_StampCard::Init() {
    Subscribe<EventGlobalStarsChanged>([this](const auto& e) {
        // The stamp card is checked at the moment the stars change; a later change to it does not
        // take the readiness back.
        if (e.Stars >= Data->StarsCount && SavedProgress().LastStampCard == 0)
            CanTriggerTutor = true;
    });
}

void TutorialTrigger_CollectibleItem::Init() {
    SubscribeOnView<EventCollectibleObtain>([this](const EventCollectibleObtain& e) {
        if (!e.IsOfflineObtain && e.Count > 0) CanTriggerTutor = true;
    });
}

void TutorialTrigger_CardOrdering::Init() {
    Subscribe<EventTokenChanged>(&TutorialTrigger_CardOrdering::Check);
    // Tokens may already suffice when a location loads, with no token change to announce it.
    Subscribe<EventLocationLoaded>(&TutorialTrigger_CardOrdering::Check);
    // Ordering a card completes the module outright, whether or not this trigger was ready.
    SubscribeOnView<EventOrderCard>([this](const auto&) {
        Get::Service<TutorialSystem>()->SetTutorialCompleted(TutorialModuleId());
    });
}

void TutorialTrigger_CardOrdering::Check() {
    const Shared<Card> card = Get::Service<CardService>()->FindCard(Data->CardType);
    // Without the card, or while the ordering key is unset or false in the statistics, nothing
    // changes and an earlier readiness stays.
    if (!card || !Statistics().AvailableData.GetOr(CardService::OrderingKey)) return;
    if (Get::Service<TokenSystem>()->IsEnoughCurrency(TokenType::Piastres,
                                                      card->GetPetViewOrigin()->OrderPrice))
        CanTriggerTutor = true;
}

void TutorialTrigger_Magic::Init() {
    Get::ViewVars().TotalConsumption.AddListener(this, &TutorialTrigger_Magic::Recalculate, true);
    Get::ViewVars().TotalEnergy.AddListener(this, &TutorialTrigger_Magic::Recalculate, true);
}

bool TutorialTrigger_Magic::TryTriggerTutorial() {
    if (!TutorialTrigger::TryTriggerTutorial()) return false;
    // Written only after the base call has accepted, so a refused attempt leaves the statistics
    // untouched.
    Statistics().AvailableData.Set(EnergySystem::EnergyTutorAvailableKey, true);
    return true;
}

void TutorialTrigger_Magic::Deinit() {
    TutorialTrigger::Deinit();
    // These listeners sit on the values themselves, not among the event subscriptions the base
    // releases, so they must be removed here or they would go on calling this trigger.
    Get::ViewVars().TotalConsumption.RemoveListenersOf(this);
    Get::ViewVars().TotalEnergy.RemoveListenersOf(this);
}

void TutorialTrigger_Magic::Recalculate() {
    const int consumption = Get::ViewVars().TotalConsumption.Value();
    const int energy = Get::ViewVars().TotalEnergy.Value();
    // The zero tests come first and guard the division. The casts keep the fraction: consumption 8
    // of energy 10 gives 0.8, which passes a threshold of 0.75, where integer division would give
    // 0. A missing statistics key counts as available.
    CanTriggerTutor =
        consumption != 0 && energy != 0 && Here() == Data->LocationId &&
        Statistics().AvailableData.GetOr(EnergySystem::EnergyTutorAvailableKey, true) &&
        static_cast<float>(consumption) / static_cast<float>(energy) >=
            Data->MagicConsumptionPercent;
}

void TutorialTrigger_MultiPurchase::Init() {
    Subscribe<EventProgressLoaded>([this](const auto& e) {
        if (e.Progress->PrestigeLevel >= Data->MinPrestigeLevel) CanTriggerTutor = true;
    });
}

// Replaces the default free-screen test, since this lesson needs a building window open.
// FirstOrDefault yields the first listed window that is showing, or None, which refuses the
// moment.
bool TutorialTrigger_MultiPurchase::IsGoodMoment() const {
    const Handle<PopupManager> windows = PopupManager::Instance();
    const PopupType open = Data->ShowAnyPopupFromList.FirstOrDefault(
        [&](PopupType type) { return windows->IsPopupShowed(type); });
    // The HUD, the reward overlay and the listed windows may be showing without spoiling the
    // moment.
    List<PopupType> allowed{PopupType::IngameHud, PopupType::RewardClaimEffectsOverlay};
    allowed.AddRange(Data->ShowAnyPopupFromList);
    if (!Get::Service<PopupQueueService>()->IsQueueEmpty() || open == PopupType::None ||
        windows->IsAnyPopupShowed(allowed))
        return false;

    const auto menu = windows->GetPopupByType<BaseBuildingMenu>(open);
    return menu && menu->IsUpgradesOpened();
}

void TutorialTrigger_Merge::Init() {
    Subscribe<EventMergeFeatureUnlocked>([this](const auto&) { CanTriggerTutor = true; });
}

// The default test is replaced because the lesson takes place while the merge window is showing.
bool TutorialTrigger_Merge::IsGoodMoment() const { return IsBoardShown(); }

void TutorialTrigger_MergeElementSpawned::Init() {
    Subscribe<EventMergeElementSpawned>([this](const EventMergeElementSpawned& e) {
        if (e.Element && e.Element->ElementType() == Data->ElementType) CanTriggerTutor = true;
    });
    // Covers pieces that were on the board before it opened, for which no spawn event arrives now.
    // It applies only when IsTriggerIfOnField is set, and looks at visible elements alone.
    Subscribe<EventMergeFeatureShowed>([this](const EventMergeFeatureShowed& e) {
        if (!e.IsFeatureShowed || !Data->IsTriggerIfOnField || !e.Model) return;
        if (e.Model->GetAllVisibleElements().Any([this](const Shared<MergeElement>& element) {
                return element->ElementType() == Data->ElementType;
            }))
            CanTriggerTutor = true;
    });
}

bool TutorialTrigger_MergeElementSpawned::IsGoodMoment() const { return IsBoardShown(); }

} // namespace Source
