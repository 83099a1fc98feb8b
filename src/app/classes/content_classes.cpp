/*
 * Enters this subject's single class, spelt with its nested namespaces, CDN::Data.
 */
#include "content/model/cdn_setup.h"
#include "core/prelude.h"
#include "engine/data/class_table.h"

namespace Source {

void RegisterContentClasses(ClassTable& classes) {
    classes.Add<CDN::Data::CdnSetup>();
}

} // namespace Source
