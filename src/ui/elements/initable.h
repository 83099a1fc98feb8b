// A component with a one-time set-up, which the widget or window above it runs even while the
// component is inactive.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source::UI {

class IInitable : public Component {
public:
    virtual void Init() = 0;
};

} // namespace Source::UI

namespace Source {
using UI::IInitable;
}
