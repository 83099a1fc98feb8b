/*
 * Passes the whole request on as the window's argument, so the window must ask for exactly that
 * type.
 */
#include "ui/tooltips/tooltip_service.h"

#include "ui/windows/popup_manager.h"

namespace Source::Tooltips {

void TooltipService::Init() { SubscribeOnView(&TooltipService::OnRequestShowTooltip); }

void TooltipService::OnRequestShowTooltip(const EventRequestShowTooltip& request) {
    PopupManager::Instance()->ShowPopup(PopupType::TooltipWindow, request);
}

} // namespace Source::Tooltips
