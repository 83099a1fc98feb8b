/*
 * Binds a building's scene nodes to its view origin. Awake fills the lookup of upgrade views by id
 * and sets them to level 0; a frame after Start the view enters the shared BuildingViews table.
 * SetOrigin subscribes to the origin, and from then on its changes run through the handlers here,
 * which switch nodes or pass the change to the upgrade views. It relies on the lookup that Awake
 * fills. Changes of state and of upgrades are also announced to the listeners of the table.
 */
#include "presentation/buildings/building_view.h"

#include "core/components/building_components.h"
#include "core/scene/coroutine_helper.h"
#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "core/utilities/misc_extensions.h"
#include "presentation/buildings/building_hitboxes.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/locations/node_naming.h"
#include "presentation/model/view_common_vars.h"

namespace Source {

void BuildingView::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, BuildingId, GuestEntrancePoint, OpenStateObjects, ClosedStateObjects,
                    DirtyStateObjects, SignPositions, _upgrades, Hitboxes, _queueTimePercent,
                    _preworkingTime);
}

void BuildingView::OnLoaded() {
    ShareNameWithNode(BuildingId, GetNode());
    CacheFromEditor();
}

// The art may keep a building's open and closed looks apart from the view, under the same name.
void BuildingView::AdoptStates(const BuildingStatesView& states) {
    const Node& node = states.GetNode();
    if (const auto open = node.Find("Open")) MiscExtensions::AddIfUnique(OpenStateObjects, open);
    if (const auto closed = node.Find("Closed")) {
        MiscExtensions::AddIfUnique(ClosedStateObjects, closed);
    }
}

void BuildingView::CacheFromEditor() {
    // The upgrades and hitboxes are rebuilt from the tree on each call, hidden ones included. The
    // open and closed lists are only added to, so nodes assigned in the template stay and a
    // repeated call adds no duplicates.
    _upgrades = GetNode().GetComponentsBelow<BuildingUpgradeView>(Inactive::Include);
    Hitboxes = GetNode().GetComponentsBelow<BuildingViewHitbox>(Inactive::Include);
    for (const auto& states : GetNode().GetComponentsBelow<BuildingStatesView>(Inactive::Include)) {
        // Called here so that Open and Closed are read after it has run, whatever the order in
        // which the components load.
        states->OnLoaded();
        if (states->Open) MiscExtensions::AddIfUnique(OpenStateObjects, states->Open);
        if (states->Closed) MiscExtensions::AddIfUnique(ClosedStateObjects, states->Closed);
    }
}

void BuildingView::Awake() {
    for (const Handle<BuildingUpgradeView>& upgrade : _upgrades) {
        if (!upgrade) {
            Log::Error("[View] Some UpgradeView is null in '" + BuildingId + "'. Adding skipped.");
        } else if (!_upgradesLookup.TryAdd(upgrade->Id, upgrade)) {
            // The first view with an id keeps the entry. The later one can't be found by id, so it
            // gets no levels from the origin, but it still hears of occupancy through _upgrades.
            Log::Error(
                Format("[View] Building view '{0}': duplicate upgrade id '{1}'. Adding skipped.",
                       BuildingId, upgrade->Id));
        } else {
            upgrade->SetLevel(0);
        }
    }
}

// A frame late, so that the views of the previous location have left the table.
void BuildingView::Start() {
    CoroutineExtensions::NextUpdate(this, {this, &BuildingView::Register});
}

void BuildingView::Register() {
    auto& views = Get::ViewVars().BuildingViews;
    // The view that registered first keeps the id.
    if (views.ContainsKey(BuildingId)) {
        return Log::Error("[View] Duplicate building id: " + BuildingId);
    }
    views.Add(BuildingId, this);
}

void BuildingView::OnDestroy() {
    auto& views = Get::ViewVars().BuildingViews;
    // A view that was refused as a duplicate must not remove the entry of the one that holds the
    // id.
    if (views.GetOr(BuildingId) == this) views.Remove(BuildingId);
}

void BuildingView::SetOrigin(Shared<BuildingViewOrigin> origin) {
    _origin = std::move(origin);
    _origin->QueueTimePercent = _queueTimePercent;
    _origin->Upgrades.KeyModified.Add(this, &BuildingView::OnUpgradeChanged);
    _origin->State.AddListener(this, &BuildingView::OnStateChanged, true);
    _origin->IsDirty.AddListener(this, &BuildingView::OnDirtyChanged, true);
    _origin->IsOccupied.AddListener(this, &BuildingView::OnOccupiedChanged, true);
    // KeyModified tells of changes only, so the levels that the origin already holds are passed on
    // by hand.
    for (const auto& [upgradeId, level] : _origin->Upgrades) OnUpgradeChanged(upgradeId, level);
}

Handle<BuildingUpgradeView> BuildingView::GetUpgradeView(const std::string& id) const {
    return _upgradesLookup.GetOr(id);
}

void BuildingView::AddInteractableObjectView(Handle<InteractableObjectView> view) {
    _interactableObjectViews.Add(std::move(view));
}

// The entry still holds the same handle, so a change inside the view has to be announced
// explicitly.
void BuildingView::AnnounceChange() const { Get::ViewVars().BuildingViews.ForceUpdate(BuildingId); }

void BuildingView::OnUpgradeChanged(const std::string& upgradeId, int level) {
    // Announced even when the id then turns out to be unknown.
    AnnounceChange();
    if (const auto upgrade = GetUpgradeView(upgradeId)) return upgrade->SetLevel(level);
    Log::Error(Format("[View] Building upgrade not found: building '{0}', upgrade '{1}'. "
                      "Couldn't set upgrade level.",
                      BuildingId, upgradeId));
}

void BuildingView::OnStateChanged(BuildingState state) {
    // The two lists are checked separately, so a state that is neither open nor closed would hide
    // both.
    for (const auto& node : OpenStateObjects) SetActiveSafe(node, state == BuildingState::Open);
    for (const auto& node : ClosedStateObjects) SetActiveSafe(node, state == BuildingState::Closed);
    AnnounceChange();
}

void BuildingView::OnDirtyChanged(bool isDirty) {
    for (const Handle<Node>& node : DirtyStateObjects) SetActiveSafe(node, isDirty);
}

void BuildingView::OnOccupiedChanged(bool isOccupied) {
    for (const Handle<BuildingUpgradeView>& upgrade : _upgrades) {
        // Awake only logs empty entries and leaves them in the list, hence the check.
        if (upgrade) upgrade->ShowCustomObjects(isOccupied);
    }
}

} // namespace Source
