#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "merge/model/merge_icons_settings.h"

namespace Source {

void RegisterMergeClasses(ClassTable& classes) {
    classes.Add<MergeIconsSettings>();
}

} // namespace Source
