// The layer over all windows on which claimed rewards fly to their counters.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Source {

// TODO(screens): the reward effects and the overlay's template
class RewardClaimEffectsOverlay : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::RewardClaimEffectsOverlay; }
    bool IsTopMost() const override { return true; }
    bool IsLockInput() const override { return false; }

    // The effects that wait for their turn.
    int ActionsQueueCount() const { return 0; }
};

} // namespace Source
