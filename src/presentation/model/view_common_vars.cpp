/*
 * Gives callers access to the one ViewCommonVars held by Global.
 */
#include "presentation/model/view_common_vars.h"

namespace Source {

ViewCommonVars& Get::ViewVars() { return Global<ViewCommonVars>(); }

} // namespace Source
