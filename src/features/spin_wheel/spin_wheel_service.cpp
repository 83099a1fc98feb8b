/*
 * Runs a spin from the offer to the payment. Opening the popup rebuilds the reward list and shows
 * it in the window; the spin button picks a slot and tells the window to stop there; the window's
 * EventSpinRewardSelected then brings the payment. The slot is fixed at the press, and _spinKey
 * carries the spin's identity from there to the payment. The service also keeps the wheel's
 * availability in step with the stars, and the free spin badge in step with the game hour.
 */
#include "features/spin_wheel/spin_wheel_service.h"

#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "engine/base/random.h"
#include "features/inventory/inventory_service.h"
#include "features/spin_wheel/spin_wheel_progress_service.h"
#include "features/spin_wheel/spin_wheel_window.h"
#include "presentation/model/view_common_vars.h"
#include "services/ads/ads_service.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "state/balance/economy_utils.h"
#include "state/model/balance/feature_economies.h"
#include "state/model/events/progress_events.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_entities.h"
#include "state/rewards/reward_array_applier_service.h"
#include "state/wallet/claim_change_ids.h"
#include "ui/badges/ui_notification_service.h"
#include "ui/model/popup_events.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

namespace Source::SpinWheel {

namespace {

constexpr auto Source = "SpinWheel";

Handle<View::SpinWheelWindow> OpenedWindow() {
    return PopupManager::Instance()->GetPopupByType<View::SpinWheelWindow>(
        PopupType::SpinWheelWindow);
}

// A rich guest's visit is paid as the coins that his offer is worth now.
Shared<RewardDataEntity> AsShown(const Shared<RewardDataEntity>& reward) {
    if (reward->GetRewardType() != RewardType::VipPatron) return reward;
    // The amount is a percentage of the current offer: 50 with an offer of 2000 gives 1000 coins.
    // The product is made in 64 bits and divided last.
    const long long coins = static_cast<long long>(reward->Amount()) *
                            Get::ViewVars().RichGuyRewardAmount.Value() / 100;
    return Make<SoftCurrencyRewardEntity>(static_cast<int>(coins));
}

} // namespace

void SpinWheelService::Init() {
    _progress = Get::Service<SpinWheelProgressService>();
    Get::ViewVars().GlobalLocationStars.AddListener(
        this, [this](int) { UpdateAvailability(); }, false);
    SubscribeOnView(&SpinWheelService::OnRequestShowPopup);
    SubscribeOnView<EventSpinButtonPressed>(&SpinWheelService::OnSpinButtonPressed);
    SubscribeOnView<EventAdsButtonPressed>(&SpinWheelService::OnAdsButtonPressed);
    SubscribeOnView(&SpinWheelService::OnSpinRewardSelected);
    Subscribe<EventProgressLoaded>(&SpinWheelService::OnProgressLoaded);
    Get::Service<GameTimeService>()->OnGameTimeHour.Add(this, [this](TimeSpan) { OnGameHour(); });
    // This goes through the storage handle that SpinWheelProgressService sets in its own Init, so
    // that service has to be initialised before this one.
    _isFreeSpinAvailable = _progress->IsFreeSpinAvailable();
    UINotificationService::SetNotificationStatus(UINotificationType::FreeSpinAvailable,
                                                 _isFreeSpinAvailable);
}

std::string SpinWheelService::GetSpinWheelAnalyticType(Data::SpinType spinType) {
    return spinType == Data::SpinType::Ads ? "RV" : NameOf(spinType);
}

// Slots that may come up now. With four rewards and slots 1 and 3 forbidden, it returns 0 and 2.
// If every slot is forbidden the limit is dropped and all are returned, so the result is empty
// only when there are no rewards.
List<int> SpinWheelService::Candidates() const {
    const List<int> forbidden = _progress->ForbiddenIndexes();
    List<int> candidates;
    for (int i = 0; i < _rewards.Count(); ++i) {
        if (!forbidden.Contains(i)) candidates.Add(i);
    }
    if (!candidates.IsEmpty()) return candidates;
    for (int i = 0; i < _rewards.Count(); ++i) candidates.Add(i);
    return candidates;
}

void SpinWheelService::OnProgressLoaded() {
    _economy = EconomyUtils::GetEconomy<SpinWheelEconomy>();
    RebuildRewards();
    Signal<TimeSpan>& hour = Get::Service<GameTimeService>()->OnGameTimeHour;
    // Removes the handler added in Init or by an earlier load; without this, each load would add
    // one more call per hour.
    hour.RemoveAllOf(this);
    hour.Add(this, [this](TimeSpan) { OnGameHour(); });
    UpdateAvailability();
}

void SpinWheelService::RebuildRewards() {
    // A position in this list is the slot number used by the window, the saved wins and
    // ForbiddenIndexes, so the order of the economy's rewards matters. A null array takes up no
    // slots.
    _rewards.Clear();
    if (!_economy) return;
    for (const Shared<RewardArray>& array : _economy->Rewards) {
        if (!array) continue;
        for (const Shared<RewardDataEntity>& reward : array->GetArray())
            _rewards.Add(AsShown(reward));
    }
}

void SpinWheelService::UpdateAvailability() {
    const int required = _economy ? _economy->MinRequiredStars : 0;
    // Without an economy the required stars would be 0 and any player would pass, so its presence
    // is tested as well.
    Get::ViewVars().IsSpinWheelAvailable.SetValue(_economy &&
                                                  Get::ViewVars().GlobalLocationStars >= required);
}

void SpinWheelService::OnRequestShowPopup(const EventRequestShowPopup& e) {
    if (e.PopupType != PopupType::SpinWheelWindow) return;
    // Rebuilt at each opening because AsShown turns a guest's visit into coins at the offer's
    // present value.
    RebuildRewards();
    const Handle<View::SpinWheelWindow> window = OpenedWindow();
    if (!window) return;
    const auto spinType =
        _progress->IsFreeSpinAvailable() ? Data::SpinType::Free : Data::SpinType::Ads;
    window->Show(View::SpinWheelWindowArgs{.Rewards = _rewards, .SpinType = spinType});
}

// A spin is drawn from its name: played again after a kill lost the first, before its prize
// reached the disk, it stops on the same slot, and the prize's gems are the same change.
void SpinWheelService::OnSpinButtonPressed() {
    const List<int> candidates = Candidates();
    if (candidates.IsEmpty()) return;
    // The name is taken before the spin is recorded, as recording changes what NextSpinName
    // returns.
    _spinKey = ClaimKey("spin-wheel", _progress->NextSpinName());
    std::uint64_t draw = 14695981039346656037ull;
    // Folds each character into an unsigned 64-bit number that may wrap. The cast to unsigned char
    // keeps the result the same where char is signed. The remainder then picks the candidate: a
    // draw of 10 over the candidates 0, 2, 5 and 7 gives position 2, which is slot 5.
    for (const char c : Random::GuidFrom(_spinKey))
        draw = (draw ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    const Handle<View::SpinWheelWindow> window = OpenedWindow();
    if (window)
        window->Spin(
            candidates[static_cast<int>(draw % static_cast<std::uint64_t>(candidates.Count()))]);
}

void SpinWheelService::OnAdsButtonPressed() {
    // The extra spin is not granted here: the published event makes SpinWheelProgressService set
    // and save it.
    Get::Service<AdsService>()->StartRewardedVideo(
        Get::Settings().Ads->Placements.SpinWheelExtraSpin,
        {this, [] { Publish(EventRewardedVideoCompleted{}); }}, nullptr, nullptr);
}

void SpinWheelService::OnSpinRewardSelected(const EventSpinRewardSelected& e) {
    if (!e.Reward) return;
    const RewardType type = e.Reward->GetRewardType();
    // Takes the key and empties it, so one press's key serves one payment. The key was made at the
    // press, so it does not matter whether the progress service has already recorded this spin.
    const std::string key = std::exchange(_spinKey, {});
    const auto pay = [&] {
        // Soft currency is applied as a reward at once; every other type goes in through the
        // inventory.
        if (type == RewardType::SoftCurrency) {
            Get::Service<RewardArrayApplierService>()->ApplyReward(e.Reward, Source);
        } else {
            Get::Service<InventoryService>()->AddItem(*e.Reward, Source, true);
            // Nothing on the HUD moves for a prize that is kept, so the player is told where it is.
            if (InventoryService::IsKeptForLater(type))
                InventoryService::SayItWaitsHere("Inventory.Won.Description");
        }
    };
    // With no key from a press there is no claim to name, so the prize is paid directly.
    if (key.empty())
        pay();
    else
        GrantClaim(key, pay);
    Get::Service<AnalyticsService>()->Events->SpinWheel(GetSpinWheelAnalyticType(e.SpinType),
                                                        *e.Reward);
}

void SpinWheelService::OnGameHour() {
    const bool isFree = _progress->IsFreeSpinAvailable();
    // The badge is touched only when the answer differs from the last one seen here.
    if (isFree == _isFreeSpinAvailable) return;
    _isFreeSpinAvailable = isFree;
    UINotificationService::SetNotificationStatus(UINotificationType::FreeSpinAvailable, isFree);
}

} // namespace Source::SpinWheel
