#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "presentation/model/location_info.h"

namespace Source {

void RegisterPresentationClasses(ClassTable& classes) {
    classes.Add<GlobalLocationData>();
}

} // namespace Source
