#include "presentation/input/app_exit_service.h"

#include "engine/scene/frame_loop.h"
#include "engine/widgets/input/input.h"
#include "services/prompts/gdpr_window.h"
#include "ui/localization/lang.h"
#include "ui/model/confirm_window_args.h"
#include "ui/windows/popup_manager.h"
#include "ui/windows/popup_queue_service.h"

namespace Source {

// The question comes a frame after the key, or the same press would close it again. The consent
// window is no window of the manager's, so it is asked for by itself: the question would open
// unseen under it and stand over the mentor's first words once it was answered.
void AppExitService::Update(float, float) {
    const bool wasRequested = std::exchange(_isExitRequested, false);
    if (!wasRequested && !Input::WasBackPressed()) return;
    if (!Get::Service<PopupQueueService>()->CanShowNewPopup() || GDPRWindow::IsAsking()) return;
    _isExitRequested = !wasRequested;
    if (!wasRequested) return;

    PopupManager::Instance()->ShowPopup(
        PopupType::ConfirmWindow,
        ConfirmWindowArgs{.Title = Lang::Get("ExitGame.Title", ESheet::Interface),
                          .Description = Lang::Get("ExitGame.Description", ESheet::Interface),
                          .YesButtonText = Lang::Get("Button.Yes.Upper", ESheet::Interface),
                          .NoButtonText = Lang::Get("Button.No.Upper", ESheet::Interface),
                          .ConfirmAction = [] { FrameLoop::Current().RequestQuit(); }});
}

} // namespace Source
