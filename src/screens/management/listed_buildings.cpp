#include "screens/management/listed_buildings.h"

#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

List<Shared<BuildingViewOrigin>> ListedBuildings() {
    return Get::ViewVars()
        .BuildingViews.Values()
        .Where([](const Handle<BuildingView>& view) { return view && view->Origin(); })
        .Select([](const Handle<BuildingView>& view) { return view->Origin(); });
}

} // namespace Source
