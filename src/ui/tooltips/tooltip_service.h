// Answers requests for a tooltip with the one tooltip window.
#pragma once

#include "core/services/service.h"
#include "ui/model/tooltip_events.h"

namespace Source::Tooltips {

class TooltipService : public Service {
public:
    void Init() override;

private:
    void OnRequestShowTooltip(const EventRequestShowTooltip& request);
};

} // namespace Source::Tooltips
