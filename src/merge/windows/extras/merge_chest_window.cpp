/*
 * Follows one chest while the window is shown: each refresh of the chest updates the price on the
 * purchase button, and a price of 0 closes the window. Buying only publishes a request on the view
 * bus; no gems are charged here.
 */
#include "merge/windows/extras/merge_chest_window.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "merge/model/merge_element.h"
#include "merge/model/merge_events.h"
#include "shop/widgets/ui_purchase_button.h"

namespace Source {

void MergeChestWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _purchaseButton);
}

void MergeChestWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    // Showing again without a hide in between would otherwise leave the former chest calling this
    // window.
    Unhook();
    _chest = args.Or<Shared<MergeChest>>(nullptr);
    // Without a chest there is no price to show, and `Refresh` reads the chest without a check.
    if (!_chest) return Hide();
    _chest->OnRefresh.Add(this, &MergeChestWindow::Refresh);
    Refresh();
}

void MergeChestWindow::OnHide() {
    AbstractPopupBase::OnHide();
    Unhook();
}

void MergeChestWindow::Unhook() {
    if (_chest) _chest->OnRefresh.RemoveAllOf(this);
}

void MergeChestWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, [this] { Hide(); }});
    MapButton(_purchaseButton->Button(), {this, &MergeChestWindow::SpeedUp});
}

// The price falls as the chest opens; an open chest needs no window.
void MergeChestWindow::Refresh() {
    const int cost = _chest->GemsCost();
    if (cost == 0) return Hide();
    _purchaseButton->Set(CurrencyType::Hard, static_cast<float>(cost));
}

void MergeChestWindow::SpeedUp() {
    // The local copy holds the chest for the request, whatever hiding does to the member.
    const Shared<MergeChest> chest = _chest;
    Hide();
    ViewEventBus::Publish(EventRequestSpeedUpMergeChest{.MergeChest = chest});
}

} // namespace Source
