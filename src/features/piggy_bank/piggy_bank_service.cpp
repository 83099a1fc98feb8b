/*
 * Runs the piggy bank from the first saved coin to the pay-out. When a location loads, its saved
 * bank is copied into the shared _origin, which the HUD button, the window and the scene read;
 * soft currency spent on upgrades and buildings then adds to both. ClaimReward marks the bank
 * before asking the store, OnPiggyBankRewarded pays the coins and empties the saved bank, and the
 * PayOut coroutine plays the show and brings _origin back in step. While _payOuts is above zero,
 * the saved and the shown amount may differ.
 */
#include "features/piggy_bank/piggy_bank_service.h"

#include "cards/chests/cards_reward_service.h"
#include "core/utilities/scene_loader.h"
#include "engine/async/waits.h"
#include "engine/stage/particle_system.h"
#include "events/model/event_save_records.h"
#include "features/inventory/inventory_service.h"
#include "features/model/feature_events.h"
#include "features/model/feature_save_records.h"
#include "features/model/piggy_bank_view_origin.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "features/piggy_bank/piggy_bank_scene_view.h"
#include "features/piggy_bank/piggy_bank_window.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/model/view_common_vars.h"
#include "quests/tutorial/tutorial_system.h"
#include "screens/hud/ingame_hud.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/kit/fennow_kit.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/subscription/subscription_bonus_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/balance/location_economy.h"
#include "state/model/events/currency_events.h"
#include "state/model/events/reward_events.h"
#include "state/model/save/location_model.h"
#include "state/model/save/player_progress_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_storage_service.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/localization/lang.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"
#include "world/locations/location_load_service.h"
#include "world/locations/locations_system.h"
#include "world/model/events/location_events.h"
#include "world/model/global_location_item.h"

namespace Source {
namespace {

// Above the windows that come by themselves, below a new star's.
constexpr int AskedByThePlayerPriority = 1;

constexpr float PayOutStepSeconds = 1.5f;

PlayerProgressData& Progress() { return *Get::Service<ProgressStorageService>()->ProgressData(); }

// When on, the number of purchases raises the capacity in UpdateMaxValue and chooses the product
// and the title in UpdateIap.
bool IsProgressive() { return FennowKitGameConfig::Current().ProgressivePiggyBank == 1; }

std::int64_t UnixSecondsNow() {
    return (DateTime::UtcNow() - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
}

void SetBadge(bool isOn) {
    UINotificationService::SetNotificationStatus(UINotificationType::PiggyBankReadyForPurchase,
                                                 isOn);
}

} // namespace

PiggyBankService::PiggyBankService() : _origin(Make<PiggyBankViewOrigin>()) {}

void PiggyBankService::Init() {
    Get::ViewVars().PiggyBankOrigin = _origin;
    // ApplyLocationSettings measures Fill() for the unlock, so it relies on PrepareBank having put
    // this location's amount and capacity into _origin first.
    Subscribe<EventLocationLoaded>(&PiggyBankService::PrepareBank);
    Subscribe<EventLocationLoaded>(&PiggyBankService::ApplyLocationSettings);
    Subscribe(&PiggyBankService::OnCurrencyChanged);
    Subscribe<EventPiggyBankRewarded>(&PiggyBankService::OnPiggyBankRewarded);
    SubscribeOnView(&PiggyBankService::ShowPiggyBank);
    SubscribeOnView(&PiggyBankService::HidePiggyBank);
    SubscribeOnView<EventRequestClaimPiggyBankReward>(&PiggyBankService::ClaimReward);
    SubscribeOnView(&PiggyBankService::OnRegisterScene);
    SubscribeOnView(&PiggyBankService::OnRequestLocationPurchase);
    // The bank's product is looked up again whenever the catalogue changes, since a lookup made
    // before its product was listed leaves IapInfo empty.
    Get::ViewVars().IapItems.AddListener(this, [this] { UpdateIap(); }, false);
    // The message is empty until CheckPurchaseAvailable has run for the first time. Skipping it
    // until then also avoids asking for the balance data early, as Economy() throws when there is
    // none.
    Lang::OnSuccessSwitch().Add(this, [this] {
        if (!_origin->PurchaseMessage.empty())
            WritePurchaseMessage(_origin->IsPurchaseAvailable.Value());
    });
}

// Regular inns share one bank; an event inn has its own, found by the location's type. The
// returned model is the live one, so changing it changes the player's progress.
Shared<PiggyBankModel> PiggyBankService::GetModel(LocationType type) {
    PlayerProgressData& progress = Progress();
    if (type == LocationType::Regular) return progress.PiggyBankModel;
    for (const auto& [id, location] : progress.Locations) {
        if (location->LocationType == type) return location->TimeLimitedData->PiggyBankModel;
    }
    Shared<PiggyBankModel>& model = _unsavedModels.GetOrAdd(type);
    if (!model) model = Make<PiggyBankModel>();
    return model;
}

// Looked up on first use and kept from then on. Throws when there is no balance data, so callers
// need not test the result.
const PiggyBankEconomyData& PiggyBankService::Economy() {
    if (!_economy) _economy = EconomyUtils::GetEconomy<PiggyBankEconomyData>();
    if (!_economy) throw FileError("The piggy bank has no balance data");
    return *_economy;
}

LocationType PiggyBankService::CurrentType() { return Get::ViewVars().CurrentLocationType; }

// A bank without capacity counts as empty, not as endlessly full.
float PiggyBankService::Fill() const {
    return _origin->MaxAmount > 0 ? _origin->CurrentAmount / _origin->MaxAmount : 0.0f;
}

// 0 of 0 counts as full here, although Fill() gives 0 for it. OnCurrencyChanged asks only after it
// has found room below the capacity, so it does not meet that case.
bool PiggyBankService::IsFull() const { return _origin->CurrentAmount >= _origin->MaxAmount; }

Handle<PiggyBankWindow> PiggyBankService::PiggyBankWindow() {
    if (!_window)
        _window = PopupManager::Instance()->GetPopupByType<Source::PiggyBankWindow>(
            PopupType::PiggyBankWindow);
    return _window;
}

// Lights the badge once per purchase. A false turns it off but leaves _notified set, so a later
// true returns at the first line; OnPiggyBankRewarded clears _notified and allows the badge again.
void PiggyBankService::SetNotifyPurchaseAvailable(bool value) {
    if (value == _notified) return;
    SetBadge(value);
    if (value) _notified = true;
}

bool PiggyBankService::ReadFlag(std::string_view key) const {
    const auto& flags =
        Get::Service<Data::GameStatisticService>()->GetGeneralStatistic()->AvailableData;
    return flags.GetOr(std::string(key));
}

// Saves the statistics on each call, so callers store a flag only when its value has changed.
void PiggyBankService::StoreFlag(std::string_view key, bool value) {
    const auto& statistics = Get::Service<Data::GameStatisticService>();
    statistics->GetGeneralStatistic()->AvailableData.Set(std::string(key), value);
    statistics->Save();
}

void PiggyBankService::PrepareBank(const EventLocationLoaded& e) {
    // Kept before InitPiggyBank runs, because an event inn's capacity is worked out from it.
    _locationEconomy = e.Economy;
    // Called for its side effect: it fills _economy, which the next line shares with the views.
    Economy();
    _origin->EconomyData = _economy;
    InitPiggyBank(e.Model ? e.Model->LocationType : CurrentType());
    CheckForceShowToUser();
    UpdateIap();
}

void PiggyBankService::InitPiggyBank(LocationType type) {
    const Shared<PiggyBankModel> model = GetModel(type);
    // In a regular inn, -1 makes the stars be counted now, before the capacity is derived from
    // them; any other saved number is used as it is.
    if (model->Stars == -1) UpdatePiggyBankCapacity();
    _origin->CurrentAmount.SetValue(model->BankValue);
    UpdateMaxValue();
    CheckPurchaseAvailable();
}

void PiggyBankService::ApplyLocationSettings(const EventLocationLoaded& e) {
    const List<PiggyBankLocationCashBack>& shares = Economy().LocationCashBacks;
    if (const auto* row = shares.Find([&](const auto& r) { return r.LocationId == e.Id; })) {
        _cashBackPercent = row->CashBackPercent;
    } else {
        // An inn that the balance data forgot saves the least share; with no rows, none.
        _cashBackPercent = shares.IsEmpty() ? 0.0f : shares[0].CashBackPercent;
        // The search starts from the first row, because a start at 0 would beat every positive
        // share: 0.1, 0.05 and 0.2 leave 0.05.
        for (const auto& r : shares)
            _cashBackPercent = std::min(_cashBackPercent, r.CashBackPercent);
    }
    // The HUD is looked up only until it is found. This also keeps InitOrigin to a single call;
    // another one would add a second set of listeners to the button.
    if (!_hud) {
        _hud = PopupManager::Instance()->GetPopupByType<IngameHud>(PopupType::IngameHud);
        if (_hud && _hud->PiggyBankButton()) _hud->PiggyBankButton()->InitOrigin(_origin);
    }
    // In spite of the key's name, a stored true means that the bank is unlocked.
    _isUnlocked = ReadFlag(PiggyBankLockedKey);
    // Unlocking is lasting: once the flag is stored, the bank stays revealed however empty it
    // gets, for instance after a purchase.
    if (!_isUnlocked && Fill() >= Economy().FillLockedPercent) {
        _isUnlocked = true;
        StoreFlag(PiggyBankLockedKey, true);
    }
    _origin->IsUnlocked.SetValue(_isUnlocked);
}

// Recounts the stars that set the regular bank's capacity. Only purchased regular inns count: two
// bought ones with 3 and 2 stars and an unbought one with 1 give 5. In an event inn the saved
// count is left alone and only the capacity is refreshed.
void PiggyBankService::UpdatePiggyBankCapacity() {
    if (CurrentType() == LocationType::Regular) {
        int stars = 0;
        for (const auto& [id, location] : Progress().Locations) {
            if (location->IsPurchased && location->LocationType == LocationType::Regular)
                stars += location->Stars;
        }
        Progress().PiggyBankModel->Stars = stars;
    }
    UpdateMaxValue();
}

// Works out the capacity for the type of inn that stands: from stars and prestige for a regular
// one, from the bank's own purchases for an event one. An event inn without location economy gets
// 0, which Fill() treats as empty.
void PiggyBankService::UpdateMaxValue() {
    const PlayerProgressData& progress = Progress();
    const LocationType type = CurrentType();
    float max = 0;
    if (type == LocationType::Regular) {
        max = Economy().GetPiggyBankCap(progress.PiggyBankModel->Stars, progress.PrestigeLevel);
    } else if (_locationEconomy) {
        max = static_cast<float>(
            _locationEconomy->GetPiggyBankMaxCap(GetModel(type)->PurchasesCount));
    }
    // The looked-up value is an addition to 1: 0.5 turns a capacity of 1000 into 1500. The count
    // is the regular bank's even in an event inn, which is why OnPiggyBankRewarded raises it for
    // event purchases too.
    if (IsProgressive())
        max *=
            1 + Economy().GetPiggyBankPurchasesMultiplayer(progress.PiggyBankModel->PurchasesCount);
    _origin->MaxAmount.SetValue(max);
}

// Puts a share of the soft currency spent on upgrades and buildings into the bank. A drop from
// 5000 to 3000 with a share of 0.05 and a bonus factor of 2 adds 2 * (2000 * 0.05) = 200 coins.
// What does not fit under the capacity is dropped.
void PiggyBankService::OnCurrencyChanged(const EventCurrencyChanged& e) {
    if (e.ResourceEventType != "Upgrade" && e.ResourceEventType != "Building") return;
    if (e.Type != CurrencyType::Soft) return;
    const bool isShowingPayOut = _payOuts > 0;
    // A full bank stops here, so further spending brings no more notices or openings. During a
    // pay-out the shown amount is still the paid one and says nothing about room in the emptied
    // bank, so the test is skipped.
    if (!isShowingPayOut && !(_origin->CurrentAmount < _origin->MaxAmount)) return;

    const auto& bonuses = Get::Service<SubscriptionBonusService>();
    const float factor = bonuses && bonuses->IsBonusActive(SubscriptionBonusType::PiggyCashback)
                             ? bonuses->GetBonusValue(SubscriptionBonusType::PiggyCashback)
                             : 1.0f;
    const float spent = e.PreviousValue - e.Value;
    // While the broken bank is still on show, the shown amount is the one just paid out: coins
    // spent now go into the emptied bank, which the show's end then shows.
    if (isShowingPayOut) {
        PiggyBankModel& bank = *GetModel(CurrentType());
        bank.BankValue = std::min<float>(_origin->MaxAmount,
                                         bank.BankValue + factor * (spent * _cashBackPercent));
        return;
    }
    const float amount = std::min<float>(
        _origin->MaxAmount, _origin->CurrentAmount + factor * (spent * _cashBackPercent));
    // The shown and the saved amount are set to the same value, already capped; a filled bank
    // therefore equals its capacity exactly and IsFull() needs no tolerance.
    _origin->CurrentAmount.SetValue(amount);
    GetModel(CurrentType())->BankValue = amount;

    // Until the bank is revealed its coins are saved silently: below the threshold the method ends
    // here, before the notice, the opening and the purchase check.
    if (!_isUnlocked) {
        if (Fill() < Economy().FillLockedPercent) return;
        StoreFlag(PiggyBankLockedKey, true);
        _isUnlocked = true;
        _origin->IsUnlocked.SetValue(true);
    }
    // The notice is held back while a tutorial module is running; the coins are counted all the
    // same.
    const auto& tutorial = Get::Service<TutorialSystem>();
    if (!tutorial || tutorial->CurrentModuleId().empty())
        PublishOnView(EventPiggyBankFillIn{.IsFilledToMax = IsFull()});
    // Asked for once per filling, since the next spending finds no room and returns near the top.
    if (IsFull()) QueueOpening(PiggyBankOpenSource::onMaxFill);
    CheckPurchaseAvailable();
}

// Brings the message, the origin, the badge and the stored flag in line with the current fill.
// With a threshold of 0.5, a bank of 1000 can be bought from 500 coins on.
void PiggyBankService::CheckPurchaseAvailable() {
    const PiggyBankEconomyData& economy = Economy();
    const bool available = Fill() >= economy.FillPercentAllowPurchase;
    WritePurchaseMessage(available);
    _origin->IsPurchaseAvailable.SetValue(available);
    SetNotifyPurchaseAvailable(available);

    // The flag is stored with the statistics, so analytics hear of a change to available and not
    // of each coin after it. The number sent is that of the purchase now on offer, hence one more
    // than those made.
    if (ReadFlag(PiggyBankAvailableKey) == available) return;
    if (available) {
        Get::Service<AnalyticsService>()->Events->PiggyBankAvailable(
            GetModel(CurrentType())->PurchasesCount + 1);
    }
    StoreFlag(PiggyBankAvailableKey, available);
}

// Written ahead for the window, so it is written again when the player switches the language.
void PiggyBankService::WritePurchaseMessage(bool available) {
    // The text takes a whole percentage, so a threshold of 0.5 is shown as 50.
    const float allowed = Economy().FillPercentAllowPurchase;
    _origin->PurchaseMessage =
        available ? Lang::Get("PiggyBankWindow.PurchaseAvailableMsg", ESheet::Interface)
                  : Format(Lang::Get("PiggyBankWindow.PurchaseUnavailableMsg", ESheet::Interface),
                           static_cast<int>(allowed * 100.0f));
}

// Queues an opening by itself when the bank is full enough, at most once per UTC day. It runs on
// each location load, so the day limit is what keeps it from returning with every change of inn.
void PiggyBankService::CheckForceShowToUser() {
    if (!(Fill() >= Economy().FillPercentForceShowToUser)) return;
    const std::int64_t last = Progress().ActionEventUnixTime.GetOr(std::string(PiggyBankShowUser));
    // Zero skips the day limit. Otherwise the wait ends at the next UTC midnight rather than after
    // 24 hours: shown on Monday at 22:00, the bank may come again just after Tuesday 00:00.
    if (last != 0) {
        const DateTime nextDay =
            DateTime::UnixEpoch().AddSeconds(static_cast<double>(last)).AddDays(1).Date();
        if (!(DateTime::UtcNow() > nextDay)) return;
    }
    // The time is noted only once the window has been asked for, so a request still waiting in the
    // queue does not use up the day.
    QueueOpening(PiggyBankOpenSource::onAppStart,
                 {this, [] {
                      Progress().ActionEventUnixTime.Set(std::string(PiggyBankShowUser),
                                                         UnixSecondsNow());
                  }});
}

// Waits for its turn among the queued windows, then opens the bank through the same method as a
// click. The source travels along, because ShowPiggyBank keeps it for the analytics of a later
// purchase.
void PiggyBankService::QueueOpening(PiggyBankOpenSource source, Action<> afterOpening) {
    Get::Service<PopupQueueService>()->RequestPopupShow(
        PopupType::PiggyBankWindow, {},
        {this, [this, source, afterOpening] {
             ShowPiggyBank(EventShowPiggyBank{.OpenSource = source});
             if (afterOpening) afterOpening();
         }});
}

// Chooses the product and the title, then looks the product up in the catalogue. Without a match
// IapInfo becomes empty and ClaimReward refuses to buy. In progressive mode the purchase count
// decides for every type of inn, so this must run again after each purchase.
void PiggyBankService::UpdateIap() {
    const LocationType type = CurrentType();
    std::string productId;
    if (IsProgressive()) {
        const int count = Progress().PiggyBankModel->PurchasesCount;
        productId = Economy().GetPiggyBankPurchasesId(count);
        _origin->TitleKey = Economy().GetPiggyBankTitle(count);
    } else if (type == LocationType::Regular) {
        productId = IapId;
        _origin->TitleKey = "PiggyBankWindow.Title";
    } else {
        productId = IapId_event;
        _origin->TitleKey = "PiggyBankWindowEvent.Title" + ToText(type);
    }
    _origin->IapInfo = Get::ViewVars().IapItems.Value().FirstOrDefault(
        [&](const Shared<IAPItemInfo>& item) { return item && item->StoreId() == productId; });
}

void PiggyBankService::ShowPiggyBank(const EventShowPiggyBank& e) {
    _openSource = e.OpenSource;
    // Opening the window answers the badge. _notified stays set, so the badge does not light again
    // before the next purchase.
    if (_notified) SetBadge(false);
    PopupManager& popups = *PopupManager::Instance();
    // Comes before ShowPopup, so that closing the other windows cannot take the bank's own with
    // it.
    if (e.IsNotificationClicked) popups.CloseAllEscapables();
    popups.ShowPopup(PopupType::PiggyBankWindow, _origin);
    // A second opening while the scene is there, or on its way, would load it twice.
    if (_isSceneOpen || _isSceneLoading) return;
    _isSceneLoading = true;
    SceneLoader::LoadAdditiveSceneAsync(
        std::string(SceneName),
        {this, [this] {
             // The camera and the HUD are switched off only now that the scene is there, so the
             // inn stays in view while it loads.
             _isSceneLoading = false;
             _isSceneOpen = true;
             Publish(EventModifyGameplayScene{.EnableGameCamera = false,
                                              .EnableGlobalLight = true,
                                              .EnableLocationPostProcess = false});
             PopupManager::Instance()->HidePopupByType(PopupType::IngameHud);
             CheckPurchaseAvailable();
         }});
}

void PiggyBankService::HidePiggyBank(const EventHidePiggyBank& e) {
    if (!_isSceneOpen) return;
    // Cleared before the unload has finished, so a second request to hide does nothing. The game
    // camera, the post-processing and the HUD return in the callback, once the scene is gone.
    _isSceneOpen = false;
    SceneLoader::UnloadAdditiveSceneAsync(
        std::string(SceneName),
        {this, [] {
             Publish(EventModifyGameplayScene{.EnableGameCamera = true,
                                              .EnableGlobalLight = true,
                                              .EnableLocationPostProcess = true});
             PopupManager& popups = *PopupManager::Instance();
             popups.ShowPopup(PopupType::IngameHud);
             popups.HidePopupByType(PopupType::PiggyBankWindow);
         }});
    if (!e.NeedOpenInventory) return;
    // The player asked for the inventory: it goes ahead of the windows that only wait for a free
    // screen, such as the question for a rating that the purchase brought.
    Get::Service<PopupQueueService>()->RequestPopupShow(
        PopupType::InventoryWindow, {},
        {this,
         [] { PublishOnView(EventRequestShowPopup{.PopupType = PopupType::InventoryWindow}); }},
        AskedByThePlayerPriority);
}

void PiggyBankService::ClaimReward() {
    // A bank without a product in the catalogue cannot be bought.
    if (!_origin->IapInfo) {
        Log::Warning("The piggy bank has no product in the store's catalogue");
        return;
    }
    const std::string productId = _origin->IapInfo->StoreId();
    // The product is the same in every inn, and the store may deliver it in a later run, before
    // any inn has loaded or once the player stands elsewhere: the bank it buys is noted on disk
    // before the store is asked.
    const Shared<PiggyBankModel> bought = GetModel(CurrentType());
    Get::Service<ProgressStorageService>()->WriteOnceAfter(
        [&] {
            // Clears marks left by earlier attempts that never completed, so that BoughtType finds
            // one saved bank at most.
            for (const Shared<PiggyBankModel>& bank : SavedBanks())
                bank->IsBeingBought = bank == bought;
            bought->IsBeingBought = true;
        },
        "PiggyBank;");
    PublishOnView(EventRequestPurchaseIapItem{.ItemId = productId});
}

// Lists the banks that are part of the player's progress: the regular one first, then those of the
// event inns that have time-limited data.
List<Shared<PiggyBankModel>> PiggyBankService::SavedBanks() {
    List<Shared<PiggyBankModel>> banks{Progress().PiggyBankModel};
    for (const auto& [id, location] : Progress().Locations) {
        if (location->LocationType != LocationType::Regular && location->TimeLimitedData)
            banks.Add(location->TimeLimitedData->PiggyBankModel);
    }
    return banks;
}

// The bank whose purchase the store completes: the one noted when it was asked for, else the one
// of the inn that stands, or that the game opens first.
LocationType PiggyBankService::BoughtType() {
    PlayerProgressData& progress = Progress();
    // ClaimReward leaves no more than one saved bank marked, so it does not matter that the
    // regular one is looked at first.
    if (progress.PiggyBankModel->IsBeingBought) return LocationType::Regular;
    for (const auto& [id, location] : progress.Locations) {
        if (location->LocationType != LocationType::Regular && location->TimeLimitedData &&
            location->TimeLimitedData->PiggyBankModel->IsBeingBought)
            return location->LocationType;
    }
    if (IsStandingIn(CurrentType())) return CurrentType();
    const Shared<LocationModel> opening =
        progress.Locations.GetOr(progress.ActiveLocation.value_or(""));
    return opening ? opening->LocationType : LocationType::Regular;
}

// The type alone is not enough, as CurrentType() has a value even before a location has loaded.
bool PiggyBankService::IsStandingIn(LocationType type) {
    const auto& loader = Get::Service<LocationLoadService>();
    return loader && loader->IsLocationLoaded() && CurrentType() == type;
}

// An event's coins belong to its inn: paid while another inn stands, or before any has loaded,
// they go into the inn's saved coins, which it takes when it loads.
void PiggyBankService::PayIntoInn(LocationType type, int coins) {
    for (const auto& [id, location] : Progress().Locations) {
        if (location->LocationType != type) continue;
        location->SoftCurrency += static_cast<float>(coins);
        return;
    }
    Log::Warning(Format("The piggy bank of {0} was bought after its inn had gone", ToText(type)));
}

void PiggyBankService::OnRequestLocationPurchase(const EventRequestLocationPurchase& e) {
    const auto& locations = Get::Service<LocationsSystem>();
    const Shared<GlobalLocationItem> location =
        locations ? locations->GetLocation(e.LocationId) : nullptr;
    // Event inns add nothing to the star count, so only a regular inn leads to a recount.
    if (location && location->LocationType == LocationType::Regular) UpdatePiggyBankCapacity();
}

// Completes a purchase: finds the bank, pays its coins, starts the show, then resets the bank and
// saves. The type and the amount are read first, since the later steps clear the mark and the
// coins they come from.
void PiggyBankService::OnPiggyBankRewarded() {
    const LocationType type = BoughtType();
    const Shared<PiggyBankModel> model = GetModel(type);
    // The saved coins, which the shown amount follows once a location has loaded: a purchase that
    // the store completes at start comes before that, and one during a pay-out show after it.
    const float amount = model->BankValue;
    Get::Service<AnalyticsService>()->Events->PiggyBankPurchased(ToText(_openSource), amount,
                                                                 model->PurchasesCount + 1);

    // The fraction is cut off before doubling: 1234.7 coins pay 1234, or 2468 on Black Friday.
    const int multiplier = Get::ViewVars().IsBlackFriday.Value() ? 2 : 1;
    const auto coins = Make<SoftCurrencyRewardEntity>(static_cast<int>(amount) * multiplier);
    // Coins take one of three ways: into the saved inn when the event's inn is not the one
    // standing, straight into play when it is, and into the inventory for a regular bank.
    if (type != LocationType::Regular && !IsStandingIn(type)) {
        PayIntoInn(type, coins->Amount());
    } else if (type != LocationType::Regular) {
        Get::Service<RewardArrayApplierService>()->ApplyRewardWithoutAnimation(coins,
                                                                               "PiggyBankEvent");
    } else {
        Get::Service<InventoryService>()->AddItem(*coins, "PiggyBankRegular", false);
    }
    // The extra reward is paid with the coins, so that a quit during the show loses nothing; its
    // card windows wait for the show's end.
    const Shared<RewardDataEntity> additional = Economy().AdditionalReward->FirstOrNone();
    if (additional) {
        // Must be matched by the ReleaseWindows call in PayOut, which depends on the same
        // additional reward.
        Get::Service<CardsRewardService>()->HoldWindows();
        Get::Service<RewardArrayApplierService>()->ApplyRewardWithoutAnimation(
            additional, "PiggyBank;AdditionalReward");
    }
    // Raised before the coroutine starts, so that coins spent from now on go to the saved bank
    // alone. A counter lets shows overlap; PayOut lowers it by one at its end.
    ++_payOuts;
    StartCoroutine(PayOut(coins, additional, type != LocationType::Regular));

    _notified = false;
    // Empties only the saved bank; the shown amount is left to PayOut.
    model->BankValue = 0;
    model->IsBeingBought = false;
    ++model->PurchasesCount;
    // An event purchase counts twice: on its own bank for that bank's capacity, and on the regular
    // one, which progressive mode goes by. Both counts must be raised before the product and the
    // capacity are worked out again below.
    if (type != LocationType::Regular) ++Progress().PiggyBankModel->PurchasesCount;
    UpdateIap();
    UpdatePiggyBankCapacity();
    // Comes last, so that the save holds the emptied bank, the cleared mark and the new count
    // together.
    Get::Service<ProgressStorageService>()->SaveProgress(false, false, "");
}

// Only shows what OnPiggyBankRewarded has already paid. Without a window there are no waits and it
// runs straight to the closing steps, which must be reached in either case to lower _payOuts and
// release the card windows.
Routine PiggyBankService::PayOut(Shared<RewardDataEntity> coins,
                                 Shared<RewardDataEntity> additional, bool isEvent) {
    // Keeps the bank from being offered again during the show; CheckPurchaseAvailable at the end
    // sets the true state.
    _origin->IsPurchaseAvailable.SetValue(false);
    if (_sceneView) {
        _sceneView->PlayBreakAnimation();
        _sceneView->ToggleGoldPile(true);
    }
    const Handle<Source::PiggyBankWindow> window = PiggyBankWindow();
    if (window) {
        window->AnimateSuccess(PayOutStepSeconds - 0.5f);
        if (window->PigBreakAudio()) window->PigBreakAudio()->PlaySound();
        co_await RealSeconds(0.5f);

        if (window->CoinsRainVfx()) window->CoinsRainVfx()->Play();
        if (window->CoinsRainAudio()) window->CoinsRainAudio()->PlaySound();
        co_await RealSeconds(PayOutStepSeconds);

        window->ShowSuccessfulPurchaseContent(true, coins->Amount());
        if (!isEvent) Publish(EventAddedToInventoryEffect{.RewardDataEntity = coins});
        co_await RealSeconds(PayOutStepSeconds);

        if (isEvent) {
            window->HandleCloseButton();
            Publish(EventViewRewardClaimEffect{.RewardDataEntity = coins});
            co_await RealSeconds(PayOutStepSeconds);
        } else {
            // A regular bank's coins went into the inventory, so its window stays and offers the
            // way there.
            window->ShowInventoryButton(true);
        }
    }
    // The extra reward was paid with the coins; now it is shown.
    if (additional) {
        // Currencies get the claim effect here, while rewards with card windows appear through the
        // release below. The release is not tied to the type, because the windows were held for
        // whatever reward there was.
        const RewardType type = additional->GetRewardType();
        if (type == RewardType::SoftCurrency || type == RewardType::HardCurrency)
            Publish(EventViewRewardClaimEffect{.RewardDataEntity = additional});
        Get::Service<CardsRewardService>()->ReleaseWindows();
    }
    --_payOuts;
    // Takes the saved amount of the inn that stands now. If 1000 coins were paid and 60 came in
    // during the show, the display goes from 1000 to 60.
    _origin->CurrentAmount.SetValue(GetModel(CurrentType())->BankValue);
    CheckPurchaseAvailable();
    if (window && window->CoinsRainVfx()) window->CoinsRainVfx()->Stop();
}

// The scene loads some time after the window opens, so it gets the bank's current state when it
// registers. Once it withdraws, the empty handle makes PayOut skip the scene's part.
void PiggyBankService::OnRegisterScene(const EventRegisterPiggyBankScene& e) {
    if (!e.IsRegistering) {
        _sceneView = {};
        return;
    }
    _sceneView = e.SceneView;
    if (_sceneView) _sceneView->InitScene(*_origin);
}

// Fits the regular bank to the capacity after a prestige: 900 coins under a new capacity of 500
// become 500. The capacity must be refreshed first, as the clamp uses it. MaxAmount belongs to the
// inn that stands, so this expects a regular one.
void PiggyBankService::UpdatePiggyAmountAfterPrestige() {
    UpdatePiggyBankCapacity();
    PiggyBankModel& bank = *Progress().PiggyBankModel;
    bank.BankValue = std::clamp<float>(bank.BankValue, 0, _origin->MaxAmount);
    _origin->CurrentAmount.SetValue(bank.BankValue);
}

} // namespace Source
