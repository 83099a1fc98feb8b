// Reports what the inn earned and spent while the player was away.
#pragma once

#include "state/model/service_type_resign_info.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

// TODO(screens): the report and its offers
class OfflineIncomeWindow : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::OfflineIncomeWindow; }

    // Called right after `Show`. `time` is in real seconds.
    void Set(float /*income*/, float /*spending*/, float /*result*/, float /*time*/,
             const ResignLookup&) {}

    // Takes the income and the time that are shown.
    Signal<float, float> CompensateAfterIap;
};

} // namespace Source
