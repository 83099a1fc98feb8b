// The merge board's screen.
#pragma once

#include "engine/widgets/rect_transform.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

// TODO(merge): the board and its template
class MergeWindow : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::MergeWindow; }

    Handle<RectTransform> CurrencyHardRewardPoint;
};

} // namespace Source
