/*
 * Registers the types that make up the shop: bundles, offers, daily boosts, stamp cards,
 * subscriptions, purchase popups, reward windows and windows for watching ads. RegisterShopClasses
 * passes them in turn to the ClassTable it receives and leaves nothing behind apart from what Add
 * does to that table. Twenty-seven shop headers stand behind the list, among them a model header
 * for daily boost economy data.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "shop/ad_offers/offer_buttons_group.h"
#include "shop/ad_offers/watch_ads_windows.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/new_bundles_window.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/bundles/weekly_offer_view_container.h"
#include "shop/daily/daily_boost_bars.h"
#include "shop/daily/stamp_card_item.h"
#include "shop/daily/stamp_card_window.h"
#include "shop/daily/triple_rewards_card_container.h"
#include "shop/daily/triple_rewards_card_window.h"
#include "shop/model/daily_boost_economy_data.h"
#include "shop/purchase/purchase_popups.h"
#include "shop/subscription/subscription_views.h"
#include "shop/widgets/bundle_promotion.h"
#include "shop/widgets/bundle_reward_view.h"
#include "shop/widgets/currency_reward_display_widget.h"
#include "shop/widgets/marketing_button_group.h"
#include "shop/widgets/shop_item_widgets.h"
#include "shop/widgets/shop_manager_view.h"
#include "shop/widgets/shop_small_widgets.h"
#include "shop/widgets/ui_purchase_button.h"
#include "shop/window/shop_menu_button.h"
#include "shop/window/shop_window.h"
#include "shop/windows/currency_reward_windows.h"
#include "shop/windows/not_enough_coins_popup.h"
#include "shop/windows/special_card_preview_window.h"

namespace Source {

// The scope follows the shop headers and not the word Shop. MergeShopWindow and
// ShopMergeItemWidget, for instance, are entered by RegisterMergeClasses, so a change to all shop
// windows has to look there too.
void RegisterShopClasses(ClassTable& classes) {
    classes.Add<AdsBonusWidget>();
    classes.Add<AdsOfferHudButton>();
    classes.Add<BundlePromotion>();
    classes.Add<BundleViewContainer>();
    // The bundle containers are spread out. This type, OneTimeBundleViewContainer and
    // PopupBundleViewContainer follow BundleViewContainer directly, while
    // SubscriptionBundleViewContainer stands much further down.
    classes.Add<TimeLimitedBundleViewContainer>();
    classes.Add<OneTimeBundleViewContainer>();
    classes.Add<PopupBundleViewContainer>();
    classes.Add<BundleRewardView>();
    classes.Add<BundleTimer>();
    classes.Add<CurrencyRewardDisplayWidget>();
    classes.Add<CurrencyRewardWindow>();
    classes.Add<DailyIncomeBoostBar>();
    classes.Add<DailyIncomeBoostContainer>();
    // Income and resource boosts have separate economy data types, so both lines are needed. The
    // matching bars and containers are separate too: DailyIncomeBoostBar and
    // DailyIncomeBoostContainer on one side, ResourceBoostBar and ResourceBoostContainer on the
    // other.
    classes.Add<DailyIncomeBoostEconomyData>();
    classes.Add<DailyResourceBoostEconomyData>();
    classes.Add<IapConnectionPopup>();
    classes.Add<MarketingButtonGroup>();
    classes.Add<NewBundlesWindow>();
    classes.Add<NotEnoughCoinsPopup>();
    classes.Add<OfferButtonsGroup>();
    classes.Add<OfferWithTimeButton>();
    classes.Add<RefundCurrencyWindow>();
    classes.Add<ResourceBoostBar>();
    classes.Add<ResourceBoostContainer>();
    classes.Add<OneTimeBundleConfirmWindow>();
    classes.Add<PriceLoadingWidget>();
    classes.Add<PurchaseErrorPopup>();
    classes.Add<PurchaseRestoreButton>();
    classes.Add<PurchaseSuccessPopup>();
    classes.Add<RefundCurrencyWindow>();
    classes.Add<ShopBundleBar>();
    classes.Add<ShopConsumableManagerView>();
    classes.Add<ShopFreeItemWidget>();
    classes.Add<ShopIAPCurrencyWidget>();
    classes.Add<ShopManagerBar>();
    classes.Add<ShopManagerView>();
    classes.Add<ShopMenuButton>();
    classes.Add<ShopMenuButtonGroup>();
    classes.Add<ShopOffersBar>();
    // The plain weekly container and its HardCurrency and Iap counterparts take three calls.
    // Registering the plain one does not pull in the other two.
    classes.Add<WeeklyOfferViewContainer>();
    classes.Add<HardCurrencyWeeklyOfferViewContainer>();
    classes.Add<IapWeeklyOfferViewContainer>();
    classes.Add<ShopWindow>();
    classes.Add<SpecialCardPreviewWindow>();
    // Six WatchAdsFor windows are listed, one type for each purpose. A further purpose with a
    // class of its own would need its own line; WatchAdsWindowButtonsPanel below is a separate
    // entry that lacks the For prefix.
    classes.Add<WatchAdsForCleanRoomsWindow>();
    classes.Add<WatchAdsForRichGuyWindow>();
    classes.Add<WatchAdsForSkipNightWindow>();
    classes.Add<WatchAdsForSpawnGuestsWindow>();
    classes.Add<WatchAdsForSpawnCartsWindow>();
    classes.Add<WatchAdsForImportResourceWindow>();
    classes.Add<VipCampaignWindow>();
    classes.Add<VipCampaignButtonWidget>();
    classes.Add<PaidOfferWindow_AdsOff>();
    classes.Add<WatchAdsWindowButtonsPanel>();
    classes.Add<StampCardItem>();
    classes.Add<SubscriptioManagerInfo>();
    classes.Add<SubscriptionBundleViewContainer>();
    classes.Add<SubscriptionBundleRewardView>();
    classes.Add<SubscriptionShopBundleBar>();
    classes.Add<SubscriptionGuardView>();
    classes.Add<SubscriptionWorldObjectView>();
    // Kept apart from StampCardItem by the subscription entries, so the two stamp card lines are
    // easy to overlook as a pair.
    classes.Add<StampCardWindow>();
    classes.Add<TripleRewardsCardContainer>();
    classes.Add<TripleRewardsCardWindow>();
    classes.Add<ThankYouRewardWindow>();
    // The prefix UI is no guide to where a type is registered: UIPurchaseButton, UIShopLink and
    // UIResourcesText are entered here, UIAdsButton by RegisterServicesClasses and
    // UILeaderboardButton by RegisterEventsClasses.
    classes.Add<UIPurchaseButton>();
    classes.Add<UIShopLink>();
    classes.Add<UIResourcesText>();
}

} // namespace Source
