#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "events/widgets/hud_event_milestone_panel.h"

namespace Source {

void RegisterEventsClasses(ClassTable& classes) {
    classes.Add<HudEventMilestonePanel>();
}

} // namespace Source
