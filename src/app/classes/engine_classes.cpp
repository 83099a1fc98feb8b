#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "engine/stage/animator.h"
#include "engine/widgets/layout/stack.h"

namespace Source {

void RegisterEngineClasses(ClassTable& classes) {
    classes.Add<Engine::Column>();
    classes.Add<Engine::Row>();
    classes.Add<Engine::StateBehaviour>();
}

} // namespace Source
