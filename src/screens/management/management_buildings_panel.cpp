/*
 * Fills the tab's two lists from the registered building views, on enabling and whenever the set
 * of views changes while it is enabled. A refresh returns the pooled entries and takes them anew,
 * rooms first, then the other buildings. RoomEntries decides what counts as one room entry, and a
 * derived panel replaces just that step. The rooms' part of the shared layout is resized to the
 * number of entries, starting from a height remembered in OnInit.
 */
#include "screens/management/management_buildings_panel.h"

#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "presentation/model/view_common_vars.h"
#include "screens/management/listed_buildings.h"
#include "world/model/events/building_events.h"

namespace Source {

namespace {

// The rooms' place in the shared layout, and the number of entries that the template leaves it.
constexpr int RoomsElement = 0;
constexpr int LaidOutRoomKinds = 2;

float TemplateHeight(const UIElement& original) {
    return original.GetRectTransform().SizeDelta().y;
}

} // namespace

void ManagementBuildingsPanel::Describe(Fields& fields) {
    UIElement::Describe(fields);
    fields.Required("_roomsRoot", _roomsRoot);
    fields("_roomsHeading", _roomsHeading);
    HARTHOLD_FIELDS(fields.Required, _serviceBuildingsRoot, _roomItemTemplate,
                    _defaultBuildingItemTemplate, _dividerLineTemplate, _buildingsSharedGroup,
                    _serviveScrollRect);
    fields.Handler("Tutor_RequestBuildingPurchase",
                   &ManagementBuildingsPanel::Tutor_RequestBuildingPurchase);
}

void ManagementBuildingsPanel::OnInit() {
    _roomsPool = {_roomsRoot, _roomItemTemplate};
    _roomDividersPool = {_roomsRoot, _dividerLineTemplate};
    _defaultBuildingsPool = {_serviceBuildingsRoot, _defaultBuildingItemTemplate};
    // Read once, before any refresh: RefreshRoomBuildings overwrites this same element, so reading
    // it again later would add the extra height to an already adjusted one.
    _defaultRoomsHeightSpace = _buildingsSharedGroup->GetSpecialElement(RoomsElement).value_or(0);
}

void ManagementBuildingsPanel::OnEnable() {
    Refresh();
    Get::ViewVars().BuildingViews.Subscribe({this, &ManagementBuildingsPanel::Refresh}, false);
}

void ManagementBuildingsPanel::OnDisable() {
    UIElement::OnDisable();
    // The handler is built anew here, so it must name the same object and method as in OnEnable to
    // match.
    Get::ViewVars().BuildingViews.UnSubscribe({this, &ManagementBuildingsPanel::Refresh});
}

void ManagementBuildingsPanel::Refresh() {
    RefreshRoomBuildings();
    RefreshServiceBuildings();
}

void ManagementBuildingsPanel::RefreshRoomBuildings() {
    _roomsPool.PutAll();
    _roomDividersPool.PutAll();
    const List<RoomEntry> entries = RoomEntries();
    for (const RoomEntry& entry : entries) {
        // A divider goes before each entry but the first, so three entries take two dividers.
        if (!_roomsPool.SpawnedList().IsEmpty()) _roomDividersPool.Get();
        _roomsPool.Get()->Set(entry.Origin, entry.Bought, entry.Total);
    }
    // An inn without rooms, as most event inns are, shows no empty heading for them.
    if (_roomsHeading) _roomsHeading->SetActive(!entries.IsEmpty());
    // An entry beyond the laid out number adds its own height and one divider. With an item of
    // 100, a divider of 10 and a template height of 250, three kinds need 110 * 1 + 250 = 360 and
    // one kind 110 * -1 + 250 = 140. No entries at all take 0, so the other buildings get the
    // space.
    const float pitch = TemplateHeight(*_roomItemTemplate) + TemplateHeight(*_dividerLineTemplate);
    const auto extraEntries = static_cast<float>(entries.Count() - LaidOutRoomKinds);
    _buildingsSharedGroup->SetSpecialElement(
        RoomsElement, entries.IsEmpty() ? 0 : pitch * extraEntries + _defaultRoomsHeightSpace);
}

void ManagementBuildingsPanel::RefreshServiceBuildings() {
    _defaultBuildingsPool.PutAll();
    auto others = ListedBuildings().Where(
        [](const auto& origin) { return origin->GetBuildingViewType() != BuildingViewType::Room; });
    others.SortBy([](const auto& origin) {
        // False sorts before true, so buildings still to be bought come first, each group by
        // price: an unbought one at 500 stands before a bought one at 100.
        return std::pair(IsBought(origin), origin->BuildingPurchasePrice.Value());
    });
    for (const auto& origin : others) _defaultBuildingsPool.Get()->Set(origin);
    // Each refill resets the scroll position, also one caused by a change of views while the tab
    // is open.
    _serviveScrollRect->SetNormalizedPosition({0, 1});
}

void ManagementBuildingsPanel::Tutor_RequestBuildingPurchase(const std::string& economyId) {
    // Takes the kind's id directly, so a purchase can be requested without an entry for it in the
    // list.
    ViewEventBus::Publish(EventRequestPurchaseBuilding{.EconomyId = economyId});
}

List<ManagementBuildingsPanel::RoomEntry> ManagementBuildingsPanel::RoomEntries() const {
    Map<std::string, RoomEntry> kinds;
    for (const auto& room : ListedBuildingsOf<RoomBuildingViewOrigin>()) {
        RoomEntry& kind = kinds.GetOrAdd(room->EconomyId);
        // The first room met stands for its kind and supplies the icon, price and texts of the
        // entry. Three rooms with one EconomyId, two of them open, become a single entry with 2
        // bought of 3.
        if (!kind.Origin) kind.Origin = room;
        ++kind.Total;
        if (IsBought(room)) ++kind.Bought;
    }
    return kinds.Values();
}

List<ManagementBuildingsPanel::RoomEntry> ManagementWizardryBuildingsPanel::RoomEntries() const {
    Set<Shared<RoomBuildingViewOrigin>> rooms;
    for (const auto& room : ListedBuildingsOf<RoomBuildingViewOrigin>()) rooms.Add(room);
    // One of one makes the entry read "1/1" and show as purchased, whatever the state of the room.
    // The set keeps a room from being listed twice.
    return rooms.Items().Select([](const auto& room) { return RoomEntry{room, 1, 1}; });
}

} // namespace Source
