// The merge shop's screens: the shop with its bar of piece offers, the chest offers and the
// event's milestones; and the offer of an early refresh of the piece offers.
#pragma once

#include "core/pools/ui_pool.h"
#include "merge/model/merge_shop_view_origins.h"
#include "merge/views/merge_gems_or_ad_window.h"
#include "ui/elements/ui_element.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Button;
class Image;
class Text;
class RectTransform;
} // namespace Engine

namespace Source {

class ShopBundleBar;

class AudioSceneSpawner;
class EventGoalStateViewOrigin;
class HudEventMilestonePanel;
class MergeElement;
class MergeEnergyPanel;
class UIPurchaseButton;

ENGINE_ENUM(MergeShopBarType, MergeElements, MergeBundles, Chest, Spawners);

struct MergeShopBarInfo {
    void Describe(Fields& fields);

    MergeShopBarType Type{};
    Handle<RectTransform> Focus;
};

// One offer of a piece.
class ShopMergeItemWidget : public UI::UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(Shared<MergeElement> element, Shared<MergeShopItemViewOrigin> origin);
    // A sold-out offer hides its price and greys out.
    void UpdateView(bool isActiveView);
    const Shared<MergeShopItemViewOrigin>& Origin() const { return _viewOrigin; }
    bool IsPriceShown() const;

protected:
    void OnDisable() override;

private:
    void Connect();
    void Disconnect();
    void Buy();
    void ShowChain();

    Handle<Image> _iconImage;
    Handle<Text> _leftText;
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<AudioSceneSpawner> _audioMonoSpawner;
    Handle<Button> _infoButton;
    Color _textActiveColor = Color::Black();
    Color _textInactiveColor = Color::Black();
    // The icon's tint on sale and sold out.
    Color _activeMaterial = Color::White();
    Color _inactiveMaterial = Color::White();

    Shared<MergeShopItemViewOrigin> _viewOrigin;
    Shared<MergeElement> _mergeElement;
};

// One offer of a merge chest.
class MergeShopChestWidget : public UI::UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(Shared<MergeChestViewOrigin> origin);
    void UpdatePurchaseButtonState();
    const Shared<MergeChestViewOrigin>& Origin() const { return _viewOrigin; }

protected:
    void OnDisable() override;

private:
    void Disconnect();
    void Buy();
    void ShowChain();

    Handle<Image> _iconImage;
    Handle<UIPurchaseButton> _purchaseButton;
    Handle<AudioSceneSpawner> _audioMonoSpawner;
    Handle<Text> _chestText;
    Handle<Button> _infoButton;

    Shared<MergeChestViewOrigin> _viewOrigin;
};

// The heading of the piece offers: the time to the next set, and the button for an early one.
class MergeShopItemsBar : public Component {
public:
    static constexpr const char* _timerSpriteKey = "<sprite=4> ";

    void Describe(Fields& fields) override;
    void UpdateView();
    std::string TimerText() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateTimer();
    void AskForRefresh();

    Handle<Text> _timerText;
    Handle<Button> _refreshButton;
};

class MergeShopWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::MergeShopWindow; }
    bool IsBackButtonAvailable() const override { return true; }
    bool IsTopMost() const override { return true; }

    void RefreshBundles();
    List<Handle<ShopMergeItemWidget>> ItemWidgets() const;
    List<Handle<MergeShopChestWidget>> ChestWidgets() const;
    const Handle<MergeShopItemsBar>& ItemsBar() const { return _mergeShopItemsBar; }

private:
    void OnAwake() override;
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    void ShowItems(const List<Shared<MergeShopItemViewOrigin>>& origins);
    void ShowChests(const List<Shared<MergeChestViewOrigin>>& origins);
    void ShowEnergy();
    void StopListening();

    Handle<Button> _closeButton;
    Handle<Node> _itemsRoot;
    Handle<ShopMergeItemWidget> _shopMergeItemPrefab;
    Handle<Node> _mergeChestItemsRoot;
    Handle<MergeShopChestWidget> _mergeShopChestPrefab;
    Handle<Node> _verticalLayoutGroup;
    List<MergeShopBarInfo> _focusPoints;
    Handle<MergeShopItemsBar> _mergeShopItemsBar;
    Handle<HudEventMilestonePanel> _eventHudPanel;
    // The energy, with a way to more, so that the board need not be opened to see it.
    Handle<MergeEnergyPanel> _energyPanel;

    // The bundle bars among the window's children, found when it is first loaded.
    List<Handle<ShopBundleBar>> _bundleBars;
    UI::UIPool<ShopMergeItemWidget> _iapItemsPool;
    UI::UIPool<MergeShopChestWidget> _chestPool;
    bool _isListening = false;
};

class MergeShopRefreshWindow : public MergeGemsOrAdWindow {
public:
    PopupType Type() const override { return PopupType::MergeShopRefreshWindow; }

private:
    void OnShow(const PopupArgument& args) override;
};

} // namespace Source
