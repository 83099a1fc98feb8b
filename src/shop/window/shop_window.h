// The shop: one scrolling page of sections, from free rewards down to gems, bundles and offers.
// Other screens open it and then scroll it to a section, a bundle or a manager offer.
#pragma once

#include "core/pools/ui_pool.h"
#include "engine/tween/tween.h"
#include "shop/model/shop_bar_type.h"
#include "state/model/balance/shop_economy.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Column;
class RectTransform;
class ScrollView;
} // namespace Engine

namespace Source {

class BaseBoostBar;
class CardChestWidget;
class ShopBundleBar;
class ShopFreeItemWidget;
class ShopIAPCurrencyWidget;
class ShopManagerBar;
class ShopOffersBar;
struct CardChestData;
struct IAPItemInfo;
struct ShopFreeItemInfo;

// Where a section starts in the scrolling content.
struct ShopBarInfo {
    void Describe(Fields& fields);

    ShopBarType Type{};
    Handle<RectTransform> Focus;
};

class ShopWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::ShopWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }
    // Fills the sections from the game's state, as a showing does, but for the weekly offers,
    // whose countdown would tick in the closed shop.
    void PrepareClosed() override;

    // False, without scrolling, when the shop has no such section or hides it.
    bool ScrollToBar(ShopBarType type);
    void ScrollToBundle(const std::string& storeID, BundleType type);
    // `value` is the number of a `ManagerOfferType`.
    void ScrollToManager(int value);
    void ScrollToGems();

    void OnContentValueChanged();
    void OnDailyRewardButtonPressed();
    void Btn_PurchaseFreeDailyCrystal();

    const List<ShopBarInfo>& ShopBarInfoList() const { return _shopBarInfoList; }
    Signal<ShopBarType> OnActiveShopBarChanged;

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;

    void OnShopItems(const List<Shared<IAPItemInfo>>& items);
    void OnFreeShopItems(const List<Shared<ShopFreeItemInfo>>& items);
    void OnCardChestItems(const List<Shared<CardChestData>>& items);
    void RefreshManagers();
    void RefreshChestsPurchaseButton();
    void RefreshBundles();
    void RefreshOffers();
    void UpdateFreeDailyCrystalText();
    void UpdateSeasonPassButton();
    ShopBarType CorrectScroll(ShopBarType type) const;
    void ScrollTo(const RectTransform& target, float centering, Vec3 shift = {});

    Handle<ShopIAPCurrencyWidget> _gemPackTemplate;
    Handle<Node> _gemPackContainer;
    Handle<ShopFreeItemWidget> _freeItemTemplate;
    Handle<Node> _freeItemContainer;
    Handle<CardChestWidget> _cardChestTemplate;
    Handle<Node> _cardChestContainer;
    Handle<Node> _cardChestsSection;
    Handle<CardChestWidget> CardChestSpecial;
    Handle<ShopManagerBar> _managerBar;
    Handle<Node> _managersSection;
    Handle<Node> _managersMenuButton;
    Handle<Node> _freeDailyCrystalButton;
    Handle<Node> _freeDailyCrystalTaken;
    Handle<ScrollView> _scrollView;
    Handle<RectTransform> _maskRect;
    Handle<Column> _layoutGroup;
    Handle<Node> _bundleMenuButton;
    Handle<Node> _subscriptionMenuButton;
    List<Handle<ShopBundleBar>> _bundleBars;
    List<ShopBarInfo> _shopBarInfoList;
    List<Handle<BaseBoostBar>> _dailyBoostBars;
    Handle<ShopOffersBar> _offersBar;
    Handle<Node> _saleTag;
    Handle<Node> _seasonPassButton;

    UIPool<ShopIAPCurrencyWidget> _gemPackPool;
    UIPool<ShopFreeItemWidget> _freeItemPool;
    UIPool<CardChestWidget> _cardChestPool;
    std::optional<ShopBarType> _lastFocusedPoint;
    Tween _scrollTweener;
    Action<List<Shared<IAPItemInfo>>> _itemsListener;
    Action<List<Shared<ShopFreeItemInfo>>> _freeItemsListener;
    Action<List<Shared<CardChestData>>> _chestsListener;
};

} // namespace Source
