/*
 * Draws the merge shop from the shared view values and turns taps into events on the view bus; no
 * code here takes gems or lowers an offer's count. While shown, the window listens to the two
 * offer lists and rebuilds its pooled cards from whatever list arrives. Bundles are instead pulled
 * from their service whenever the window is shown or a bundle event comes in, and the energy panel
 * is told its text in the same way. The bar of piece offers runs its own countdown from the
 * published refresh time, on the game clock's ticks.
 */
#include "merge/shop/merge_shop_windows.h"

#include "core/events/buses.h"
#include "core/settings/ads_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "core/time/network_time_helper.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/layout/layout_group.h"
#include "engine/widgets/text.h"
#include "events/widgets/hud_event_milestone_panel.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "merge/model/merge_factory.h"
#include "merge/views/merge_energy_widget.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_service.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/shop_bundle_bar.h"
#include "shop/model/iap_events.h"
#include "shop/model/shop_events.h"
#include "shop/widgets/ui_purchase_button.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/localization/lang.h"
#include "ui/localization/localization_utils.h"
#include "world/clock/game_time_service.h"

namespace Source {
namespace {

// Kinds of piece that may get a card among the piece offers; ShowItems drops an offer of any other
// kind. A new sellable kind has to be added here to appear.
bool IsShownKind(MergeElementType type) {
    using enum MergeElementType;
    return List{Item, Spawner, Box, IncomeBooster}.Contains(type);
}

// A null element is ignored, so a card can pass on what it holds without a check of its own.
void RequestChain(const Shared<MergeElement>& element) {
    if (element)
        ViewEventBus::Publish(
            EventRequestShowMergeChainPopup{.Element = element, .IsForceOpen = true});
}

} // namespace

void MergeShopBarInfo::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Type, Focus); }

void ShopMergeItemWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    // The sound spawner is the one optional part among the handles here, which is why Buy tests it
    // before playing.
    HARTHOLD_FIELDS(fields.Required, _iconImage, _leftText, _purchaseButton);
    fields.Optional("_audioMonoSpawner", _audioMonoSpawner);
    fields.Required("_infoButton", _infoButton);
    HARTHOLD_FIELDS(fields, _textActiveColor, _textInactiveColor, _activeMaterial,
                    _inactiveMaterial);
}

// Fills a card that may have shown another offer before. Both arguments must be non-null, as they
// are read at once, and the origin has to be stored before UpdateView, which takes the price from
// it.
void ShopMergeItemWidget::Set(Shared<MergeElement> element,
                              Shared<MergeShopItemViewOrigin> origin) {
    _mergeElement = std::move(element);
    _viewOrigin = std::move(origin);
    _iconImage->SetSprite(_mergeElement->GetIcon());
    Get::LocalizationUtils().SetLocalizeText(
        _leftText, {"MergeShopWindow.ShopItemLeft", ESheet::Merge, _viewOrigin->BuyCount});
    // BuyCount is what is left to buy: at 2 the card is on sale, at 0 it stays in the list, greyed
    // out and without its price.
    UpdateView(_viewOrigin->BuyCount > 0);
    Connect();
}

void ShopMergeItemWidget::UpdateView(bool isActiveView) {
    _purchaseButton->GetNode().SetActive(isActiveView);
    _iconImage->SetColor(isActiveView ? _activeMaterial : _inactiveMaterial);
    _leftText->SetColor(isActiveView ? _textActiveColor : _textInactiveColor);
    // The price is written only for an offer on sale; the hidden button of a sold-out one keeps
    // its former price, so don't read it from there.
    if (isActiveView)
        _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(_viewOrigin->Price));
}

bool ShopMergeItemWidget::IsPriceShown() const { return _purchaseButton->GetNode().IsActiveSelf(); }

// Clears its own handlers first, because a card can be set again without being disabled in
// between, and a second handler would make one tap buy twice. Since OnDisable removes them too, a
// card that was disabled reacts to taps only after the next Set.
void ShopMergeItemWidget::Connect() {
    Disconnect();
    _purchaseButton->Button()->Clicked.Add(this, &ShopMergeItemWidget::Buy);
    _infoButton->Clicked.Add(this, &ShopMergeItemWidget::ShowChain);
}

void ShopMergeItemWidget::Disconnect() {
    _purchaseButton->Button()->Clicked.RemoveAllOf(this);
    _infoButton->Clicked.RemoveAllOf(this);
}

void ShopMergeItemWidget::OnDisable() {
    UIElement::OnDisable();
    Disconnect();
}

void ShopMergeItemWidget::Buy() {
    // Without the gems the tap asks for the missing ones, as every other price does.
    if (_purchaseButton->AskForShortfall("MergeShopItem", _viewOrigin->ItemType)) return;
    // Only announces the purchase, with the origin itself as its identity. The card doesn't touch
    // BuyCount; its look changes when Set or UpdateView is called again.
    ViewEventBus::Publish(EventMergeItemPurchased{.ViewOrigin = _viewOrigin});
    if (_audioMonoSpawner) _audioMonoSpawner->PlaySound();
}

void ShopMergeItemWidget::ShowChain() { RequestChain(_mergeElement); }

void MergeShopChestWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _iconImage, _purchaseButton);
    fields.Optional("_audioMonoSpawner", _audioMonoSpawner);
    HARTHOLD_FIELDS(fields.Required, _chestText, _infoButton);
}

// The chest type's name serves twice: in the title's key, where a type named Big would give
// merge_chest_title_Big, and as the sub-type of the element below.
void MergeShopChestWidget::Set(Shared<MergeChestViewOrigin> origin) {
    _viewOrigin = std::move(origin);
    Get::LocalizationUtils().SetLocalizeText(
        _chestText,
        LocalizationPair(Format("merge_chest_title_{0}", NameOf(_viewOrigin->ChestType)),
                         ESheet::Merge));
    // This level 1 chest element is built just to look up the icon and is not kept; ShowChain
    // takes its element from the offer's rewards instead.
    const Shared<MergeElement> chest =
        MergeFactory::CreateElement({.ElementType = MergeElementType::Chest,
                                     .ClarifyType = NameOf(_viewOrigin->ChestType),
                                     .Level = 1});
    _iconImage->SetSprite(chest->GetIcon());
    _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(_viewOrigin->Price));
    // As with the piece cards, old handlers go before new ones are added, so that a reused card
    // buys once per tap.
    Disconnect();
    _purchaseButton->Button()->Clicked.Add(this, &MergeShopChestWidget::Buy);
    _infoButton->Clicked.Add(this, &MergeShopChestWidget::ShowChain);
}

void MergeShopChestWidget::UpdatePurchaseButtonState() { _purchaseButton->UpdateButton(); }

void MergeShopChestWidget::Disconnect() {
    _purchaseButton->Button()->Clicked.RemoveAllOf(this);
    _infoButton->Clicked.RemoveAllOf(this);
}

void MergeShopChestWidget::OnDisable() {
    UIElement::OnDisable();
    Disconnect();
}

void MergeShopChestWidget::Buy() {
    // A true result ends the tap here, so neither the purchase event nor the sound follows when
    // gems are missing.
    if (_purchaseButton->AskForShortfall("MergeShopChest", NameOf(_viewOrigin->ChestType))) return;
    ViewEventBus::Publish(EventMergeChestPurchased{.ViewOrigin = _viewOrigin});
    if (_audioMonoSpawner) _audioMonoSpawner->PlaySound();
}

void MergeShopChestWidget::ShowChain() {
    // The info button does nothing for an offer without reward chests. With several, the chain of
    // the first one stands for the offer.
    if (!_viewOrigin->RewardArray || _viewOrigin->RewardArray->MergeChests.IsEmpty()) return;
    RequestChain(_viewOrigin->RewardArray->MergeChests[0]->GetMergeElement());
}

void MergeShopItemsBar::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _timerText, _refreshButton);
}

// Safe to repeat: the old tick listener is removed before the new one is added. The direct call
// afterwards writes the time at once instead of waiting for the next tick.
void MergeShopItemsBar::UpdateView() {
    const auto& clock = Get::Service<GameTimeService>();
    clock->OnGameTimeTick.RemoveAllOf(this);
    clock->OnGameTimeTick.Add(this, [this](TimeSpan, float) { UpdateTimer(); });
    UpdateTimer();
}

std::string MergeShopItemsBar::TimerText() const { return _timerText->GetText(); }

// Only the button is connected here. The clock's listener is dropped on disabling and returns with
// the next UpdateView, which the window calls on each show.
void MergeShopItemsBar::OnEnable() {
    _refreshButton->Clicked.Add(this, &MergeShopItemsBar::AskForRefresh);
}

void MergeShopItemsBar::OnDisable() {
    _refreshButton->Clicked.RemoveAllOf(this);
    if (const auto& clock = Get::Service<GameTimeService>())
        clock->OnGameTimeTick.RemoveAllOf(this);
}

// Past the refresh time the text keeps its last value, until a later time is published.
void MergeShopItemsBar::UpdateTimer() {
    // Both values are in seconds: a finish time of 10000 at a current time of 6400 leaves 3600,
    // shown as one hour.
    const int remaining =
        Get::ViewVars().MergeShopItemFinishRefreshTime.Value() - DateTimeUtils::GetCurrentTime();
    if (remaining <= 0) return;
    _timerText->SetText(std::string(_timerSpriteKey) +
                        TimeSpanUtils::TimeSpanToHhMmLocalized(TimeSpan::FromSeconds(remaining)));
}

void MergeShopItemsBar::AskForRefresh() {
    ViewEventBus::Publish(EventRequestRefreshMergeShopItems{});
}

void MergeShopWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _itemsRoot, _shopMergeItemPrefab,
                    _mergeChestItemsRoot, _mergeShopChestPrefab, _verticalLayoutGroup);
    fields("_focusPoints", _focusPoints);
    fields.Required("_mergeShopItemsBar", _mergeShopItemsBar);
    fields.Optional("_eventHudPanel", _eventHudPanel);
    fields.Optional("_energyPanel", _energyPanel);
}

// The pools must exist before OnShow adds the listeners, whose callbacks draw cards from them.
// Bundle bars are searched for with inactive nodes included, so a bar that is hidden at load is
// still filled later.
void MergeShopWindow::OnAwake() {
    _iapItemsPool = {_itemsRoot, _shopMergeItemPrefab};
    _chestPool = {_mergeChestItemsRoot, _mergeShopChestPrefab};
    _bundleBars = GetNode().GetComponentsBelow<ShopBundleBar>(Inactive::Include);
}

void MergeShopWindow::OnShow(const PopupArgument& args) {
    // Read before the base call, which may change the shown state. Together with _isListening it
    // keeps a repeated show from adding the list listeners a second time.
    const bool wasShown = IsShowed();
    AbstractPopupBase::OnShow(args);
    NetworkTimeHelper::GetTime(true);
    if (!wasShown && !_isListening) {
        _isListening = true;
        auto& vars = Get::ViewVars();
        vars.MergeChestShopOrigins.AddListener(this, &MergeShopWindow::ShowChests, true);
        vars.MergeShopItemsViewOrigins.AddListener(this, &MergeShopWindow::ShowItems, true);
    }
    Subscribe<EventIapItemPurchased>([this] { RefreshBundles(); }, true);
    Subscribe<EventBundlesUpdated>([this] { RefreshBundles(); }, true);
    Subscribe<EventOnEnergyValueChanged>([this] { ShowEnergy(); }, true);
    Subscribe<EventOnEnergyTimerChanged>([this] { ShowEnergy(); }, true);
    ShowEnergy();
    if (const auto layout = _verticalLayoutGroup->GetComponent<LayoutGroup>()) {
        Insets padding = layout->Padding();
        // Leaves a quarter of the screen's height free below the last row, cut to a whole number:
        // a height of 1334 gives 333. The other three insets keep their values.
        padding.Bottom = static_cast<float>(static_cast<int>(Screen::Height() / 4.0f));
        layout->SetPadding(padding);
    }
    for (const auto& chest : _chestPool.SpawnedList()) chest->UpdatePurchaseButtonState();
    RefreshBundles();
    _mergeShopItemsBar->UpdateView();
    // The event's origin is an optional argument. Without it the milestone panel is switched off,
    // which also hides what an earlier show with an event left there.
    const auto origin = args.Or<Shared<EventGoalStateViewOrigin>>(nullptr);
    if (_eventHudPanel) {
        _eventHudPanel->GetNode().SetActive(bool(origin));
        if (origin) _eventHudPanel->Set(origin);
    }
}

// Reads the current texts rather than the event's payload, so the amount and the timer events can
// share it.
void MergeShopWindow::ShowEnergy() {
    if (_energyPanel) _energyPanel->SetEnergyText(ShownMergeEnergy(), ShownMergeEnergyTimer());
}

void MergeShopWindow::OnHide() {
    AbstractPopupBase::OnHide();
    if (const auto& analytics = Get::Service<AnalyticsService>())
        analytics->Events->ShopClose(PopupType::MergeShopWindow);
    StopListening();
}

// The flag makes a second call harmless and lets the next show listen again. Lists published while
// the window is hidden do not rebuild its cards.
void MergeShopWindow::StopListening() {
    if (!_isListening) return;
    _isListening = false;
    auto& vars = Get::ViewVars();
    vars.MergeChestShopOrigins.RemoveListenersOf(this);
    vars.MergeShopItemsViewOrigins.RemoveListenersOf(this);
}

void MergeShopWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &MergeShopWindow::HandleCloseButton});
}

// Rebuilds all the bars: each is emptied first and updated last, even when there is no bundle
// service, so a bar whose bundles are gone doesn't keep them.
void MergeShopWindow::RefreshBundles() {
    for (const Handle<ShopBundleBar>& bar : _bundleBars) bar->ClearContent();
    const auto& bundles = Get::Service<BundleViewService>();
    const LocationType current = Get::ViewVars().CurrentLocationType.Value();
    if (bundles) {
        // Held in a named variable so that the list stays alive for the whole loop.
        const Shared<OpenBundles> open = bundles->GetBundlesArray();
        for (const auto& [entry, record] : *open) {
            // Regular bundles show at every location, others only at their own: at location A, an
            // entry for B is skipped.
            if (entry->LocationType != LocationType::Regular && entry->LocationType != current)
                continue;
            // A bundle that no bar takes is not shown.
            const Handle<ShopBundleBar> bar = _bundleBars.FirstOrDefault(
                [&](const Handle<ShopBundleBar>& each) { return each->Holds(entry->BundleType); });
            if (bar) bar->AddBundle({entry, record});
        }
    }
    for (const Handle<ShopBundleBar>& bar : _bundleBars) bar->UpdateView();
}

// Returns all cards to the pool, then takes one per offer in list order. Both checks come before
// Get, so a skipped offer leaves no blank card behind.
void MergeShopWindow::ShowItems(const List<Shared<MergeShopItemViewOrigin>>& origins) {
    _iapItemsPool.PutAll();
    for (const auto& origin : origins) {
        if (!IsShownKind(origin->MergeElementType)) continue;
        const Shared<MergeElement> element =
            MergeFactory::CreateElement({.ElementType = origin->MergeElementType,
                                         .ClarifyType = origin->ItemType,
                                         .Level = origin->Level});
        if (!element) continue;
        _iapItemsPool.Get()->Set(element, origin);
    }
}

void MergeShopWindow::ShowChests(const List<Shared<MergeChestViewOrigin>>& origins) {
    _chestPool.PutAll(false);
    for (const auto& origin : origins) _chestPool.Get()->Set(origin);
}

List<Handle<ShopMergeItemWidget>> MergeShopWindow::ItemWidgets() const {
    return _iapItemsPool.SpawnedList();
}

List<Handle<MergeShopChestWidget>> MergeShopWindow::ChestWidgets() const {
    return _chestPool.SpawnedList();
}

void MergeShopRefreshWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Opened without arguments, the window shows the default cost of MergeRefreshWindowArgs.
    ShowOffer(*Get::Settings().Ads->Placements.MergeRefreshShopItems,
              args.Or<MergeRefreshWindowArgs>({}).PurchaseCost);
}

} // namespace Source
