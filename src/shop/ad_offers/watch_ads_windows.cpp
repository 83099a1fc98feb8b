/*
 * Drives the windows that offer something for watching a video, with their shared buttons panel
 * and bonus widget, and some related HUD buttons. The base window binds the panel's clicks at each
 * show, keeps the bonus origin of that show and unbinds everything on hiding. The derived windows
 * add their own texts and turn watching and skipping into events on the view bus; the offers
 * themselves are carried out by whoever handles those events. The panel's price and the purchase
 * button find the ads-off product through the same search, so they mean the same item.
 */
#include "shop/ad_offers/watch_ads_windows.h"

#include "characters/model/character_events.h"
#include "core/scene/engine_object_extensions.h"
#include "core/settings/settings_linker.h"
#include "core/text/string_utils.h"
#include "core/text/time_span_utils.h"
#include "core/utilities/misc_extensions.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "presentation/model/view_events.h"
#include "quests/model/tutorial_events.h"
#include "screens/rewards/reward_view.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "services/model/ads_events.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/window/shop_window.h"
#include "state/model/balance/global_records.h"
#include "state/model/balance/shop_economy.h"
#include "state/model/manager_offer_type.h"
#include "state/model/rewards/reward_array.h"
#include "state/model/rewards/reward_data_entity.h"
#include "state/model/rewards/reward_entities.h"
#include "ui/localization/localization_utils.h"
#include "ui/windows/popup_manager.h"

namespace Source {
namespace {

constexpr const char* AdsOffStoreId = "offer_ads_off";
constexpr float ShopScrollDelay = 0.15f;

void SwitchMentorCamera(bool isActive) {
    ViewEventBus::Publish(EventChangeCameraState{.CameraTag = "Mentor", .IsActive = isActive});
}

const AdsPlacements& Placements() { return Get::Settings().Ads->Placements; }

bool GrantsOnlyAdsOff(const IAPItemInfo& item) {
    const Shared<RewardArray>& reward = item.GetRewardArray();
    // Exactly one manager has to be in the reward: a product with two managers is refused even if
    // one of them turns the ads off.
    if (!reward || reward->ManagerRewards.Count() != 1) return false;
    const Shared<ManagerRewardEntity>& manager = reward->ManagerRewards.First();
    return manager && manager->Type == ManagerOfferType::AdsOff;
}

// The store product that turns the ads off: the one under the offer's own store id when the
// catalogue sells it so, else the manager whose only reward is the ads-off offer. The catalogue
// names that product by its own id, and saved purchases and restores keep that id.
Shared<IAPItemInfo> FindAdsOffItem() {
    const List<Shared<IAPItemInfo>>& items = Get::ViewVars().IapItems.Value();
    for (const Shared<IAPItemInfo>& item : items)
        if (item && item->StoreId() == AdsOffStoreId) return item;
    // A second pass rather than a second condition in the first, so that a product under the
    // offer's own id wins even if it comes later in the list.
    for (const Shared<IAPItemInfo>& item : items)
        if (item && item->GetBundleType() == BundleType::Manager && GrantsOnlyAdsOff(*item))
            return item;
    // Callers have to cope with null: the panel falls back to a general caption, and the purchase
    // button to the offer's own id.
    return nullptr;
}

bool IsRegularHere() {
    return Get::ViewVars().CurrentLocationType.Value() == LocationType::Regular;
}

} // namespace

void WatchAdsWindowButtonsPanel::Describe(Fields& fields) {
    Component::Describe(fields);
    // The holders, the price text and the bundle id are optional, hence the null checks in the
    // methods below; the watch button's text has to be there.
    HARTHOLD_FIELDS(fields, _noAdsOfferHolder, _noAdsReminderHolder);
    fields.Required("_watchAdButtonText", _watchAdButtonText);
    HARTHOLD_FIELDS(fields, _managerPriceText, _noAdsBundleId);
    fields.Handler("Btn_WatchAds", &WatchAdsWindowButtonsPanel::Btn_WatchAds);
    fields.Handler("Btn_SkipAds", &WatchAdsWindowButtonsPanel::Btn_SkipAds);
    fields.Handler("Btn_PurchaseNoAds", &WatchAdsWindowButtonsPanel::Btn_PurchaseNoAds);
    fields.Handler("Btn_OpenNoAdsReminder", &WatchAdsWindowButtonsPanel::Btn_OpenNoAdsReminder);
}

void WatchAdsWindowButtonsPanel::LocalizeAdsButton(const LocalizationPair& pair) {
    // The last pair is kept so that RelocalizeAdsButton can apply it again without knowing where
    // it came from.
    _watchAdButtonPair = pair;
    Get::LocalizationUtils().SetLocalizeText(_watchAdButtonText, pair);
}

void WatchAdsWindowButtonsPanel::RelocalizeAdsButton() {
    if (_watchAdButtonPair)
        Get::LocalizationUtils().SetLocalizeText(_watchAdButtonText, *_watchAdButtonPair);
}

void WatchAdsWindowButtonsPanel::OnEnable() {
    // _noAdsOfferGO is the holder that stands for the offer at the moment, either the offer itself
    // or its reminder. It needs a value before the listeners are added, because OnManagers
    // switches it.
    if (!_noAdsOfferGO) _noAdsOfferGO = _noAdsOfferHolder;
    ViewCommonVars& vars = Get::ViewVars();
    // The bundles come before the managers: OnBundles picks the holder, and OnManagers then shows
    // or hides the one picked.
    vars.Bundles.AddListener(this, [this](const auto&) { OnBundles(); }, true);
    vars.ActiveManagerOffers.AddListener(this, &WatchAdsWindowButtonsPanel::OnManagers, true);
}

void WatchAdsWindowButtonsPanel::OnDisable() {
    ViewCommonVars& vars = Get::ViewVars();
    vars.Bundles.RemoveListenersOf(this);
    vars.ActiveManagerOffers.RemoveListenersOf(this);
}

// While the ads-off bundle is on sale, its reminder stands in for the offer.
void WatchAdsWindowButtonsPanel::OnBundles() {
    // With only one of the holders there is nothing to swap, and the choice made in OnEnable
    // stands.
    if (!_noAdsOfferHolder || !_noAdsReminderHolder) return;
    const Shared<OpenBundles>& bundles = Get::ViewVars().Bundles.Value();
    const bool isOnSale =
        bundles && bundles->Values().Any([this](const Shared<ActiveIapModel>& bundle) {
            return bundle && bundle->StoreId == _noAdsBundleId;
        });
    if (isOnSale) {
        _noAdsOfferGO = _noAdsReminderHolder;
        _noAdsReminderHolder->SetActive(_noAdsOfferHolder->IsActiveSelf());
        _noAdsOfferHolder->SetActive(false);
    } else {
        _noAdsOfferGO = _noAdsOfferHolder;
        _noAdsReminderHolder->SetActive(false);
    }
}

void WatchAdsWindowButtonsPanel::OnManagers(const List<ManagerOfferType>& owned) {
    // Runs again when the list of managers changes, so buying the ads-off manager takes the offer
    // away while the panel is still open.
    SetActiveSafe(_noAdsOfferGO, !owned.Contains(ManagerOfferType::AdsOff));
    if (!_managerPriceText) return;
    // If the product is not found, a text that is already there stays. A price shown earlier is
    // therefore not replaced by the general caption.
    if (const Shared<IAPItemInfo> item = FindAdsOffItem())
        _managerPriceText->SetText(item->LocalizePriceWithCurrencyCode());
    else if (_managerPriceText->GetText().empty())
        // The button carries the price; until the store names one it says what it sells.
        Get::LocalizationUtils().SetLocalizeText(_managerPriceText, {"NoAdsBuy", ESheet::AdsBonus});
}

void AdsBonusWidget::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _speechText, _titleText, _levelNameText, _benefitText,
                    _levelText, _progressText, _progressFill, _reward);
}

void AdsBonusWidget::Init(const Shared<AdsBonusViewOrigin>& origin) {
    // Has to come before the assignment: afterwards the old origin is no longer known here, and
    // its listener could not be taken off.
    Deinit();
    _viewOrigin = origin;
    origin->AdsWatched.AddListener(this, &AdsBonusWidget::OnAdsWatchedUpdated, true);
    LocalizationUtils& texts = Get::LocalizationUtils();
    texts.SetLocalizeText(_speechText, origin->LocPair_Speech);
    texts.SetLocalizeText(_titleText, origin->LocPair_Title);
    texts.SetLocalizeText(_benefitText, origin->LocPair_Benefit);
    OnAdsWatchedUpdated(origin->AdsWatched.Value());
}

void AdsBonusWidget::Deinit() {
    // The window calls this on every hide, even if no origin was ever given to the widget.
    if (_viewOrigin) _viewOrigin->AdsWatched.RemoveListenersOf(this);
}

void AdsBonusWidget::OnAdsWatchedUpdated(int watched) {
    // The level, its name and its target are read from the origin again at each change of the
    // count, not remembered from Init, so a new level shows together with the count that brought
    // it.
    const AdsBonusViewOrigin& origin = *_viewOrigin;
    Get::LocalizationUtils().SetLocalizeText(_levelNameText, origin.LocPair_LevelName);
    _levelText->SetText(ToText(origin.Level));
    const Shared<AdsBonusLevelEconomy>& level = origin.CurrentLevelEconomy;
    const int target = level ? level->AdsCount : 0;
    _progressText->SetText(Format("{0}/{1}", watched, target));
    // With 3 watched of 5, the text is "3/5" and the bar is filled to 0.6. Without a level the
    // target is 0, and the bar stays empty instead of dividing by zero.
    _progressFill->SetFillAmount(
        target > 0 ? static_cast<float>(watched) / static_cast<float>(target) : 0);
    // The widget has room for one reward, so it shows the first one; if the level has none, the
    // reward's node is hidden.
    const Shared<RewardDataEntity> reward =
        level && level->Reward ? level->Reward->FirstOrNone() : nullptr;
    _reward->GetNode().SetActive(static_cast<bool>(reward));
    if (reward) _reward->Set(*reward);
}

void WatchAdsBaseWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _adsBonusWidget, _buttonsPanel, _hideButton);
    fields("_noAdsBundle", _noAdsBundle);
}

void WatchAdsBaseWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Looked up at each show until it is found, then kept.
    if (!_shopWindow) _shopWindow = PopupManager::Instance()->GetPopupByType(PopupType::ShopWindow);
    // Clears what an earlier show may have left. Were the handlers added twice, one click would
    // send its request twice.
    StopListening();
    // The handlers are bound here once for all the windows; the derived ones supply what watching
    // and skipping do and need no bindings of their own.
    _buttonsPanel->WatchAdsClicked.Add(this, &WatchAdsBaseWindow::OnWatchAdsClicked);
    _buttonsPanel->SkipAdsClicked.Add(this, &WatchAdsBaseWindow::OnSkipAdsClicked);
    _buttonsPanel->PurchaseNoAdsClicked.Add(this, &WatchAdsBaseWindow::OnPurchaseNoAdsClicked);
    _buttonsPanel->NoAdsReminderClicked.Add(this, &WatchAdsBaseWindow::OnNoAdsReminderClicked);
    if (_shopWindow)
        _shopClosedListener =
            _shopWindow->OnClosePopup.Add(this, [this](PopupType) { OnShopClosed(); });

    // An earlier show's origin is not this one's: without one the window names no bonus, and
    // the watch button reads as the template has it.
    const auto* origin = args.TryAs<Shared<AdsBonusViewOrigin>>();
    _viewOrigin = nullptr;
    if (!origin || !*origin) {
        _buttonsPanel->LocalizeAdsButton({"WatchButton", ESheet::AdsBonus});
        return;
    }
    _viewOrigin = *origin;
    _adsBonusWidget->Init(_viewOrigin);
    _buttonsPanel->LocalizeAdsButton(_viewOrigin->LocPair_AdButton);
    SwitchMentorCamera(true);
}

// The mentor's portrait and the watch button's text wake with the window's first showing, so they
// are told once they are awake.
void WatchAdsBaseWindow::OnShowLate() {
    AbstractPopupBase::OnShowLate();
    _buttonsPanel->RelocalizeAdsButton();
    // A window without an origin, or an origin without a level, has no emotion to ask for.
    if (!_viewOrigin || !_viewOrigin->CurrentLevelEconomy) return;
    const AdsBonusLevelEconomy& level = *_viewOrigin->CurrentLevelEconomy;
    ViewEventBus::Publish(EventRequestMentorEmotion{.MentorType = level.MentorType,
                                                    .MentorEmotion = level.MentorEmotion});
}

void WatchAdsBaseWindow::OnHide() {
    AbstractPopupBase::OnHide();
    // Sent on every hide, also after a show that did not switch the camera on.
    SwitchMentorCamera(false);
    StopListening();
    _adsBonusWidget->Deinit();
}

void WatchAdsBaseWindow::StopListening() {
    _buttonsPanel->WatchAdsClicked.RemoveAllOf(this);
    _buttonsPanel->SkipAdsClicked.RemoveAllOf(this);
    _buttonsPanel->PurchaseNoAdsClicked.RemoveAllOf(this);
    _buttonsPanel->NoAdsReminderClicked.RemoveAllOf(this);
    // This listener is removed by the token that adding it returned. The token is cleared
    // afterwards, so that a second call, as from the next OnShow, does not use it again.
    if (_shopWindow && _shopClosedListener) _shopWindow->OnClosePopup.Remove(_shopClosedListener);
    _shopClosedListener = {};
}

void WatchAdsBaseWindow::MapButtonClickCallbacks() {
    AbstractPopupBase::MapButtonClickCallbacks();
    MapButton(_hideButton, {this, &WatchAdsBaseWindow::OnHideButtonClicked});
}

void WatchAdsBaseWindow::OnHideButtonClicked() {
    // Hiding counts as minimizing, not as a refusal: unlike the skip button, it sends nothing that
    // turns the offer down.
    Get::Service<AnalyticsService>()->Events->OnRVMinimized(OfferType());
    HandleCloseButton();
}

void WatchAdsBaseWindow::OnShopClosed() {
    // The offer may have ended while the shop was open, and then this window has nothing left to
    // offer. If the offer still stands, the player comes back to it.
    if (IsShowed() && !IsOfferOpen()) HandleCloseButton();
}

void WatchAdsBaseWindow::ReportCanceled(const Shared<AdsPlacementsSetting>& placement) {
    Get::Service<AnalyticsService>()->Events->RVCanceled(*placement);
}

void WatchAdsBaseWindow::OnPurchaseNoAdsClicked() { StartRoutine(OpenShopAtAdsOff()); }

Routine WatchAdsBaseWindow::OpenShopAtAdsOff() {
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = _viewOrigin ? NameOf(_viewOrigin->AdsBonusType)
                                                                 : std::string()});
    // The shop is opened through an event, so it gets a moment to appear before the scroll. The
    // window is looked up only after the wait, and if it is not there the scroll is dropped.
    co_await Seconds(ShopScrollDelay);
    if (const auto shop =
            PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow))
        shop->ScrollToManager(static_cast<int>(ManagerOfferType::AdsOff));
}

void WatchAdsBaseWindow::OnNoAdsReminderClicked() {
    ViewEventBus::Publish(EventOpenedShowedBundle{.StoreId = _noAdsBundle});
}

void WatchAdsBaseWindow::PopError(const Handle<Node>& message) {
    constexpr float GrowSeconds = 0.5f, StaySeconds = 1.2f, ShrinkSeconds = 0.2f;
    // A sequence still running from an earlier error would go on scaling the message and would
    // hide it at its own end, in the middle of the new showing.
    Tweens::Kill(message);
    message->SetLocalScale({});
    message->SetActive(true);
    // Growing, staying and shrinking take 0.5 + 1.2 + 0.2 = 1.9 seconds in all; after that the
    // node is switched off until the next error.
    Tweens::Sequence(message)
        .Append(Tweens::Scale(message, 1, GrowSeconds).SetEase(Ease::OutBounce))
        .AppendInterval(StaySeconds)
        .Append(Tweens::Scale(message, 0, ShrinkSeconds).SetEase(Ease::Linear))
        .OnComplete({this, [message] { SetActiveSafe(message, false); }});
}

void WatchAdsForRichGuyWindow::Describe(Fields& fields) {
    WatchAdsBaseWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _rewardCurrencyText, _errorMessage);
}

void WatchAdsForRichGuyWindow::OnShow(const PopupArgument& args) {
    WatchAdsBaseWindow::OnShow(args);
    // Execute is false here and true from the watch button, so the handler can tell an opened
    // window from an accepted offer.
    ViewEventBus::Publish(EventRequestRichGuyOffer{.Execute = false});
    // Keeps the rich guy from leaving while his window is open. OnHide sends the release with the
    // same source, and the two have to stay paired, or the block would outlast the window.
    ViewEventBus::Publish(EventRequestBlockRichGuyLeaving{.BlockSource = this, .IsBlocked = true});
    _rewardCurrencyText->SetText(
        StringUtils::GetNumberWithCommas(Get::ViewVars().RichGuyRewardAmount.Value()));
}

void WatchAdsForRichGuyWindow::OnHide() {
    WatchAdsBaseWindow::OnHide();
    ViewEventBus::Publish(EventRequestBlockRichGuyLeaving{.BlockSource = this, .IsBlocked = false});
}

void WatchAdsForRichGuyWindow::OnWatchAdsClicked() {
    // The window does not close here, unlike those for the clean rooms and the night, which close
    // right after their request.
    ViewEventBus::Publish(EventRequestRichGuyOffer{.Execute = true});
}

void WatchAdsForRichGuyWindow::OnSkipAdsClicked() {
    ReportCanceled(Placements().RichGuyOffer);
    // The HUD listens to this event too: OfferButtonsGroup hides the rich guy's button on it.
    ViewEventBus::Publish(EventRichGuySkippedByUser{});
    HandleCloseButton();
}

void WatchAdsForRichGuyWindow::ShowError() {
    PopError(_errorMessage);
    HandleCloseButton();
}

void WatchAdsForCleanRoomsWindow::OnWatchAdsClicked() {
    // Both answers travel in the same event, and Refused tells them apart.
    ViewEventBus::Publish(EventRequestCleanNumbersOffer{.Refused = false});
    HandleCloseButton();
}

void WatchAdsForCleanRoomsWindow::OnSkipAdsClicked() {
    ReportCanceled(Placements().CleanRoomsOffer);
    ViewEventBus::Publish(EventRequestCleanNumbersOffer{.Refused = true});
    HandleCloseButton();
}

bool WatchAdsForCleanRoomsWindow::IsOfferOpen() const {
    // OnShopClosed asks this. It reads the flag that the HUD button follows, so the window and its
    // button agree on whether the offer stands.
    return Get::ViewVars().CleanRoomsOfferAvailable.Value();
}

void WatchAdsForSkipNightWindow::Describe(Fields& fields) {
    WatchAdsBaseWindow::Describe(fields);
    fields.Required("_description", _description);
}

void WatchAdsForSkipNightWindow::OnShow(const PopupArgument& args) {
    WatchAdsBaseWindow::OnShow(args);
    // The key is built from the name of the location's type, as in
    // "Description_Regular_SkipNight". A new type therefore needs a text under its own name in the
    // sheet.
    const std::string key =
        "Description_" + NameOf(Get::ViewVars().CurrentLocationType.Value()) + "_SkipNight";
    Get::LocalizationUtils().SetLocalizeText(_description, {key, ESheet::AdsBonus});
}

void WatchAdsForSkipNightWindow::OnWatchAdsClicked() {
    ViewEventBus::Publish(EventRequestSkipNightOffer{});
    HandleCloseButton();
}

void WatchAdsForSkipNightWindow::OnSkipAdsClicked() {
    ReportCanceled(Placements().SkipNightOffer);
    HandleCloseButton();
}

bool WatchAdsForSkipNightWindow::IsOfferOpen() const {
    // Also the flag of the HUD's button, so both end together with the offer.
    return Get::ViewVars().SkipNightOfferAvailable.Value();
}

void WatchAdsForSpawnGuestsWindow::Describe(Fields& fields) {
    WatchAdsBaseWindow::Describe(fields);
    fields.Required("_guestsAmountText", _guestsAmountText);
}

AdsOfferType WatchAdsForSpawnGuestsWindow::OfferType() const {
    // One window serves two offers, and the location decides which. OnSkipAdsClicked chooses its
    // placement by the same test, so a change here has to be made there as well, or the request
    // and the refusal would name different offers.
    return IsRegularHere() ? AdsOfferType::Taxi : AdsOfferType::TaxiEventGuest;
}

void WatchAdsForSpawnGuestsWindow::OnShow(const PopupArgument& args) {
    WatchAdsBaseWindow::OnShow(args);
    // An amount of 5 reads as "+5".
    _guestsAmountText->SetText("+" + ToText(Get::ViewVars().SpawnGuestsOfferAmount.Value()));
}

void WatchAdsForSpawnGuestsWindow::OnWatchAdsClicked() {
    ViewEventBus::Publish(EventRequestSpawnGuestsOffer{.AdsOfferType = OfferType()});
    HandleCloseButton();
}

void WatchAdsForSpawnGuestsWindow::OnSkipAdsClicked() {
    // The refusal carries its placement in the event, where the other windows call ReportCanceled
    // for it.
    ViewEventBus::Publish(EventRequestSpawnGuestsRefuse{
        .Place = IsRegularHere() ? Placements().TaxiOffer : Placements().TaxiOfferEvent});
    HandleCloseButton();
}

bool WatchAdsForSpawnGuestsWindow::IsOfferOpen() const {
    return Get::ViewVars().SpawnGuestsOfferAvailable.Value();
}

void WatchAdsForSpawnCartsWindow::Describe(Fields& fields) {
    WatchAdsBaseWindow::Describe(fields);
    fields.Required("_guestsAmountText", _guestsAmountText);
}

void WatchAdsForSpawnCartsWindow::OnShow(const PopupArgument& args) {
    WatchAdsBaseWindow::OnShow(args);
    // The carts have an amount and an availability flag of their own, apart from those of the
    // guests, so the two windows do not disturb each other.
    _guestsAmountText->SetText("+" +
                               ToText(Get::ViewVars().SpawnGuestsOfferAmount_EventCarts.Value()));
}

void WatchAdsForSpawnCartsWindow::OnWatchAdsClicked() {
    // The same event as for the guests; the offer type tells the handler which of the two is
    // meant.
    ViewEventBus::Publish(EventRequestSpawnGuestsOffer{.AdsOfferType = OfferType()});
    HandleCloseButton();
}

void WatchAdsForSpawnCartsWindow::OnSkipAdsClicked() {
    ViewEventBus::Publish(EventRequestSpawnGuestsRefuse{.Place = Placements().TaxiOfferEventCart});
    HandleCloseButton();
}

bool WatchAdsForSpawnCartsWindow::IsOfferOpen() const {
    return Get::ViewVars().SpawnGuestsOfferAvailable_EventCarts.Value();
}

void WatchAdsForImportResourceWindow::Describe(Fields& fields) {
    WatchAdsBaseWindow::Describe(fields);
    fields.Required("_rewardCurrencyText", _rewardCurrencyText);
}

void WatchAdsForImportResourceWindow::OnShow(const PopupArgument& args) {
    WatchAdsBaseWindow::OnShow(args);
    _rewardCurrencyText->SetText(
        StringUtils::GetNumberWithCommas(Get::ViewVars().ImportResourceOfferAmount.Value()));
    ViewEventBus::Publish(EventRequestImportResourceOffer{.Execute = false});
}

void WatchAdsForImportResourceWindow::OnWatchAdsClicked() {
    // Only the request goes out; the window stays open, as it does for the rich guy.
    ViewEventBus::Publish(EventRequestImportResourceOffer{.Execute = true});
}

void WatchAdsForImportResourceWindow::OnSkipAdsClicked() {
    ReportCanceled(Placements().ImportResourcesOffer);
    ViewEventBus::Publish(EventRequestSkipImportBeer{});
    HandleCloseButton();
}

void LocationProgressComponent::Describe(Fields& fields) {
    fields("LocationType", LocationType);
    HARTHOLD_FIELDS(fields.Required, LocationProgressHolder, LocationProgressImage);
}

void VipCampaignWindow::Describe(Fields& fields) {
    WatchAdsBaseWindow::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _description, _leftTimeText, _bonusText, _bonusDescriptionText,
                    _watchAdsButton, _errorMessage);
    fields("_locationProgressViews", _locationProgressViews);
}

void VipCampaignWindow::OnShow(const PopupArgument& args) {
    WatchAdsBaseWindow::OnShow(args);
    // The setting holds what comes on top of the normal earnings, so 1 there reads as "x2" here.
    const float multiplier = Get::Settings().Economy->VipCampaignEarningsBonusMult + 1;
    _bonusText->SetText("x" + Outside<Application>().LocalNumber(ToText(multiplier)));
    LocalizationUtils& texts = Get::LocalizationUtils();
    texts.SetLocalizeText(_description, {"VipCampaignWindow.Description", ESheet::Interface,
                                         Get::ViewVars().VipCamplaignMinutePerAds.Value()});
    texts.SetLocalizeText(_bonusDescriptionText,
                          {"VipCampaignWindow.BonusDescription", ESheet::Interface,
                           MiscExtensions::SetColorTag(ToText(multiplier), "#73B513")});
    // The view has to be picked before the listeners are added, because OnLeftSeconds fills the
    // bar of the picked one.
    SetProgressView();
    ViewCommonVars& vars = Get::ViewVars();
    vars.VipCamplaignLeftSeconds.AddListener(
        Showing(), [this](int seconds) { OnLeftSeconds(seconds); }, true);
    vars.VipCamplaignOfferAvailable.AddListener(
        Showing(), [this](bool isAvailable) { OnOfferAvailable(isAvailable); }, true);
}

void VipCampaignWindow::SetProgressView() {
    const LocationType here = Get::ViewVars().CurrentLocationType.Value();
    // The location may differ from that of the last show, so the choice starts afresh and every
    // holder is switched off. If a type is listed twice the first entry wins, and if it is not
    // listed no progress is shown.
    _currentLocationProgressView = nullptr;
    for (const LocationProgressComponent& view : _locationProgressViews) {
        view.LocationProgressHolder->SetActive(false);
        // Points into _locationProgressViews, so that list must not change while the pointer is in
        // use.
        if (!_currentLocationProgressView && view.LocationType == here)
            _currentLocationProgressView = &view;
    }
    if (_currentLocationProgressView)
        _currentLocationProgressView->LocationProgressHolder->SetActive(true);
}

void VipCampaignWindow::OnLeftSeconds(int seconds) {
    // A negative rest counts as 0, so neither the text nor the bar falls below empty.
    const int left = std::max(seconds, 0);
    _leftTimeText->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(TimeSpan::FromSeconds(left)));
    // With a maximum of 14400 seconds, 3600 seconds left fill a quarter of the bar. The cast keeps
    // the division in floating point; between whole numbers the result would be 0 until the bar is
    // full.
    if (_currentLocationProgressView)
        _currentLocationProgressView->LocationProgressImage->SetFillAmount(
            static_cast<float>(left) / Get::Settings().Economy->VipCampaignEarningsMaxSeconds);
}

void VipCampaignWindow::OnOfferAvailable(bool isAvailable) {
    _watchAdsButton->SetInteractable(isAvailable);
    // Puts the origin's own text back after the maxed-out one, once another ad can be watched.
    if (isAvailable && _viewOrigin)
        return _buttonsPanel->LocalizeAdsButton(_viewOrigin->LocPair_AdButton);
    if (!isAvailable) _buttonsPanel->LocalizeAdsButton({"WatchButton_MaxedOut", ESheet::AdsBonus});
}

void VipCampaignWindow::OnWatchAdsClicked() {
    // The window stays open, so its listeners go on showing the time left and whether another ad
    // can be watched.
    ViewEventBus::Publish(EventRequestVipCampaignOffer{});
}

void VipCampaignWindow::OnSkipAdsClicked() {
    ViewEventBus::Publish(EventRequestVipCampaignRefuse{});
    HandleCloseButton();
}

void VipCampaignButtonWidget::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _contentWithTimer, _contentWithoutTimer, _timerText);
}

void VipCampaignButtonWidget::OnEnable() {
    Get::ViewVars().VipCamplaignLeftSeconds.AddListener(
        this, &VipCampaignButtonWidget::OnLeftSeconds, true);
}

void VipCampaignButtonWidget::OnDisable() {
    Get::ViewVars().VipCamplaignLeftSeconds.RemoveListenersOf(this);
}

void VipCampaignButtonWidget::OnLeftSeconds(int seconds) {
    // At 0 or below, the content without a timer shows; the timer's text is then left alone, as it
    // is hidden anyway.
    const bool isRunning = seconds > 0;
    ToggleActiveSafe(_contentWithTimer, isRunning);
    ToggleActiveSafe(_contentWithoutTimer, !isRunning);
    if (isRunning)
        _timerText->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(TimeSpan::FromSeconds(seconds)));
}

void PaidOfferWindow_AdsOff::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Handler("Btn_Purchase", &PaidOfferWindow_AdsOff::Btn_Purchase);
}

void PaidOfferWindow_AdsOff::Btn_Purchase() {
    const Shared<IAPItemInfo> item = FindAdsOffItem();
    // The product's own id comes first, since purchases are kept under it. While the catalogue
    // does not have the product, the request goes out under the offer's id.
    ViewEventBus::Publish(
        EventRequestPurchaseIapItem{.ItemId = item ? item->StoreId() : AdsOffStoreId});
}

void AdsOfferHudButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_offerType", _offerType);
    fields.Handler("Btn_Click", &AdsOfferHudButton::Btn_Click);
}

void AdsOfferHudButton::Btn_Click() {
    // Takes the first placement of this button's type. If the settings have none, the event still
    // goes out, with a null placement.
    const auto placement = Placements().AdsPlacementsSettings().FirstOrDefault(
        [this](const Shared<AdsPlacementsSetting>& setting) {
            return setting->AdsOfferType == _offerType;
        });
    ViewEventBus::Publish(EventRequestShowAdOfferWindow{.OfferPlace = placement});
}

} // namespace Source
