#include "core/prelude.h"
#include "core/scene/coroutine_helper.h"
#include "engine/data/class_table.h"

namespace Source {

void RegisterCoreClasses(ClassTable& classes) {
    classes.Add<CoroutineHelper>();
}

} // namespace Source
