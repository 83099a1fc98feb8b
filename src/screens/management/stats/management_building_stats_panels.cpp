/*
 * Fills a list with one entry per building, puts dividers between them and marks the best earner.
 * The base class runs the whole fill in OnEnable; subclasses decide which buildings are listed and
 * may supply an entry of their own instead of a pooled one.
 */
#include "screens/management/stats/management_building_stats_panels.h"

#include "core/settings/pair_list.h"
#include "presentation/model/view_common_vars.h"
#include "screens/management/listed_buildings.h"

namespace Source {

void ManagementBuildingStatsPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _statItemTemplate, _dividerLineTemplate, _itemsRoot);
}

void ManagementBuildingStatsPanel::OnInit() {
    // Both pools share one root, so entries and dividers can alternate in a single list.
    _itemsPool = {_itemsRoot, _statItemTemplate};
    _dividersPool = {_itemsRoot, _dividerLineTemplate};
}

void ManagementBuildingStatsPanel::OnEnable() {
    _itemsPool.PutAll();
    _dividersPool.PutAll();
    Handle<ManagementDefaultStatItem> best;
    for (const Shared<BuildingViewOrigin>& origin : Buildings()) {
        // `best` is empty just for the first building, so three buildings get two dividers.
        if (best) _dividersPool.Get();
        const Handle<ManagementDefaultStatItem> item = TakeItemFor(*origin);
        item->Set(origin);
        // Entries placed in the template do not pass through the pool's reset, so an old mark is
        // cleared here.
        item->SetMostProfitableState(false);
        // On a tie the later entry wins: of 120, 300 and 300 the third is taken.
        if (!best || item->Income() >= best->Income()) best = item;
    }
    // If no building earns, none is marked: with -40 and -10 the best is -10, which fails this
    // test.
    if (best && best->Income() > 0) best->SetMostProfitableState(true);
}

Handle<ManagementDefaultStatItem>
ManagementBuildingStatsPanel::TakeItemFor(const BuildingViewOrigin&) {
    return _itemsPool.Get();
}

List<Shared<BuildingViewOrigin>> ManagementRoomBuildingStatsPanel::Buildings() const {
    auto rooms = ListedBuildings().Where([](const Shared<BuildingViewOrigin>& origin) {
        return origin.As<RoomBuildingViewOrigin>() && IsBought(origin);
    });
    const List<std::string>& order = Get::ViewVars().BuildingsOrderListFromEconomy;
    rooms.SortBy([&](const auto& room) {
        const int place = order.IndexOf(room->BuildingId);
        // Rooms missing from the order go last: with five ids listed, their places are 0 to 4 and
        // an unlisted room gets 5.
        return place < 0 ? order.Count() : place;
    });
    return rooms;
}

void CustomStatItem::Describe(Fields& fields) { HARTHOLD_FIELDS(fields.Required, Id, StatPanel); }

void ManagementServiceBuildingStatsPanel::Describe(Fields& fields) {
    ManagementBuildingStatsPanel::Describe(fields);
    fields("_customView", _customView);
}

void ManagementServiceBuildingStatsPanel::OnEnable() {
    // The pools do not hold these entries, so they are closed here; the fill then reopens those
    // whose building is listed.
    for (const CustomStatItem& custom : _customView) custom.StatPanel->Close(true);
    ManagementBuildingStatsPanel::OnEnable();
}

List<Shared<BuildingViewOrigin>> ManagementServiceBuildingStatsPanel::Buildings() const {
    using enum BuildingViewType;
    const List<Shared<BuildingViewOrigin>> all = ListedBuildings();
    auto shown = all.Where([](const Shared<BuildingViewOrigin>& origin) {
        return origin.As<ServiceBuildingViewOrigin>() && IsBought(origin);
    });
    // Searched in the full list, so being bought is not required. At most one building of each
    // type is added, and a type without one adds nothing.
    for (const BuildingViewType type : {Storage, Energy, Parking}) {
        const auto isOfType = [&](const auto& origin) {
            return origin->GetBuildingViewType() == type;
        };
        if (const auto first = all.FirstOrDefault(isOfType)) shown.Add(first);
    }
    return shown;
}

Handle<ManagementDefaultStatItem>
ManagementServiceBuildingStatsPanel::TakeItemFor(const BuildingViewOrigin& origin) {
    const auto custom =
        ValueOf(_customView, &CustomStatItem::Id, origin.EconomyId, &CustomStatItem::StatPanel);
    if (!custom) return ManagementBuildingStatsPanel::TakeItemFor(origin);
    custom->Open();
    // Its place in the template is fixed, so it is moved behind the entries and dividers already
    // laid out.
    custom->GetNode().SetAsLastSibling();
    return custom;
}

} // namespace Source
