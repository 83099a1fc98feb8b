#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "screens/hud/ingame_hud.h"
#include "screens/loading/loading_screen_window.h"
#include "screens/loading/splash_screen.h"
#include "screens/rewards/reward_claim_effects_overlay.h"
#include "screens/widgets/info_line_widget.h"
#include "screens/widgets/select_amount_bar_controller.h"
#include "screens/windows/offline_income_window.h"

namespace Source {

void RegisterScreensClasses(ClassTable& classes) {
    classes.Add<InfoLineWidget>();
    classes.Add<IngameHud>();
    classes.Add<LoadingScreenWindow>();
    classes.Add<OfflineIncomeWindow>();
    classes.Add<RewardClaimEffectsOverlay>();
    classes.Add<SelectAmountBarController>();
    classes.Add<SplashScreen>();
}

} // namespace Source
