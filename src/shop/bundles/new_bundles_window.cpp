/*
 * Shows waiting bundle collections one at a time from a map that the window keeps.
 * ShowNextCollection takes the first collection out of the map, puts its pooled view on screen and
 * remembers it in `_prev`; a skip, a purchase or the view's own end calls it again. When there is
 * no next collection, or the next one cannot be shown here, the window hides and drops what is
 * left. The confirm window at the end of the code answers through a signal and is asked before
 * one-time bundles are skipped.
 */
#include "shop/bundles/new_bundles_window.h"

#include "core/pools/object_pool_extensions.h"

#include "core/events/buses.h"
#include "core/scene/coroutine_helper.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "presentation/model/view_common_vars.h"
#include "services/analytics/analytics_events.h"
#include "services/analytics/analytics_service.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/model/iap_events.h"
#include "shop/model/iap_item_info.h"
#include "shop/model/shop_events.h"
#include "shop/model/shop_save_records.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void NewBundlesWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _content, _backButtons);
    fields("_showDelay", _showDelay);
    fields.Handler("OnSkipButtonPressed", &NewBundlesWindow::OnSkipButtonPressed);
}

void NewBundlesWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    if (const auto* bundles = args.TryAs<NewBundleArgs>()) Refresh(bundles->Data);
    // Comes after Refresh, so that the view just put up is there and its own skip button is
    // switched off too. The player cannot skip until the delay has passed.
    ActivateBackButtons(false);
    CoroutineExtensions::After(this, _showDelay, {this, [this] { ActivateBackButtons(true); }});
    Subscribe<EventIapItemPurchased>(
        [this](const EventIapItemPurchased& e) {
            // After a skip there is nothing on screen to compare with. A purchase of a product
            // that is on screen moves on without publishing a skip for it.
            if (!_prev) return;
            const bool isOnScreen = _prev->Any(
                [&](const BundlePair& pair) { return pair.Model->StoreId == e.ProductId; });
            if (isOnScreen) ShowNextCollection();
        },
        true);
    SubscribeOnView<EventOneTimeBundleItemPurchase>([this] { OnSkipButtonPressed(); }, true);
    SubscribeOnView<EventPopupBundleItemPurchase>([this] { OnSkipButtonPressed(); }, true);
}

void NewBundlesWindow::OnLanguageSwitched() {
    for (const Handle<BundleViewContainer>& container : _containers)
        if (container) container->SetData(container->Data());
}

void NewBundlesWindow::Refresh(const Shared<BundleCollectionMap>& args) {
    if (!args) return;
    // The first map is taken over, not copied: window and sender then share it, and what the
    // window removes is gone for the sender as well. Being handed that same map again merges
    // nothing and only moves on.
    if (!_data) {
        _data = args;
    } else if (_data != args) {
        for (const BundleCollectionMap::Entry& entry : args->Entries()) {
            BundleCollection* collection = _data->Find(entry.Key);
            if (!collection) {
                _data->Set(entry.Key, entry.Collection);
                continue;
            }
            for (const BundlePair& pair : entry.Collection) {
                // Bundles are told apart by store id within a collection: {A} merged with {A, B}
                // becomes {A, B}, and the window's own pair for A is kept.
                const bool isThere = collection->Any([&](const BundlePair& other) {
                    return other.Model->StoreId == pair.Model->StoreId;
                });
                if (!isThere) collection->Add(pair);
            }
        }
        // What was merged is the window's now. Left in the sender's map (the service's queue,
        // when a forced bundle opened the window first), it would be merged in again at the next
        // refresh, and bundles already shown or bought would come back.
        const List<std::string> merged = args->Entries().Select(
            [](const BundleCollectionMap::Entry& entry) { return entry.Key; });
        // The keys were copied first, so that the loop does not walk the map it removes from.
        for (const std::string& key : merged) args->Remove(key);
    }
    // Moves on even when a collection is already on screen; that one is replaced without a skip
    // being published.
    ShowNextCollection();
}

// One bundle that belongs to another location rules out the whole collection; regular ones fit
// everywhere.
bool NewBundlesWindow::IsForThisLocation(const BundleCollection& collection) const {
    const LocationType current = Get::ViewVars().CurrentLocationType.Value();
    return collection.All([&](const BundlePair& pair) {
        return pair.Entry->LocationType == current ||
               pair.Entry->LocationType == LocationType::Regular;
    });
}

void NewBundlesWindow::ShowNextCollection() {
    const BundleCollectionMap::Entry* first = _data ? _data->First() : nullptr;
    const auto& service = Get::Service<BundleViewService>();
    const Handle<Node> view =
        first && service ? service->CreateBundleContainer(first->Key, first->Collection.Count())
                         : Handle<Node>();
    // A first collection that cannot be shown closes the window instead of giving way to the one
    // behind it, and OnHide then empties the map.
    if (!first || first->Key.empty() || !IsForThisLocation(first->Collection) || !view) {
        Hide();
        return;
    }
    ClearContent();
    const Handle<BundleViewContainer> container =
        ObjectPoolExtensions::SpawnFrom<BundleViewContainer>(view, {});
    container->GetNode().SetParent(_content);
    container->GetNode().SetLocalPosition({});
    container->GetNode().SetLocalScale(Vec3::One());
    container->SetData(first->Collection);
    // When the view ends by itself, the next collection follows. ClearContent takes this hook off
    // before the window removes a view.
    container->OnDestroyed.Add(this, &NewBundlesWindow::ShowNextCollection);
    _containers.Add(container);
    // Applies the present state to the new view's own skip button, so a collection that follows
    // after the delay can be skipped at once.
    ActivateBackButtons(_isBackButtonAvailable);

    // Copies, because `first` points into the map and must not be used after the Remove below.
    const BundleCollection shown = first->Collection;
    const std::string key = first->Key;
    _prev = shown;
    _data->Remove(key);
    const auto& analytics = Get::Service<AnalyticsService>();
    for (const BundlePair& pair : shown) {
        const Shared<IAPItemInfo> item =
            Get::ViewVars().IapItems.Value().FirstOrDefault([&](const Shared<IAPItemInfo>& each) {
                return each->StoreId() == pair.Model->StoreId;
            });
        // Analytics need the matching store item, but the showing is published below with or
        // without one.
        if (item && analytics && analytics->Events)
            analytics->Events->IAPView(*item, PopupManager::Instance()->GetLastOpenPopupType());
        ViewEventBus::Publish(EventBundleShowed{.BundleModel = pair.Model});
    }
}

void NewBundlesWindow::ClearContent() {
    for (const Handle<BundleViewContainer>& container : _containers) {
        if (!container) continue;
        // Must come before the return to the pool: otherwise a view cleared by ShowNextCollection
        // could call it again from within and use up another collection.
        container->OnDestroyed.Remove(this, &NewBundlesWindow::ShowNextCollection);
        container->OnReturnToPool();
    }
    _containers.Clear();
}

void NewBundlesWindow::ActivateBackButtons(bool active) {
    _isBackButtonAvailable = active;
    Handle<Node> viewsOwn;
    for (const Handle<BundleViewContainer>& container : _containers)
        if (container && container->OwnSkipButton()) viewsOwn = container->OwnSkipButton();
    for (const Handle<Node>& button : _backButtons) button->SetActive(active && !viewsOwn);
    if (viewsOwn) viewsOwn->SetActive(active);
}

void NewBundlesWindow::OnSkipButtonPressed() {
    // Asks only when every bundle on screen is a one-time one; a mixed collection is skipped
    // without a question.
    const bool asks = _prev && _prev->All([](const BundlePair& pair) {
        return pair.Entry->BundleType == BundleType::OneTime;
    });
    if (!asks) return Skip();
    PopupManager& popups = *PopupManager::Instance();
    popups.ShowPopup(PopupType::OneTimeBundleConfirmWindow);
    const Handle<OneTimeBundleConfirmWindow> confirm =
        popups.GetPopupByType<OneTimeBundleConfirmWindow>(PopupType::OneTimeBundleConfirmWindow);
    // If the confirm window did not come up, nothing is skipped and the collection stays.
    if (!confirm) return;
    // The listener lasts for one showing, as the confirm window clears its signal when it hides. A
    // refusal leaves everything as it is.
    confirm->Confirmed.Add(this, [this](bool isConfirmed) {
        if (isConfirmed) Skip();
    });
}

void NewBundlesWindow::Skip() {
    if (_prev) {
        for (const BundlePair& pair : *_prev)
            ViewEventBus::Publish(EventBundleSkiped{.BundleModel = pair.Model});
    }
    // Emptied before moving on: if no collection follows, the window does not keep the skipped one
    // as shown, and a late purchase of it is ignored.
    _prev.reset();
    ShowNextCollection();
}

void NewBundlesWindow::OnHide() {
    if (_data) {
        // Collections still waiting are marked as shown although they never reached the screen.
        // The one on screen has already left the map and is not touched here.
        for (const BundleCollectionMap::Entry& entry : _data->Entries())
            for (const BundlePair& pair : entry.Collection) pair.Model->IsShowed = true;
        _data->Clear();
    }
    ClearContent();
    AbstractPopupBase::OnHide();
}

void OneTimeBundleConfirmWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _confirmBtn, _cancelBtn);
}

void OneTimeBundleConfirmWindow::MapButtonClickCallbacks() {
    MapButton(_confirmBtn, {this, [this] { Result(true); }});
    MapButton(_cancelBtn, {this, [this] { Result(false); }});
}

void OneTimeBundleConfirmWindow::Result(bool value) {
    // Answers before hiding, since OnHide clears the listeners and the answer would reach nobody.
    Confirmed(value);
    Hide();
}

void OneTimeBundleConfirmWindow::OnHide() {
    // Drops the listeners with each closing, so that an answer in a later showing does not also
    // reach those of an earlier one.
    Confirmed.Clear();
    AbstractPopupBase::OnHide();
}

} // namespace Source
