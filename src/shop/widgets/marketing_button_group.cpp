/*
 * Keeps the HUD's two carousels in step with four values of ViewCommonVars that Start listens to.
 * A change of an offer value sends the old countdown buttons of that kind back to the pool and
 * gets new ones from SpawnButton. Each countdown button watches its own time on the game clock and
 * raises Expired when it is over, and the group then drops it from the carousel and its
 * collections. Manager buttons are not pooled: they are switched on or off and moved in or out of
 * their carousel.
 */
#include "shop/widgets/marketing_button_group.h"

#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/settings/bundle_settings.h"
#include "core/settings/icon_settings.h"
#include "core/settings/settings_linker.h"
#include "core/text/time_span_utils.h"
#include "engine/assets/asset_library.h"
#include "engine/async/waits.h"
#include "engine/data/codec.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/model/triple_rewards_card_view_origin.h"
#include "shop/weekly/weekly_offer_view_origin.h"
#include "shop/window/shop_window.h"
#include "state/income/paid_offer_service.h"
#include "ui/calendar/date_time_utils.h"
#include "ui/carousel/ui_carousel_view.h"
#include "ui/localization/lang.h"
#include "ui/windows/popup_manager.h"
#include "world/clock/game_time_service.h"

namespace Source {
namespace {

// The shop needs a moment after it opens before it can be scrolled.
constexpr float ShopScrollDelay = 0.15f;

// The result points into the entry's own list, so it must not be used once that list changes or
// goes away.
const CloseCondition* TimeConditionOf(const IapEconomyData& entry) {
    for (const CloseCondition& condition : entry.CloseConditions)
        if (condition.CloseConditionType == CloseConditionType::Time) return &condition;
    return nullptr;
}

std::int64_t UtcTicksOfUnixTime(std::int64_t unixTime) {
    return DateTimeUtils::UnixTimeToDateTime(unixTime).Ticks();
}

Sprite BundleButtonIcon(const std::string& key) {
    const auto& icons = Get::Settings().IconSettings;
    return icons ? icons->BundleHudButtonIconsList.GetBundleButtonIcon(key) : Sprite();
}

} // namespace

void OfferWithTimeButton::Describe(Fields& fields) {
    UiCarouseObjectView::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _icon, _timerText);
    fields.Handler("OnButtonPress", &OfferWithTimeButton::OnButtonPress);
}

// Removing the listener before adding it keeps a second call from subscribing twice. The direct
// OnTick fills in the text without waiting for the clock.
void OfferWithTimeButton::SetData(std::int64_t expiredTimeTicks, Action<> buttonAction) {
    _expiredTimeTicks = expiredTimeTicks;
    _buttonAction = std::move(buttonAction);
    // Without this, a time left equal to the last one shown could count as no change, and the text
    // would not be written.
    _shown.Forget();
    Signal<TimeSpan, float>& tick = Get::Service<GameTimeService>()->OnGameTimeTick;
    tick.Remove(this, &OfferWithTimeButton::OnTick);
    tick.Add(this, &OfferWithTimeButton::OnTick);
    OnTick();
}

void OfferWithTimeButton::SetIcon(const Sprite& sprite) { _icon->SetSprite(sprite); }

void OfferWithTimeButton::OnButtonPress() {
    if (_buttonAction) _buttonAction();
}

// Works out the time left from the UTC clock at each tick instead of counting down, so late or
// missed ticks add no error.
void OfferWithTimeButton::OnTick(TimeSpan, float) {
    const std::int64_t remaining = _expiredTimeTicks - DateTime::UtcNow().Ticks();
    if (remaining <= 0) {
        // Expired has to be raised first, because OnReturnToPool clears its listeners and the
        // owner would not hear of it.
        Expired.RaiseOnce();
        OnReturnToPool();
        return;
    }
    ShowTimeLeft(TimeSpan{remaining});
}

void OfferWithTimeButton::ShowTimeLeft(TimeSpan left) {
    if (_shown.Changes(left)) _timerText->SetText(TimeSpanUtils::TimeSpanToHhMmLocalized(left));
}

void OfferWithTimeButton::StopTicking() {
    if (const Handle<GameTimeService> time = Get::Service<GameTimeService>())
        time->OnGameTimeTick.Remove(this, &OfferWithTimeButton::OnTick);
}

// Drops the owner's action and listeners, so that nothing of the old offer can run once the button
// is spawned again. It raises no Expired, so a caller other than OnTick has to clear its own
// references.
void OfferWithTimeButton::OnReturnToPool() {
    StopTicking();
    _buttonAction = {};
    Expired = {};
    const Handle<CommonLocalPool> pool = ObjectPoolExtensions::ReadyPool();
    const Handle<IScenePoolObject> self(this);
    // A button that was not taken from the pool is not kept.
    if (FrameLoop::Current().IsPlaying() && !(pool && pool->Release(self))) GetNode().Destroy();
}

void OfferWithTimeButton::OnDestroy() {
    StopTicking();
    UiCarouseObjectView::OnDestroy();
}

void ManagerButton::Describe(Fields& fields) {
    fields.Required("ManagerObject", ManagerObject);
    HARTHOLD_FIELDS(fields, ManagerOfferType, BonusType);
}

void MarketingButtonGroup::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _bundleCarousel, _managerCarousel);
    fields("_managerButtons", _managerButtons);
    fields.Handler("OnShopButtonPressed", &MarketingButtonGroup::OnShopButtonPressed);
}

void MarketingButtonGroup::Start() {
    _isListening = true;
    ViewCommonVars& vars = Get::ViewVars();
    vars.Bundles.AddListener(this, &MarketingButtonGroup::UpdateBundles, true);
    vars.TripleRewardsCardViewOrigins.AddListener(
        this, &MarketingButtonGroup::UpdateTripleCardOffers, true);
    vars.ActiveManagerOffers.AddListener(this, [this] { UpdateStateManagerObjects(); }, true);
    vars.WeeklyOfferViewOrigins.AddListener(this, &MarketingButtonGroup::OnWeeklyOfferViewOrigins,
                                            true);
}

void MarketingButtonGroup::OnDestroy() {
    // A group destroyed before its Start has no listeners to remove and leaves ViewVars alone.
    if (!_isListening) return;
    _isListening = false;
    ViewCommonVars& vars = Get::ViewVars();
    vars.Bundles.RemoveListenersOf(this);
    vars.TripleRewardsCardViewOrigins.RemoveListenersOf(this);
    vars.ActiveManagerOffers.RemoveListenersOf(this);
    vars.WeeklyOfferViewOrigins.RemoveListenersOf(this);
}

void MarketingButtonGroup::OnShopButtonPressed() {
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "ShopButton"});
}

Handle<OfferWithTimeButton> MarketingButtonGroup::SpawnButton(std::int64_t expiredTimeTicks,
                                                              Action<> action,
                                                              const std::string& iconKey) {
    // A countdown that has already run out would go back to the pool at its first tick, while
    // its owner still holds it: it gets no button at all.
    if (expiredTimeTicks <= DateTime::UtcNow().Ticks()) return nullptr;
    const Handle<Node> original = Resources().LoadTemplate(TimeOfferButtonTemplate);
    const Handle<OfferWithTimeButton> button =
        ObjectPoolExtensions::SpawnFrom<OfferWithTimeButton>(original, {});
    button->SetData(expiredTimeTicks, std::move(action));
    button->SetIcon(BundleButtonIcon(iconKey));
    // A button whose time runs out leaves its carousel at once, so that the pool can hand it
    // out again without the carousel still holding it.
    button->Expired.Add(this, [this, weak = button] { OnButtonExpired(weak); });
    _bundleCarousel->AddToCarousel(button);
    return button;
}

// The caller still has to remove the button from its collection. The carousel lets go first, so
// that it does not hold a button which the pool may already hand out again.
void MarketingButtonGroup::Dispose(const Handle<OfferWithTimeButton>& button) {
    if (!button) return;
    _bundleCarousel->RemoveFromCarousel(button);
    button->OnReturnToPool();
}

// Runs inside the button's OnTick, which sends the button back to the pool right afterwards, so
// that must not be done here too. The group does not know which kind of offer ran out, so it
// searches all three collections.
void MarketingButtonGroup::OnButtonExpired(const Handle<OfferWithTimeButton>& button) {
    _bundleCarousel->RemoveFromCarousel(button);
    _bundleButtons.RemoveAll([&](const auto& entry) { return entry.Value == button; });
    _tripleRewardsCard.Remove(button);
    _weeklyOffers.Remove(button);
}

void MarketingButtonGroup::ClearCarousel(List<Handle<OfferWithTimeButton>>& buttons,
                                         const Handle<UICarouselView>& carousel) {
    for (const Handle<OfferWithTimeButton>& button : buttons) {
        if (!button) continue;
        carousel->RemoveFromCarousel(button);
        button->OnReturnToPool();
    }
    buttons.Clear();
}

void MarketingButtonGroup::UpdateBundles(const Shared<OpenBundles>& bundles) {
    // Dispose raises no Expired, so OnButtonExpired cannot change the map while this loop walks
    // it.
    for (const auto& [storeId, button] : _bundleButtons) Dispose(button);
    _bundleButtons.Clear();
    if (!bundles) return;

    List<BundlePair> timed;
    for (const auto& [entry, record] : *bundles) {
        if (entry->BundleType == BundleType::TimeLimitedNoForced ||
            entry->BundleType == BundleType::TimeLimited)
            timed.Add({entry, record});
    }
    const LocationType current = Get::ViewVars().CurrentLocationType.Value();
    // From the latest bundle back, so that the newest two get the buttons.
    for (int i = timed.Count() - 1; i >= 0; --i) {
        // The limit counts buttons that exist, not bundles tried. A bundle that is skipped uses no
        // place, and a button removed for its lower priority frees one for an older bundle.
        if (_bundleButtons.Count() >= 2) break;
        const BundlePair pair = timed[i];
        // A bundle for the Regular location is offered everywhere, any other only while its own
        // location is the current one.
        if (pair.Entry->LocationType != LocationType::Regular &&
            pair.Entry->LocationType != current)
            continue;
        const CloseCondition* time = TimeConditionOf(*pair.Entry);
        if (!time) continue;
        const std::string storeId = pair.Model->StoreId.value_or("");
        if (!BundleButtonIcon(storeId)) continue;
        TryRemoveLowPriorityBundle(storeId);
        // The parameter is in minutes: 90 puts the end 5400 seconds after the start. Text that is
        // not a number counts as 0, so the end equals the start, and a bundle that has already
        // begun gets no button.
        const auto seconds =
            static_cast<std::int64_t>(ParseDouble(time->ConditionParam).value_or(0) * 60.0);
        const std::int64_t expiry = UtcTicksOfUnixTime(pair.Model->StartUnixTime + seconds);
        const Handle<OfferWithTimeButton> button = SpawnButton(
            expiry, {this, [this, pair] { StartRoutine(OnPressOnBundle(pair)); }}, storeId);
        if (button) _bundleButtons.Set(storeId, button);
    }
}

// An earlier place in the group means a higher priority, and at most one button is removed per
// call. In a group A, B, C, a call for B removes the button of C, but leaves that of A, so A and B
// can stand side by side. A store id without a group removes nothing.
void MarketingButtonGroup::TryRemoveLowPriorityBundle(const std::string& storeId) {
    const auto& settings = Get::Settings().BundleSettings;
    if (!settings) return;
    const BundleHudButtonsGroupData* group =
        settings->BundleHudButtonsGroupList.Find([&](const BundleHudButtonsGroupData& each) {
            return each.BundleHudButtonsGroup.Contains(storeId);
        });
    if (!group) return;
    const int rank = group->BundleHudButtonsGroup.IndexOf(storeId);
    for (int i = 0; i < group->BundleHudButtonsGroup.Count(); ++i) {
        const std::string& other = group->BundleHudButtonsGroup[i];
        const Handle<OfferWithTimeButton>* button = _bundleButtons.Find(other);
        if (!button || i <= rank) continue;
        // Dispose comes before Remove, because button points into the map and is no longer valid
        // once its entry is gone.
        Dispose(*button);
        _bundleButtons.Remove(other);
        return;
    }
}

// Only the first origin gets a button. Its TimeLeft is a span, so the current time is added to
// make the fixed end that SpawnButton expects: 600 seconds left at time 10000 gives 10600.
void MarketingButtonGroup::UpdateTripleCardOffers(
    const List<Shared<TripleRewardsCardViewOrigin>>& origins) {
    ClearCarousel(_tripleRewardsCard, _bundleCarousel);
    if (origins.IsEmpty()) return;
    const Shared<TripleRewardsCardViewOrigin>& origin = origins.First();
    const std::int64_t expiry = UtcTicksOfUnixTime(
        static_cast<std::int64_t>(DateTimeUtils::GetCurrentTime()) + origin->TimeLeft);
    const std::string id = origin->Id;
    const Handle<OfferWithTimeButton> button = SpawnButton(
        expiry, {this, [id] { ViewEventBus::Publish(EventOpenTripleRewardsCard{.Id = id}); }}, id);
    if (button) _tripleRewardsCard.Add(button);
}

void MarketingButtonGroup::OnWeeklyOfferViewOrigins(
    const List<Shared<WeeklyOfferViewOrigin>>& origins) {
    ClearCarousel(_weeklyOffers, _bundleCarousel);
    // One button stands for every weekly offer on sale.
    if (origins.IsEmpty()) return;
    // The end comes from one value shared by the weekly offers; the list itself is only asked
    // whether it is empty.
    const std::int64_t expiry = UtcTicksOfUnixTime(Get::ViewVars().WeeklyOfferFinishTime.Value());
    const Handle<OfferWithTimeButton> button = SpawnButton(
        expiry, {this, [this] { StartRoutine(OnOpenShopBundleTab(ShopBarType::WeeklyOffer)); }},
        WeeklyOffersIconKey);
    if (button) _weeklyOffers.Add(button);
}

// The pair is taken by value because the routine goes on after the press has returned, when
// UpdateBundles may already have cleared the button's action.
Routine MarketingButtonGroup::OnPressOnBundle(BundlePair pair) {
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "BundleButton"});
    // The window is looked up once, right after the event. If there is none by then, the routine
    // still waits, but scrolls nothing.
    const Handle<ShopWindow> shop =
        PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    co_await Seconds(ShopScrollDelay);
    if (shop) shop->ScrollToBundle(pair.Model->StoreId.value_or(""), pair.Entry->BundleType);
}

Routine MarketingButtonGroup::OnOpenShopBundleTab(ShopBarType shopBarType) {
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = "BundleButton"});
    const Handle<ShopWindow> shop =
        PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    co_await Seconds(ShopScrollDelay);
    if (shop) shop->ScrollToBar(shopBarType);
}

PaidOfferService& MarketingButtonGroup::PaidOffers() {
    if (!_paidOfferService) _paidOfferService = Get::Service<PaidOfferService>();
    return *_paidOfferService;
}

// Start sets no listener on the location, so a change of location alone refreshes nothing here;
// that takes a call to this method.
void MarketingButtonGroup::UpdateStateManagerObjects() {
    for (const ManagerButton& button : _managerButtons) UpdateManagerButtonState(button);
}

// A manager is shown only if it is not among the active offers, its mapping names the current
// location and the service reports no such offer active there. A type without a mapping stays
// hidden. The service is asked last, when the other two tests have passed.
void MarketingButtonGroup::UpdateManagerButtonState(const ManagerButton& button) {
    const ViewCommonVars& vars = Get::ViewVars();
    const LocationType current = vars.CurrentLocationType.Value();
    bool isShown = false;
    const List<LocationType>* locations = vars.ManagerMapping.Value().Find(button.ManagerOfferType);
    if (!vars.ActiveManagerOffers.Value().Contains(button.ManagerOfferType) && locations &&
        locations->Contains(current))
        isShown = !PaidOffers().IsManagerOfferActive(button.BonusType, current);
    button.ManagerObject->GetNode().SetActive(isShown);
    // The button that takes the ads away stands on its own, outside the carousel.
    if (button.ManagerOfferType == ManagerOfferType::AdsOff) return;
    if (isShown) {
        _managerCarousel->AddToCarousel(button.ManagerObject);
    } else {
        _managerCarousel->RemoveFromCarousel(button.ManagerObject);
    }
}

} // namespace Source
