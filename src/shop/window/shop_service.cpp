/*
 * Answers each request for the shop by building fresh arguments and showing the popup. A
 * subscription change takes the same path to refresh a shop already on screen, then scrolls it to
 * the subscriptions.
 */
#include "shop/window/shop_service.h"

#include "core/scene/coroutine_helper.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/daily/daily_boost_services.h"
#include "shop/model/shop_args.h"
#include "shop/store/iap_items_service.h"
#include "shop/window/shop_window.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void ShopService::Init() {
    SubscribeOnView(&ShopService::OnEventOpenShop);
    Get::ViewVars().SubscriptionViewOrigins.AddListener(
        this, [this] { OnSubscriptionChanged(); }, true);
}

void ShopService::OnEventOpenShop(const EventOpenShop&) {
    const auto& store = Get::Service<IapItemsService>();
    // A store that is not up yet gets another start with each opening.
    if (store && !store->IsInitialized()) store->InitializeStorePurchasing();
    ShopArgs args = MakeDailyBoostShopArgs();
    PopupManager& popups = *PopupManager::Instance();
    // Asked before `ShowPopup`, so that a refresh of an open shop is not counted as another
    // opening.
    if (!popups.IsPopupShowed(PopupType::ShopWindow)) {
        if (const auto& analytics = Get::Service<AnalyticsService>();
            analytics && analytics->Events)
            analytics->Events->ShopOpen(PopupType::ShopWindow);
    }
    popups.ShowPopup(PopupType::ShopWindow, PopupArgument(std::move(args)));
}

void ShopService::OnSubscriptionChanged() {
    // A shop that is not on screen has nothing to refresh, and is not loaded for it.
    if (!PopupManager::HasInstance() ||
        !PopupManager::Instance()->IsPopupShowed(PopupType::ShopWindow))
        return;
    const Handle<ShopWindow> shop =
        PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    // The manager's answer is not enough: the window itself must exist and be showing.
    if (!shop || !shop->IsShowed()) return;
    OnEventOpenShop({});
    // The scroll waits for the update after the refresh, and the handle is tested again because
    // the shop may be gone by then.
    CoroutineHelper::NextUpdate({this, [shop] {
                                     if (shop) shop->ScrollToBar(ShopBarType::Subscription);
                                 }});
}

} // namespace Source
