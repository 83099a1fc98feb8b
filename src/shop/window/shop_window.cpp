/*
 * Fills the shop's sections from the view vars and the bundle service, hides several of them when
 * they have nothing to offer, and keeps the menu in step with the scroll position. Showing the
 * window while it is open refreshes it without adding the list listeners again; hiding it removes
 * them. The scrolling methods look up a section or an item and pass it to one shared tween.
 * Scrolling, and the killing of that tween, run the focus check that tells the menu buttons which
 * section is in view.
 */
#include "shop/window/shop_window.h"

#include "cards/ui/card_chest_widget.h"
#include "core/events/buses.h"
#include "core/time/network_time_helper.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/stack.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_tweens.h"
#include "features/model/prestige_origin.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/daily/daily_bonus_service.h"
#include "shop/daily/daily_boost_bars.h"
#include "shop/model/iap_events.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_args.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_free_item_info.h"
#include "shop/widgets/shop_item_widgets.h"
#include "shop/widgets/shop_manager_view.h"
#include "state/model/balance/card_chest_data.h"
#include "state/model/statistics/general_statistic.h"
#include "state/progress/progress_surfing_service.h"
#include "state/statistics/game_statistic_service.h"
#include "ui/layout/scroll_rect_utils.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr float ScrollSeconds = 0.25f;
constexpr float BottomMarginOfScreen = 0.25f;

// Null when the service or its events are absent, so callers test the result before sending.
AnalyticsEvents* Events() {
    const auto& analytics = Get::Service<AnalyticsService>();
    return analytics && analytics->Events ? analytics->Events.Get() : nullptr;
}

} // namespace

void ShopBarInfo::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, Focus); }

void ShopWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _gemPackTemplate, _gemPackContainer, _freeItemTemplate,
                    _freeItemContainer, _cardChestTemplate, _cardChestContainer);
    fields.Optional("_cardChestsSection", _cardChestsSection);
    fields.Optional("CardChestSpecial", CardChestSpecial);
    fields.Required("_managerBar", _managerBar);
    fields.Optional("_managersSection", _managersSection);
    fields.Optional("_managersMenuButton", _managersMenuButton);
    HARTHOLD_FIELDS(fields.Required, _freeDailyCrystalButton, _freeDailyCrystalTaken, _scrollView,
                    _maskRect, _layoutGroup);
    fields.Optional("_bundleMenuButton", _bundleMenuButton);
    fields.Optional("_subscriptionMenuButton", _subscriptionMenuButton);
    fields.Optional("_bundleBars", _bundleBars);
    fields.Required("_shopBarInfoList", _shopBarInfoList);
    fields.Optional("_dailyBoostBars", _dailyBoostBars);
    fields.Optional("_offersBar", _offersBar);
    fields.Optional("_saleTag", _saleTag);
    fields.Optional("_seasonPassButton", _seasonPassButton);
    fields.Handler("OnContentValueChanged", &ShopWindow::OnContentValueChanged);
    fields.Handler("OnDailyRewardButtonPressed", &ShopWindow::OnDailyRewardButtonPressed);
    fields.Handler("Btn_PurchaseFreeDailyCrystal", &ShopWindow::Btn_PurchaseFreeDailyCrystal);
}

void ShopWindow::OnAwake() {
    // The pools must exist before a list handler runs, because each handler begins by returning
    // its widgets to them.
    _gemPackPool = UIPool<ShopIAPCurrencyWidget>(_gemPackContainer, _gemPackTemplate);
    _freeItemPool = UIPool<ShopFreeItemWidget>(_freeItemContainer, _freeItemTemplate);
    _cardChestPool = UIPool<CardChestWidget>(_cardChestContainer, _cardChestTemplate);
    _scrollView->Scrolled.Add(this, [this] { OnContentValueChanged(); });
}

void ShopWindow::OnShow(const PopupArgument& args) {
    // Read before the base call, which may already mark the window as showing.
    const bool wasShowing = IsShowed();
    AbstractPopupBase::OnShow(args);
    NetworkTimeHelper::GetTime(true);

    auto& vars = Get::ViewVars();
    // A refresh of an open shop must not add these again: the new registrations would overwrite
    // the ones kept here, and `OnHide` could no longer remove the first.
    if (!wasShowing) {
        _itemsListener = vars.IapItems.AddListener(this, &ShopWindow::OnShopItems, true);
        _freeItemsListener =
            vars.FreeShopItems.AddListener(this, &ShopWindow::OnFreeShopItems, true);
        _chestsListener =
            vars.CardChestDataItems.AddListener(this, &ShopWindow::OnCardChestItems, true);
    }
    Subscribe<EventIapItemPurchased>(
        [this] {
            // Packs, free items and chests are left to their own list listeners.
            RefreshManagers();
            RefreshBundles();
            RefreshOffers();
        },
        true);
    Subscribe<EventBundlesUpdated>([this] { RefreshBundles(); }, true);
    Subscribe<EventWeeklyOffersUpdated>([this] { RefreshOffers(); }, true);

    if (_saleTag) _saleTag->SetActive(vars.IsBlackFriday.Value());
    Insets padding = _layoutGroup->Padding();
    // Adds a quarter of the screen height under the last section, 480 at a height of 1920, so that
    // the page can scroll further up.
    padding.Bottom =
        static_cast<float>(ToInt(static_cast<float>(Screen::Height()) * BottomMarginOfScreen));
    _layoutGroup->SetPadding(padding);

    UpdateFreeDailyCrystalText();
    // A first showing's listener has just filled the packs, and the managers with them.
    if (wasShowing) OnShopItems(vars.IapItems.Value());
    RefreshChestsPurchaseButton();
    RefreshBundles();
    RefreshOffers();
    // With other arguments, or none, the boost bars keep the data they have.
    if (const ShopArgs* shopArgs = args.TryAs<ShopArgs>()) {
        for (const Handle<BaseBoostBar>& bar : _dailyBoostBars) bar->SetData(*shopArgs);
    }
    UpdateSeasonPassButton();
}

// Builds the lists from the current values without adding listeners or sending analytics. The
// pools from `OnAwake` must be there; offers, the daily gift and the season pass wait for
// `OnShow`.
void ShopWindow::PrepareClosed() {
    auto& vars = Get::ViewVars();
    OnShopItems(vars.IapItems.Value());
    OnFreeShopItems(vars.FreeShopItems.Value());
    OnCardChestItems(vars.CardChestDataItems.Value());
    RefreshBundles();
}

void ShopWindow::OnHide() {
    AbstractPopupBase::OnHide();
    if (AnalyticsEvents* events = Events()) events->ShopClose(Type());
    auto& vars = Get::ViewVars();
    // Matches the adding on a first showing; the next `OnShow` finds the window hidden and adds
    // the listeners again.
    vars.IapItems.RemoveListener(_itemsListener);
    vars.FreeShopItems.RemoveListener(_freeItemsListener);
    vars.CardChestDataItems.RemoveListener(_chestsListener);
}

void ShopWindow::OnShopItems(const List<Shared<IAPItemInfo>>& items) {
    // Everything goes back first, so the packs are rebuilt from nothing and an empty list leaves
    // none behind.
    _gemPackPool.PutAll();
    for (const Shared<IAPItemInfo>& item : items) {
        if (item->GetBundleType() != BundleType::Gem) continue;
        _gemPackPool.Get()->Set(item);
    }
    // Runs for an empty list too, so the managers' section is judged again at each change.
    RefreshManagers();
}

void ShopWindow::OnFreeShopItems(const List<Shared<ShopFreeItemInfo>>& items) {
    _freeItemPool.PutAll();
    for (const Shared<ShopFreeItemInfo>& item : items) _freeItemPool.Get()->Set(item);
    _freeItemContainer->SetActive(!items.IsEmpty());
}

// Common, Rare and Epic chests take widgets from the pool, while NewYear uses the one fixed
// widget; with two of those, the later one replaces the earlier. Other rarities are not shown.
// Without the fixed widget, a NewYear chest does not keep the section open.
void ShopWindow::OnCardChestItems(const List<Shared<CardChestData>>& items) {
    _cardChestPool.PutAll();
    bool hasSpecial = false;
    for (const Shared<CardChestData>& chest : items) {
        switch (chest->RarityType) {
        case RarityType::Common:
        case RarityType::Rare:
        case RarityType::Epic: _cardChestPool.Get()->Set(chest); break;
        case RarityType::NewYear:
            if (CardChestSpecial) {
                CardChestSpecial->Set(chest);
                hasSpecial = true;
            }
            break;
        default: break;
        }
    }
    if (CardChestSpecial) CardChestSpecial->GetNode().SetActive(hasSpecial);
    // A section without a chest to sell is left out.
    if (_cardChestsSection)
        _cardChestsSection->SetActive(hasSpecial || !_cardChestPool.SpawnedList().IsEmpty());
}

// Updates the chests in place, without rebuilding them; the special one needs its own call because
// it is not in the pool.
void ShopWindow::RefreshChestsPurchaseButton() {
    for (const Handle<CardChestWidget>& widget : _cardChestPool.SpawnedList())
        widget->UpdatePurchaseButtonState();
    if (CardChestSpecial) CardChestSpecial->UpdatePurchaseButtonState();
}

// A section of managers with none to offer here is left out.
void ShopWindow::RefreshManagers() {
    // Goes first, because the test after it reads which views are active.
    _managerBar->UpdateView();
    // Looks at each view's own flag. Inside a section hidden earlier no view is active in the
    // hierarchy, so a test of that would keep the section hidden for good.
    const bool hasOffers = _managerBar->ManagerBars().Any(
        [](const Handle<ShopManagerView>& view) { return view->Object->IsActiveSelf(); });
    if (_managersSection) _managersSection->SetActive(hasOffers);
    if (_managersMenuButton) _managersMenuButton->SetActive(hasOffers);
}

// Empties all bars, deals the open bundles out to them, then updates them and counts. Without the
// service the bars stay empty.
void ShopWindow::RefreshBundles() {
    for (const Handle<ShopBundleBar>& bar : _bundleBars) bar->Clear();
    const auto& bundles = Get::Service<BundleViewService>();
    const LocationType current = Get::ViewVars().CurrentLocationType.Value();
    if (bundles) {
        const Shared<OpenBundles> open = bundles->GetBundlesArray();
        for (const auto& [entry, record] : *open) {
            // Regular bundles are offered everywhere, the others only while the player is at their
            // location.
            if (entry->LocationType != LocationType::Regular && entry->LocationType != current)
                continue;
            // The first bar that holds the type takes the bundle; a type that no bar holds is left
            // out.
            const Handle<ShopBundleBar> bar = _bundleBars.FirstOrDefault(
                [&](const Handle<ShopBundleBar>& each) { return each->Holds(entry->BundleType); });
            if (bar) bar->Add(entry, record);
        }
    }
    int containers = 0;
    int subscriptions = 0;
    for (const Handle<ShopBundleBar>& bar : _bundleBars) {
        bar->UpdateView();
        // Counted after `UpdateView`, once the bar has its new content. Subscriptions count in
        // both sums: bars with 2 regular containers and 1 for subscriptions give 3 and 1, and both
        // menu buttons show.
        containers += bar->ContainerCount();
        if (bar->Holds(BundleType::Subscription)) subscriptions += bar->ContainerCount();
    }
    if (_bundleMenuButton) _bundleMenuButton->SetActive(containers > 0);
    if (_subscriptionMenuButton) _subscriptionMenuButton->SetActive(subscriptions > 0);
}

void ShopWindow::RefreshOffers() {
    if (!_offersBar) return;
    // Cleared before the service is asked for, so old offers do not remain when there is none.
    _offersBar->ClearContent();
    if (const auto& bundles = Get::Service<BundleViewService>()) {
        for (const auto& [id, offer] : bundles->GetOffersArray()) _offersBar->AddWeeklyOffer(offer);
    }
    _offersBar->UpdateView();
}

void ShopWindow::UpdateFreeDailyCrystalText() {
    const bool isAvailable = Get::ViewVars().DailyBonusOfferAvailable.Value();
    _freeDailyCrystalButton->SetActive(isAvailable);
    _freeDailyCrystalTaken->SetActive(!isAvailable);
    // Both say how many gems the gift is, the one taken too.
    const auto& bonus = Get::Service<Shop::DailyBonusService>();
    // Without the service the rows still switch, but their labels keep the text they had.
    if (!bonus) return;
    const int gems = bonus->GetRewardAmount();
    const auto label = [](const Handle<Node>& row) {
        // Both rows in the template must have a text at this path.
        return row->Find("Texts/Label")->GetComponent<Text>();
    };
    Get::LocalizationUtils().SetLocalizeText(
        label(_freeDailyCrystalButton),
        LocalizationPair("Shop.DailyGems.Gift", ESheet::Interface, gems));
    Get::LocalizationUtils().SetLocalizeText(
        label(_freeDailyCrystalTaken),
        LocalizationPair("Shop.DailyGems.TakenGift", ESheet::Interface, gems));
}

// Shown only at the furthest unlocked location, and there only after some progress. One star, no
// prestige and one book passed hide it; a second star, a second book or a first prestige shows it.
// A missing progress service hides it, while missing statistics count as no books.
void ShopWindow::UpdateSeasonPassButton() {
    if (!_seasonPassButton) return;
    auto& vars = Get::ViewVars();
    const auto& surfing = Get::Service<ProgressSurfingService>();
    const bool isTopLocation =
        surfing && vars.CurrentLocationId.Value() == surfing->GetMaxUnlockedLocationId();
    const auto& statistics = Get::Service<Data::GameStatisticService>();
    const int booksPassed =
        statistics ? statistics->GetGeneralStatistic()->QuestBookCountPassed : 0;
    const int prestige = vars.PrestigeOrigin ? vars.PrestigeOrigin->PrestigeLevel : 0;
    _seasonPassButton->SetActive(
        isTopLocation && (vars.GlobalLocationStars.Value() > 1 || prestige > 0 || booksPassed > 1));
}

void ShopWindow::Btn_PurchaseFreeDailyCrystal() {
    ViewEventBus::Publish(EventRequestShopFreeOffer{});
    // The row follows the availability, not the tap: it switches here only if the request has
    // already changed that value.
    UpdateFreeDailyCrystalText();
}

void ShopWindow::OnDailyRewardButtonPressed() {
    PopupManager::Instance()->ShowPopup(PopupType::StampCardWindow);
}

// Walks the sections from the last to the first and takes the first whose centre lies beyond the
// middle of the screen. At a height of 2000 the middle is 1000, so centres at 1500, 1200 and 700
// give the second section. This relies on the list following the order of the page. If none
// qualifies, the last reported section stands.
void ShopWindow::OnContentValueChanged() {
    const float middle = static_cast<float>(Screen::Height()) / 2;
    const ShopBarInfo* focused = nullptr;
    for (int i = _shopBarInfoList.Count() - 1; i >= 0; --i) {
        const ShopBarInfo& info = _shopBarInfoList[i];
        // A hidden section must not win the focus with a position that nobody sees.
        if (!info.Focus || !info.Focus->GetNode().IsActiveInHierarchy()) continue;
        if (info.Focus->ScreenRect().Center().y > middle) {
            focused = &info;
            break;
        }
    }
    if (!focused) return;
    // Analytics hear of a section only when it changes; the signal below goes out on each check,
    // and the menu buttons ignore repeats.
    if (_lastFocusedPoint != focused->Type) {
        _lastFocusedPoint = focused->Type;
        if (AnalyticsEvents* events = Events()) events->ShopTabView(Type(), NameOf(focused->Type));
    }
    OnActiveShopBarChanged(focused->Type);
}

// Sends a request for time-limited bundles to the regular ones when the time-limited bar is
// missing or has no containers.
ShopBarType ShopWindow::CorrectScroll(ShopBarType type) const {
    if (type != ShopBarType::BundlesTimeLimited) return type;
    const Handle<ShopBundleBar> timeLimited = _bundleBars.FirstOrDefault(
        [](const Handle<ShopBundleBar>& bar) { return bar->Holds(BundleType::TimeLimited); });
    return timeLimited && timeLimited->ContainerCount() > 0 ? type : ShopBarType::BundlesRegular;
}

bool ShopWindow::ScrollToBar(ShopBarType type) {
    const ShopBarType target = CorrectScroll(type);
    const ShopBarInfo* info = nullptr;
    for (const ShopBarInfo& each : _shopBarInfoList) {
        if (each.Type != target) continue;
        info = &each;
        break;
    }
    if (!info || !info->Focus) return false;
    const Handle<Node> parent = info->Focus->GetNode().Parent();
    // A section whose parent is hidden cannot be scrolled to; the false lets a menu button try its
    // next type.
    if (parent && !parent->IsActiveInHierarchy()) return false;
    ScrollTo(*info->Focus, 0);
    return true;
}

void ShopWindow::ScrollToBundle(const std::string& storeID, BundleType type) {
    const Handle<ShopBundleBar> bar = _bundleBars.FirstOrDefault(
        [&](const Handle<ShopBundleBar>& each) { return each->Holds(type); });
    if (!bar) return;
    const Handle<BundleViewContainer> container =
        bar->Containers.FirstOrDefault([&](const Handle<BundleViewContainer>& each) {
            // Empty handles and empty containers are passed over, as `First` needs an element. A
            // container is recognised by the first bundle it shows.
            if (!each) return false;
            const BundleCollection shown = each->Data();
            return !shown.IsEmpty() && shown.First().Model->StoreId == storeID;
        });
    if (!container) return;
    // Each container can shift the final position by its own `ScrollShift`.
    if (const Handle<RectTransform> rect = container->GetNode().GetComponent<RectTransform>())
        ScrollTo(*rect, 0.5f, {0, container->ScrollShift, 0});
}

void ShopWindow::ScrollToManager(int value) {
    // `value` is matched against the number behind each view's type; an unknown number leaves the
    // page where it is.
    const Handle<ShopManagerView> view = _managerBar->ManagerBars().FirstOrDefault(
        [&](const Handle<ShopManagerView>& each) { return static_cast<int>(each->Type) == value; });
    if (!view) return;
    if (const Handle<RectTransform> rect = view->Object->GetComponent<RectTransform>())
        ScrollTo(*rect, 0.5f);
}

// To the packs' section rather than their grid, so that the tags above the first row and the
// section's heading stay in sight.
void ShopWindow::ScrollToGems() {
    // The section is found by climbing from a spawned pack, so without one there is nowhere to
    // start.
    if (_gemPackPool.SpawnedList().IsEmpty()) return;
    Handle<Node> block = _gemPackPool.SpawnedList().First()->GetNode().Parent();
    // Climbs from the grid to its section, but stops if the grid sits directly in the layout
    // group: one step more would make the whole page the target.
    if (block && block->Parent() && block->Parent().Get() != &_layoutGroup->GetNode())
        block = block->Parent();
    if (const Handle<RectTransform> rect = block ? block->GetComponent<RectTransform>() : nullptr)
        ScrollTo(*rect, 0);
}

// `centering` 0 brings the target's top to the top of the view, 0.5 its middle to the middle.
void ShopWindow::ScrollTo(const RectTransform& target, float centering, Vec3 shift) {
    // The old tween goes first, because its kill handler clears `_scrollTweener` and would
    // otherwise wipe out the new one.
    _scrollTweener.Kill();
    // Sections may have just been shown, hidden or refilled, and the position below is measured
    // from the layout.
    _scrollView->GetNode().GetComponent<RectTransform>()->RebuildLayout();
    // Only zero is told apart here: any other `centering` centres the target, whatever its size.
    const Vec2 position = ScrollRectUtils::GetRectNormalizedPosition(
        target, *_scrollView, *_maskRect,
        centering == 0 ? ScrollRectCentering::Top : ScrollRectCentering::Center, shift);
    _scrollTweener = Tweens::Scroll(_scrollView, position, ScrollSeconds)
                         .SetEase(Ease::OutCubic)
                         .OnKill({this, [this] {
                                      _scrollTweener = nullptr;
                                      // Brings the menu up to date with where the page stopped,
                                      // also when a new scroll cuts this one short.
                                      OnContentValueChanged();
                                  }});
}

} // namespace Source
