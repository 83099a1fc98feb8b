// Bus subscriptions for a component, such as a widget or a window. With `unsubOnDisable` set, one
// ends when the widget is disabled or the window hides.
//
//     Subscribe(&WalletBar::OnCurrencyChanged, true);
//     SubscribeOnView<EventRequestRefresh>(&WalletBar::Refresh, false);
#pragma once

#include "core/events/buses.h"
#include "engine/scene/component.h"

namespace Source::UI {

class ViewSubscriber {
protected:
    virtual ~ViewSubscriber() = default;

    template <class E = void, class Handler>
    SubscriptionToken Subscribe(Handler handler, bool unsubOnDisable) {
        return Hold(ServiceEventBus::Subscribe(EventHandlerOf<E>(Self(), handler)), unsubOnDisable);
    }
    template <class E = void, class Handler>
    SubscriptionToken SubscribeOnView(Handler handler, bool unsubOnDisable) {
        return Hold(ViewEventBus::Subscribe(EventHandlerOf<E>(Self(), handler)), unsubOnDisable);
    }

    void ReleaseDisableSubscriptions() { _unsubsOnDisable.Release(); }
    void ReleaseAllSubscriptions();

private:
    Component* Self();
    SubscriptionToken Hold(const SubscriptionToken& token, bool unsubOnDisable);

    Subscriptions _unsubsOnDisable;
    Subscriptions _unsubsOnDestroy;
};

} // namespace Source::UI
