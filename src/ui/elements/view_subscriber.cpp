#include "ui/elements/view_subscriber.h"

namespace Source::UI {

void ViewSubscriber::ReleaseAllSubscriptions() {
    _unsubsOnDisable.Release();
    _unsubsOnDestroy.Release();
}

Component* ViewSubscriber::Self() { return &dynamic_cast<Component&>(*this); }

// A token sits in one list only, so that those released on every hide do not pile up in the other.
SubscriptionToken ViewSubscriber::Hold(const SubscriptionToken& token, bool unsubOnDisable) {
    if (!token) return token;
    return (unsubOnDisable ? _unsubsOnDisable : _unsubsOnDestroy).Add(token);
}

} // namespace Source::UI
