#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "features/piggy_bank/piggy_bank_button_widget.h"
#include "features/pinata/pinata_view.h"

namespace Source {

void RegisterFeaturesClasses(ClassTable& classes) {
    classes.Add<PiggyBankButtonWidget>();
    classes.Add<PinataView>();
}

} // namespace Source
