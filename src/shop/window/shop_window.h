// The shop: one scrolling page of sections.
#pragma once

#include "shop/model/shop_bar_type.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

// TODO(shop): the window itself, with its sections and its template.
class ShopWindow : public AbstractPopupBase {
public:
    // False when the shop has no such section.
    bool ScrollToBar(ShopBarType) { return false; }
    // `value` is the number of a `ManagerOfferType`.
    void ScrollToManager(int /*value*/) {}
    void ScrollToGems() {}
};

} // namespace Source
