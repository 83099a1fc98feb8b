#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "features/pinata/pinata_view.h"

namespace Source {

void RegisterFeaturesClasses(ClassTable& classes) {
    classes.Add<PinataView>();
}

} // namespace Source
