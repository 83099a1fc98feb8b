/*
 * Adds the single type FacebookLogoutWindow to the table its caller passes in.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "online/account/facebook_logout_window.h"

namespace Source {

void RegisterOnlineClasses(ClassTable& classes) {
    classes.Add<FacebookLogoutWindow>();
}

} // namespace Source
