#include "services/cross_promo/cross_promo_window.h"

#include "core/events/buses.h"
#include "engine/data/codec.h"
#include "engine/widgets/controls/button.h"
#include "services/cross_promo/cross_promo_events.h"

namespace Source {

void CrossPromoWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _closeButton, _installButton);
}

void CrossPromoWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &CrossPromoWindow::HandleCloseButton});
    MapButton(_installButton, {this, &CrossPromoWindow::Install});
}

// The window stays open: the player comes back to it from the store.
void CrossPromoWindow::Install() { ViewEventBus::Publish(CrossPromo::EventCrossPromoAccepted{}); }

} // namespace Source
