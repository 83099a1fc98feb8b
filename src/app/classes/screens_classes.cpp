#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "screens/widgets/info_line_widget.h"
#include "screens/widgets/select_amount_bar_controller.h"

namespace Source {

void RegisterScreensClasses(ClassTable& classes) {
    classes.Add<InfoLineWidget>();
    classes.Add<SelectAmountBarController>();
}

} // namespace Source
