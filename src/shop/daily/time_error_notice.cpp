/*
 * Asks for the network time first, then fills the info window with the time error texts before
 * showing it to the player.
 */
#include "shop/daily/time_error_notice.h"

#include "core/time/network_time_helper.h"
#include "screens/windows/notices/info_window.h"
#include "ui/windows/popup_manager.h"

namespace Source {

void RefuseClaimWithoutNetworkTime() {
    NetworkTimeHelper::GetTime(true);
    const auto window = PopupManager::Instance()->GetPopupByType<InfoWindow>(PopupType::InfoWindow);
    window->SetData("Info_Time_Error", "Info_Time_Message");
    window->Show();
}

} // namespace Source
