// The base of the state that logic writes for one object and that the object's view observes.
#pragma once

#include "core/observables/event_variable.h"

namespace Source {

class ViewOrigin : public Object {
public:
    // A coarse signal to read the whole origin again.
    void Refresh() { OnRefresh(this); }

    Signal<Handle<ViewOrigin>> OnRefresh;

protected:
    ViewOrigin() = default;
};

} // namespace Source
