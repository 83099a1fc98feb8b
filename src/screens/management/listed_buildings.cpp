/*
 * Gathers the origins of the registered building views and chooses the text keys under which lists
 * name and describe them. The results are keys of the Buildings sheet, not finished texts, so
 * callers still have to localize them.
 */
#include "screens/management/listed_buildings.h"

#include "presentation/buildings/building_view.h"
#include "presentation/model/view_common_vars.h"
#include "ui/localization/lang.h"

namespace Source {

List<Shared<BuildingViewOrigin>> ListedBuildings() {
    return Get::ViewVars()
        .BuildingViews.Values()
        .Where([](const Handle<BuildingView>& view) { return view && view->Origin(); })
        .Select([](const Handle<BuildingView>& view) { return view->Origin(); });
}

namespace {

std::string InnsOwnOr(const std::string& ownKey, const std::string& kindKey) {
    return Lang::Has(ownKey, ESheet::Buildings) ? ownKey : kindKey;
}

// Location "A" and building "B" give "A.B", and "A.B.Description" for the description. The two are
// looked up separately, so an inn may replace one and keep the other from the kind.
std::string InnsKey(const BuildingViewOrigin& origin) {
    return Get::ViewVars().CurrentLocationId.Value() + "." + origin.BuildingId;
}

} // namespace

std::string ListedBuildingName(const BuildingViewOrigin& origin) {
    return InnsOwnOr(InnsKey(origin), origin.EconomyId);
}

std::string ListedBuildingDescription(const BuildingViewOrigin& origin) {
    return InnsOwnOr(InnsKey(origin) + ".Description", origin.EconomyId + ".Description");
}

} // namespace Source
