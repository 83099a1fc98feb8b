/*
 * Keeps the list of free items and moves each through its reward states, which live in the
 * player's progress. A finished action marks its item CanClaim, the thank-you window is shown for
 * it, and closing that window marks it IsClaimed. `_claimedItemKey` carries the item from the
 * opening of the window to its close handler. Loading the progress rebuilds the list, and both
 * loading and returning to the game look for an item that still waits for its window.
 */
#include "shop/free/shop_free_items_service.h"

#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "online/api_service.h"
#include "online/online_events.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/bridges/facebook_service.h"
#include "services/prompts/app_rating_service.h"
#include "shop/model/popup_args.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_free_item_info.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"
#include "state/progress/progress_surfing_service.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"

namespace Source {

namespace {

Handle<IPopup> WindowOf(PopupType type) { return PopupManager::Instance()->GetPopupByType(type); }

bool IsShown(PopupType type) { return PopupManager::Instance()->IsPopupShowed(type); }

} // namespace

void ShopFreeItemsService::Init() {
    Subscribe(&ShopFreeItemsService::OnProgressLoaded);
    SubscribeOnView(&ShopFreeItemsService::OnClaimRequest);
    // The handler takes no argument, so the event type has to be named here.
    Subscribe<BackendApi::Events::EventUserLoggedInFacebook>(
        &ShopFreeItemsService::OnBackendFacebookLogin);
    Get::Service<FacebookService>()->LoginStatusChanged.Add(
        this, &ShopFreeItemsService::OnFacebookLoginChanged);
    Get::Service<AppRatingService>()->DiscordJoined.Add(this,
                                                        &ShopFreeItemsService::OnDiscordJoined);
}

// Returning to the game can be reported as focus, as the end of a pause, or as both. Both lead to
// the same check, and a thank-you window that is already shown stops a second one.
void ShopFreeItemsService::OnApplicationFocus(bool isFocused) {
    if (isFocused) CheckRewards();
}

void ShopFreeItemsService::OnApplicationPause(bool isPaused) {
    if (!isPaused) CheckRewards();
}

// An item is offered only where its action can be done: the social network is there to log in
// to, and the community has an invitation to open.
void ShopFreeItemsService::OnProgressLoaded(const EventProgressLoaded&) {
    // A later load starts the list anew, so no item is listed twice and each takes its state from
    // the progress just loaded.
    _items.Clear();
    if (Get::Service<FacebookService>()->IsAvailable())
        _items.Add(CreateItem(JoinFacebookRewardKey));
    if (AppRatingService::HasDiscordInvite()) _items.Add(CreateItem(JoinDiscordRewardKey));
    PublishItems();
    CheckRewards();
}

// One key serves as store id, balance constant, icon name and, with a prefix, text key:
// JoinDiscordReward has its description under Shop_JoinDiscordReward. A new item needs an entry
// under each of them. A constant that is absent or is not a number gives an amount of 0, and the
// item is still listed.
Shared<ShopFreeItemInfo> ShopFreeItemsService::CreateItem(const std::string& key) const {
    const auto item = Make<ShopFreeItemInfo>();
    item->StoreId = key;
    const std::optional<std::string> amount = Get::GlobalEconomy().GetGameConstantValue(key);
    item->Reward->HardCurrency->SetAmount(amount ? ParseInt(*amount).value_or(0) : 0);
    item->Description = {"Shop_" + key, ESheet::Interface};
    item->Icon = IconOf(Get::Settings().IconSettings->ShopIcons, key);
    // A copy of the state at this moment; OnThankYouClosed has to update it by hand.
    item->IsClaimed = StateOf(key) == RewardItemState::IsClaimed;
    return item;
}

// Null means that the item is not offered, and the other methods use this as their test before
// acting on a key.
Shared<ShopFreeItemInfo> ShopFreeItemsService::FindItem(const std::string& key) const {
    return _items.FirstOrDefault(
        [&](const Shared<ShopFreeItemInfo>& item) { return item->StoreId == key; });
}

RewardItemState ShopFreeItemsService::StateOf(const std::string& key) const {
    return Get::Service<ProgressSurfingService>()->GetShopFreeItemState(key);
}

// Writes the state and saves at once, but leaves the listed item as it is; a caller that changes
// what the shop shows must also update the item and publish.
void ShopFreeItemsService::SetState(const std::string& key, RewardItemState state) {
    Get::Service<ProgressSurfingService>()->Progress()->ShopFreeItems.Set(key, state);
    Get::Service<ProgressStorageService>()->ForceSaveProgress(true, false, "ShopFreeItemService;");
}

// Picks at most one item per call, in the order below, since there is one thank-you window.
// Another claimable item waits for a later call.
void ShopFreeItemsService::CheckRewards() {
    if (FindItem(JoinFacebookRewardKey) && Get::Service<FacebookService>()->IsLoggedIn() &&
        StateOf(JoinFacebookRewardKey) != RewardItemState::IsClaimed)
        return ShowWhenFree(JoinFacebookRewardKey);
    if (FindItem(LikeFacebookRewardKey) &&
        StateOf(LikeFacebookRewardKey) == RewardItemState::CanClaim)
        return ShowWhenFree(LikeFacebookRewardKey);
    if (FindItem(JoinDiscordRewardKey) &&
        StateOf(JoinDiscordRewardKey) == RewardItemState::CanClaim)
        ShowWhenFree(JoinDiscordRewardKey);
}

// The offline income is told first.
void ShopFreeItemsService::ShowWhenFree(const std::string& key) {
    if (IsShown(PopupType::OfflineIncomeWindow)) {
        Signal<PopupType>& closed = WindowOf(PopupType::OfflineIncomeWindow)->OnClosePopup;
        // The game may regain focus several times while the income window is open. Dropping the
        // earlier handler leaves one pending, for the latest key.
        closed.RemoveAllOf(this);
        closed.Add(this, [this, key](PopupType) {
            WindowOf(PopupType::OfflineIncomeWindow)->OnClosePopup.RemoveAllOf(this);
            ShowThankYouWindow(key);
        });
        return;
    }
    if (!IsShown(PopupType::ThankYouRewardWindow)) ShowThankYouWindow(key);
}

void ShopFreeItemsService::ShowThankYouWindow(const std::string& key) {
    const Shared<ShopFreeItemInfo> item = FindItem(key);
    // The state is read again because time may have passed since the caller looked, as when the
    // income window had to close first. A second window would overwrite `_claimedItemKey` and add
    // another close handler.
    if (!item || IsShown(PopupType::ThankYouRewardWindow) ||
        StateOf(key) != RewardItemState::CanClaim)
        return;
    if (key == JoinFacebookRewardKey || key == JoinDiscordRewardKey)
        Get::Service<AnalyticsService>()->Events->Login(key, *item->Reward);
    _claimedItemKey = key;
    // Added before the window is shown, so that its closing cannot be missed.
    WindowOf(PopupType::ThankYouRewardWindow)->OnClosePopup.Add(this, [this](PopupType) {
        OnThankYouClosed();
    });
    PopupManager::Instance()->ShowPopup(
        PopupType::ThankYouRewardWindow,
        ThankYouRewardData{.Description = Lang::Get(key + ".Description", ESheet::Interface),
                           .RewardDataEntity = item->Reward->FirstOrNone(),
                           .Claim = key});
}

void ShopFreeItemsService::OnThankYouClosed() {
    // The handler is added anew for each showing; left in place, it would run again at the next
    // closing.
    WindowOf(PopupType::ThankYouRewardWindow)->OnClosePopup.RemoveAllOf(this);
    const Shared<ShopFreeItemInfo> item = FindItem(_claimedItemKey);
    if (!item) return;
    // The item becomes claimed only here. If the game ends while the window is open, the saved
    // state is still CanClaim and the window can be shown again.
    SetState(_claimedItemKey, RewardItemState::IsClaimed);
    // The published list holds this same item, so its readers learn of the change only through
    // PublishItems.
    item->IsClaimed = true;
    PublishItems();
    _claimedItemKey.clear();
}

void ShopFreeItemsService::OnClaimRequest(const EventRequestClaimShopFreeItem& e) {
    const Shared<ShopFreeItemInfo> item = FindItem(e.StoreId);
    if (!item) return;
    if (StateOf(e.StoreId) == RewardItemState::IsClaimed) {
        Log::Error("Trying to claim " + e.StoreId + " reward again");
        return;
    }
    _claimedItemKey = e.StoreId;
    const auto& facebook = Get::Service<FacebookService>();
    if (e.StoreId == JoinFacebookRewardKey) {
        // The reward does not follow from here: one of the two login handlers below marks the item
        // once the login is reported.
        if (!facebook->IsLoggedIn()) facebook->LoginToFacebook();
    } else if (e.StoreId == LikeFacebookRewardKey) {
        // Saved before the page opens, because CheckRewards looks for this state when the player
        // returns.
        SetState(e.StoreId, RewardItemState::CanClaim);
        facebook->LikePage();
    } else if (e.StoreId == JoinDiscordRewardKey) {
        // The window shows once the player is back from the invitation.
        SetState(e.StoreId, RewardItemState::CanClaim);
        Get::Service<AppRatingService>()->JoinDiscord(false);
    }
}

// Acts only while the backend is disabled, and OnBackendFacebookLogin only while it is enabled, so
// one login is not handled by both. A status change that leaves the player logged out is ignored.
void ShopFreeItemsService::OnFacebookLoginChanged() {
    if (Get::Service<BackendApi::ApiService>()->IsApiEnabled() || !FindItem(JoinFacebookRewardKey))
        return;
    if (StateOf(JoinFacebookRewardKey) == RewardItemState::IsClaimed ||
        !Get::Service<FacebookService>()->IsLoggedIn())
        return;
    SetState(JoinFacebookRewardKey, RewardItemState::CanClaim);
    ShowThankYouWindow(JoinFacebookRewardKey);
}

void ShopFreeItemsService::OnBackendFacebookLogin() {
    if (!Get::Service<BackendApi::ApiService>()->IsApiEnabled() || !FindItem(JoinFacebookRewardKey))
        return;
    if (StateOf(JoinFacebookRewardKey) == RewardItemState::IsClaimed) return;
    // The state must be set first: ShowThankYouWindow does nothing for an item that is not
    // CanClaim.
    SetState(JoinFacebookRewardKey, RewardItemState::CanClaim);
    ShowThankYouWindow(JoinFacebookRewardKey);
}

// Only records the state; the window is left to the next CheckRewards.
void ShopFreeItemsService::OnDiscordJoined() {
    if (FindItem(JoinDiscordRewardKey) &&
        StateOf(JoinDiscordRewardKey) != RewardItemState::IsClaimed)
        SetState(JoinDiscordRewardKey, RewardItemState::CanClaim);
}

// The list keeps its object; its readers are told to read it again.
void ShopFreeItemsService::PublishItems() {
    auto& shown = Get::ViewVars().FreeShopItems;
    shown.Edit() = _items;
    shown.ForceEvent();
}

} // namespace Source
