/*
 * Fills the slots of a bundle view with title, price, promotion and rewards, sends purchase
 * requests to the event bus, and closes the view. SetData is the entry: it makes sure the view
 * listens for store items, hands each slot its pair, then calls UpdateView, where the derived
 * views order slots, start countdowns or show a skip button. Later changes of the store's items
 * only rewrite prices. Closing runs through OnReturnToPool, and two flags, _isListening and
 * _isReturned, keep subscribing and closing from happening twice.
 */
#include "shop/bundles/bundle_view_container.h"

#include "core/events/buses.h"
#include "core/pools/object_pool_extensions.h"
#include "core/scene/engine_object_extensions.h"
#include "core/text/string_utils.h"
#include "engine/base/process.h"
#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/scene/frame_loop.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "presentation/model/view_common_vars.h"
#include "shop/bundles/new_bundles_window.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "shop/widgets/bundle_promotion.h"
#include "shop/widgets/bundle_reward_view.h"
#include "ui/localization/localization_utils.h"

#include <numeric>

namespace Source {
namespace {

// The first condition of this type decides. Without one the result is empty, which UpdateView
// counts as priority 0.
std::optional<int> SlotPriorityOf(const IapEconomyData& entry) {
    for (const OpenCondition& condition : entry.OpenConditions)
        if (condition.OpenConditionType == OpenConditionType::BundleGroupPriority)
            return ParseInt(condition.ConditionParam);
    return std::nullopt;
}

// The pointer leads into the entry's own list, so it is good only while the entry lives unchanged.
// Null means that the bundle has no clock.
const CloseCondition* SlotTimeConditionOf(const IapEconomyData& entry) {
    for (const CloseCondition& condition : entry.CloseConditions)
        if (condition.CloseConditionType == CloseConditionType::Time) return &condition;
    return nullptr;
}

// The skip buttons of a view speak to the new-bundles window; elsewhere nobody would hear them.
void ShowSkipInTheWindowOnly(const Component& view, const Handle<Node>& skipButton) {
    // The window is looked for at the moment of the call, so the view must already stand under it
    // when SetData runs.
    SetActiveSafe(skipButton,
                  static_cast<bool>(view.GetNode().GetComponentAbove<NewBundlesWindow>()));
}

} // namespace

void BundleViewParams::Describe(Fields& fields) {
    fields("Root", Root);
    fields.Required("Title", Title);
    fields.Required("PriceText", PriceText);
    // IapId comes from the template because SetData matches by it when _mapById is set; otherwise
    // SetData overwrites it.
    HARTHOLD_FIELDS(fields, PurchaseButton, Promotion, RewardTexts, Timer, IapId);
}

// IapId must be set before this, since the price lookup uses it. An empty pair is still stored, so
// HasBundle turns false, but the widgets keep their last content.
void BundleViewParams::Init(const BundlePair& pair) {
    Data = pair;
    if (!Data.Entry) return;
    Get::LocalizationUtils().SetLocalizeText(Title,
                                             {Data.Model->StoreId.value_or(""), ESheet::Bundles});
    if (PurchaseButton && Holder) {
        // A view can be given data repeatedly; without this removal one tap would send several
        // purchase requests. The new handler keeps the slot's address, so BundleParams must not
        // move its slots while the button can be tapped.
        PurchaseButton->Clicked.RemoveAllOf(Holder);
        PurchaseButton->Clicked.Add(Holder, [this] { PurchaseBehavior(); });
    }
    UpdatePrice();
    UpdatePromotion();
    UpdateRewards();
}

// Runs from Init and again, for every slot, when the store's items change; empty slots are passed
// over. With no matching item, a catalogue price of 4.5 is written as 4.50 before it is localised.
void BundleViewParams::UpdatePrice() {
    if (!Data.Entry) return;
    const Shared<IAPItemInfo> item = Get::ViewVars().IapItems.Value().FirstOrDefault(
        [&](const Shared<IAPItemInfo>& each) { return each->StoreId() == IapId; });
    // Until the store answers, the catalogue's own price in dollars.
    PriceText->SetText(
        item ? item->LocalizePriceWithCurrencyCode()
             : Outside<Application>().LocalPrice(Format("{0:0.00}", Data.Entry->Price), "$"));
}

void BundleViewParams::UpdatePromotion() {
    if (Promotion) Promotion->SetValue(Data.Model->StoreId.value_or(""));
}

void BundleViewParams::UpdateRewards() {
    for (const Handle<AbstractBundleRewardView>& view : RewardTexts)
        if (view) view->Set(*Data.Entry->Reward);
}

void BundleViewParams::PurchaseBehavior() {
    ViewEventBus::Publish(EventRequestPurchaseIapItem{.ItemId = IapId});
}

void BundleViewContainer::Describe(Fields& fields) {
    fields("ScrollShift", ScrollShift);
    fields.Required("BundleParams", BundleParams);
    fields("_mapById", _mapById);
}

BundleCollection BundleViewContainer::Data() const {
    BundleCollection shown;
    for (const BundleViewParams& slot : BundleParams)
        if (slot.HasBundle()) shown.Add(slot.Data);
    return shown;
}

void BundleViewContainer::SetData(const BundleCollection& pairs) {
    // With too many pairs nothing is touched, and the view goes on showing what it had.
    if (BundleParams.Count() < pairs.Count()) {
        Log::Info(StringUtils::AddColorTag("Incorrect amount of data!", "FF0000"));
        return;
    }
    // A view that was made without the pool starts listening here.
    if (!_isListening) OnSpawnFromPool();
    // Init connects the purchase button only when Holder is set, so this comes first.
    for (BundleViewParams& slot : BundleParams) slot.Holder = this;
    if (_mapById) {
        for (BundleViewParams& slot : BundleParams) {
            // Slots are fixed to their ids here: a pair whose id no slot carries is not shown.
            // Each pair must have an Entry, as it is read unchecked.
            const BundlePair* pair = pairs.Find(
                [&](const BundlePair& each) { return each.Entry->StoreId == slot.IapId; });
            if (pair) slot.Init(*pair);
        }
    } else {
        for (int i = 0; i < pairs.Count(); ++i) {
            BundleParams[i].IapId = pairs[i].Entry->StoreId;
            BundleParams[i].Init(pairs[i]);
        }
    }
    UpdateView();
}

void BundleViewContainer::OnSpawnFromPool() {
    // Cleared even if the view already listens, so that a reused view can be closed again.
    _isReturned = false;
    if (_isListening) return;
    _isListening = true;
    Get::ViewVars().IapItems.AddListener(this, [this] { OnIapItems(); }, true);
}

void BundleViewContainer::OnIapItems() {
    for (BundleViewParams& slot : BundleParams) slot.UpdatePrice();
}

void BundleViewContainer::StopListening() {
    if (!_isListening) return;
    _isListening = false;
    Get::ViewVars().IapItems.RemoveListenersOf(this);
}

void BundleViewContainer::OnReturnToPool() {
    if (_isReturned) return;
    // Set before OnDestroyed is raised, so a listener that closes the view again returns at once,
    // and OnDestroy does not raise the signal a second time.
    _isReturned = true;
    for (BundleViewParams& slot : BundleParams)
        if (slot.PurchaseButton) slot.PurchaseButton->Clicked.RemoveAllOf(this);
    StopListening();
    OnDestroyed.RaiseOnce();
    const Handle<CommonLocalPool> pool = ObjectPoolExtensions::ReadyPool();
    const Handle<IScenePoolObject> self(this);
    // A view that was not taken from the pool is not kept.
    if (FrameLoop::Current().IsPlaying() && !(pool && pool->Release(self))) GetNode().Destroy();
}

void BundleViewContainer::OnDestroy() {
    StopListening();
    // A view destroyed without being returned still tells its owner.
    if (!_isReturned) OnDestroyed.RaiseOnce();
}

void TimeLimitedBundleViewContainer::UpdateView() {
    // The slots by priority, highest first; the slots themselves stay where the template put them.
    auto priority = [this](int slot) {
        const BundleViewParams& params = BundleParams[slot];
        return params.HasBundle() ? SlotPriorityOf(*params.Data.Entry).value_or(0) : 0;
    };
    std::vector<int> order(static_cast<std::size_t>(BundleParams.Count()));
    std::iota(order.begin(), order.end(), 0);
    // Equal priorities keep the template's order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int first = priority(a), second = priority(b);
        // std::sort is not stable, so the index settles ties. Priorities 1, 5, 5 give the order 1,
        // 2, 0.
        return first != second ? first > second : a < b;
    });
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        BundleViewParams& slot = BundleParams[order[static_cast<std::size_t>(i)]];
        if (slot.Root) slot.Root->SetActive(slot.HasBundle() && i < 2);
        if (!slot.HasBundle()) continue;
        const CloseCondition* time = SlotTimeConditionOf(*slot.Data.Entry);
        if (slot.Timer) slot.Timer->GetNode().SetActive(time != nullptr);
        if (!time) break;
        if (!slot.Timer) continue;
        // The condition holds minutes: "1.5" gives 90 seconds, and text that cannot be parsed
        // gives 0.
        const int seconds = static_cast<int>(ParseDouble(time->ConditionParam).value_or(0) * 60.0);
        // Removed before it is added, so that filling the view again leaves one handler per timer.
        // Any one timer running out closes the whole view.
        slot.Timer->TimeIsOver.Remove(this, &TimeLimitedBundleViewContainer::OnReturnToPool);
        slot.Timer->TimeIsOver.Add(this, &TimeLimitedBundleViewContainer::OnReturnToPool);
        slot.Timer->Init(slot.Data.Model->StartUnixTime, seconds);
    }
}

// Used on destruction only, so that no timer calls a view that is gone; a return to the pool stops
// the timers through Deinit instead.
void TimeLimitedBundleViewContainer::StopTimers() {
    for (BundleViewParams& slot : BundleParams)
        if (slot.Timer) slot.Timer->TimeIsOver.RemoveAllOf(this);
}

void TimeLimitedBundleViewContainer::OnReturnToPool() {
    BundleViewContainer::OnReturnToPool();
    for (BundleViewParams& slot : BundleParams)
        if (slot.Timer) slot.Timer->Deinit();
}

void TimeLimitedBundleViewContainer::OnDestroy() {
    StopTimers();
    BundleViewContainer::OnDestroy();
}

void OneTimeBundleViewContainer::Describe(Fields& fields) {
    BundleViewContainer::Describe(fields);
    fields.Optional("_skipButton", _skipButton);
    fields.Handler("OnSkipButtonPressed", &OneTimeBundleViewContainer::OnSkipButtonPressed);
}

void OneTimeBundleViewContainer::UpdateView() { ShowSkipInTheWindowOnly(*this, _skipButton); }

void PopupBundleViewContainer::Describe(Fields& fields) {
    BundleViewContainer::Describe(fields);
    fields.Optional("_skipButton", _skipButton);
    fields.Handler("OnSkipButtonPressed", &PopupBundleViewContainer::OnSkipButtonPressed);
}

void PopupBundleViewContainer::UpdateView() {
    // The base call must stay, as it orders the slots and starts the countdowns.
    TimeLimitedBundleViewContainer::UpdateView();
    ShowSkipInTheWindowOnly(*this, _skipButton);
}

void OneTimeBundleViewContainer::OnSkipButtonPressed() {
    ViewEventBus::Publish(EventOneTimeBundleItemPurchase{});
}

void PopupBundleViewContainer::OnSkipButtonPressed() {
    ViewEventBus::Publish(EventPopupBundleItemPurchase{});
}

} // namespace Source
