/*
 * Publishes the event that opens the shop, fetches the window from the popup manager, waits a
 * moment and then runs a scroll action on it. The public functions differ only in the origin they
 * publish and the action they pass to `Open`.
 */
#include "core/utilities/ui_shop_link_util.h"

#include "core/events/buses.h"
#include "engine/async/waits.h"
#include "shop/model/shop_events.h"
#include "shop/window/shop_window.h"
#include "ui/windows/popup_manager.h"

namespace Source::UIShopLinkUtil {

namespace {

// Long enough for the window to open and lay out its sections.
constexpr float ScrollDelaySeconds = 0.15f;

// The parameters are taken by value because the routine goes on after its caller has returned;
// references to the caller's arguments would dangle after the wait.
Routine OpenAndScroll(std::string opensFrom, std::function<void(ShopWindow&)> scroll) {
    ViewEventBus::Publish(EventOpenShop{.OpensFrom = std::move(opensFrom)});
    const Handle<ShopWindow> window =
        PopupManager::Instance()->GetPopupByType<ShopWindow>(PopupType::ShopWindow);
    if (!window) {
        Log::Error("The shop window could not be loaded");
        co_return;
    }
    co_await Seconds(ScrollDelaySeconds);
    scroll(*window);
}

void Open(std::string opensFrom, std::function<void(ShopWindow&)> scroll) {
    // The everlasting owner keeps the routine from depending on the screen that asked for the
    // shop.
    Run(Owner::Everlasting(), OpenAndScroll(std::move(opensFrom), std::move(scroll)));
}

} // namespace

void OpenShopManager(int value) {
    Open(Format("Manager{0}", value), [value](ShopWindow& shop) { shop.ScrollToManager(value); });
}

void OpenShopBar(int type) {
    Open("PetCollection",
         [type](ShopWindow& shop) { shop.ScrollToBar(static_cast<ShopBarType>(type)); });
}

void OpenShopGems(const std::string& openFrom) { Open(openFrom, &ShopWindow::ScrollToGems); }

} // namespace Source::UIShopLinkUtil
