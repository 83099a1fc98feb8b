#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "features/landmarks/landmark_location_window_widget.h"
#include "features/landmarks/landmark_upgrade.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "features/pinata/pinata_view.h"
#include "features/prestige/prestige_button.h"

namespace Source {

void RegisterFeaturesClasses(ClassTable& classes) {
    classes.Add<LandmarkLocationWindowWidget>();
    classes.Add<LandmarkUpgrade>();
    classes.Add<PiggyBankButtonWidget>();
    classes.Add<PinataView>();
    classes.Add<PrestigeButton>();
}

} // namespace Source
