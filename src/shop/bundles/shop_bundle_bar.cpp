/*
 * Fills the shop's two bars with pooled views made through BundleViewService and tracks them in
 * Containers until they end or the bar is cleared. Adding or clearing views does not change
 * whether a bar is visible; UpdateView does that and has to be called afterwards. A view that ends
 * by itself takes itself off the list and updates its bar. The offers bar also listens to the game
 * clock for its countdown, from UpdateView until it is cleared or destroyed.
 */
#include "shop/bundles/shop_bundle_bar.h"

#include "core/pools/object_pool_extensions.h"
#include "core/text/time_span_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/text.h"
#include "shop/bundles/bundle_view_container.h"
#include "shop/bundles/bundle_view_service.h"
#include "shop/bundles/weekly_offer_view_container.h"
#include "shop/model/shop_save_records.h"
#include "ui/calendar/date_time_utils.h"
#include "world/clock/game_time_service.h"

namespace Source {

void ShopBundleBar::Describe(Fields& fields) {
    fields.Required("_types", BundleTypes);
    fields("_holder", _holder);
}

void ShopBundleBar::AddBundle(const BundlePair& pair) {
    const Handle<BundleViewService> service = Get::Service<BundleViewService>();
    const Handle<Node> view =
        service ? service->CreateBundleContainer(pair.Model->StoreId.value_or(""), 1)
                : Handle<Node>();
    // A bundle without a view is left out, and the bar stays as it was.
    if (!view) return;
    const Handle<BundleViewContainer> container =
        ObjectPoolExtensions::SpawnFrom<BundleViewContainer>(view, {});
    const Handle<Node> holder = _holder ? _holder : Handle<Node>(&GetNode());
    container->GetNode().SetParent(holder);
    container->GetNode().SetLocalPosition({});
    container->GetNode().SetLocalScale(Vec3::One());
    container->SetData({pair});
    // The bar's column grows and shrinks with its views by itself.
    container->OnDestroyed.Add(this, [this, weak = container] {
        // The view leaves the list before UpdateView looks at it, so the last one to go hides the
        // bar.
        Containers.Remove(weak);
        UpdateView();
    });
    Containers.Add(container);
}

void ShopBundleBar::ClearContent() {
    // Walks a copy, so that a change to Containers while the views are returned does not disturb
    // the loop.
    const List<Handle<BundleViewContainer>> containers = Containers;
    for (const Handle<BundleViewContainer>& container : containers) {
        if (!container) continue;
        // Unhooked first, so that returning a view does not run the bar's own handler and update
        // the bar once per view.
        container->OnDestroyed.RemoveAllOf(this);
        container->OnReturnToPool();
    }
    Containers.Clear();
}

void ShopBundleBar::UpdateView() {
    // Handles whose view is gone are dropped first; otherwise they would keep an empty bar
    // visible.
    Containers.RemoveAll([](const Handle<BundleViewContainer>& each) { return !each; });
    GetNode().SetActive(!Containers.IsEmpty());
}

void ShopOffersBar::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _timerText, _halfHolder, _fullHolder);
    fields("_devider", _devider);
}

void ShopOffersBar::AddWeeklyOffer(const Shared<WeeklyOfferData>& offer) {
    const Handle<BundleViewService> service = Get::Service<BundleViewService>();
    const Handle<Node> view = service ? service->CreateWeeklyOfferContainer(offer->Id) : nullptr;
    if (!view) return;
    const Handle<WeeklyOfferViewContainer> container =
        ObjectPoolExtensions::SpawnFrom<WeeklyOfferViewContainer>(view, {});
    // The view itself says which holder it belongs in; UpdateView reads the same flag to decide
    // whether the half-width row is shown.
    container->GetNode().SetParent(container->IsHalfSize ? _halfHolder : _fullHolder);
    container->GetNode().SetLocalScale(Vec3::One());
    container->SetData({offer});
    // The bar's column grows and shrinks with its views by itself.
    container->OnDestroyed.Add(this, [this, weak = container] {
        Containers.Remove(weak);
        UpdateView();
    });
    Containers.Add(container);
}

void ShopOffersBar::ClearContent() {
    const List<Handle<WeeklyOfferViewContainer>> containers = Containers;
    for (const Handle<WeeklyOfferViewContainer>& container : containers) {
        if (!container) continue;
        container->OnDestroyed.RemoveAllOf(this);
        container->OnReturnToPool();
    }
    Containers.Clear();
    // With no offers left there is nothing to count down; the next UpdateView starts the ticking
    // again.
    StopTicking();
}

void ShopOffersBar::UpdateView() {
    Containers.RemoveAll([](const Handle<WeeklyOfferViewContainer>& each) { return !each; });
    const bool hasOffers = !Containers.IsEmpty();
    GetNode().SetActive(hasOffers);
    if (_devider) _devider->SetActive(hasOffers);
    // Half-width views share a row, which is left out while it is empty.
    _halfHolder->SetActive(Containers.Any(
        [](const Handle<WeeklyOfferViewContainer>& each) { return each->IsHalfSize; }));
    // Removed before it is added, so that repeated updates leave one subscription and not one for
    // each call.
    StopTicking();
    Get::Service<GameTimeService>()->OnGameTimeTick.Add(this, &ShopOffersBar::OnTick);
    // Writes the countdown at once instead of leaving the old text until the next tick.
    OnTick();
}

void ShopOffersBar::StopTicking() {
    // Also runs when the bar is destroyed, when the clock service may already be gone.
    if (const Handle<GameTimeService> time = Get::Service<GameTimeService>())
        time->OnGameTimeTick.Remove(this, &ShopOffersBar::OnTick);
}

// Once the sale is over the countdown keeps its last text.
void ShopOffersBar::OnTick(TimeSpan, float) {
    // UpdateView subscribes an empty bar too, so a tick can arrive with nothing to count down for.
    if (Containers.IsEmpty()) return;
    const DateTime end =
        DateTimeUtils::UnixTimeToDateTime(Get::ViewVars().WeeklyOfferFinishTime.Value());
    const TimeSpan remaining = end - DateTimeUtils::GetCurrentDateTime();
    // The time left is tested first, so at zero or below `_shown` is not asked and the text is not
    // touched. Before that, the text is written only when `_shown` reports a change, not on every
    // tick.
    if (remaining > TimeSpan() && _shown.Changes(remaining))
        _timerText->SetText(_timerSpriteKey + TimeSpanUtils::TimeSpanToHhMmLocalized(remaining));
}

} // namespace Source
