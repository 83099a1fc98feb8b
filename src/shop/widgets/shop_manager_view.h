// The offer of one paid manager.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

// TODO(shop): the offer, and its place in Frames/OfflineIncome.json
class ShopManagerView : public Component {
public:
    void UpdateView() {}

    // Runs after a successful purchase.
    Action<> OnIapSuccess;
};

} // namespace Source
