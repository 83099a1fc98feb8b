/*
 * Shows the decoration that matches a building's level, finds its open and closed nodes, and
 * numbers or sorts lists of nodes. The upgrade view is settled on load because Awake subscribes
 * through it; from then on, level changes drive which decoration shows.
 */
#include "core/components/building_components.h"

#include "core/components/activation_components.h"
#include "engine/data/codec.h"
#include "presentation/buildings/building_upgrade_view.h"
#include "presentation/interactables/interactable_object_view.h"

namespace Source {

void BuildingCustomUpgradeDecor::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _upgradeView, _statesDecor);
}

void BuildingCustomUpgradeDecor::OnLoaded() {
    if (!_upgradeView) _upgradeView = GetNode().GetComponent<BuildingUpgradeView>();
}

void BuildingCustomUpgradeDecor::Awake() {
    HideAll(_statesDecor);
    if (_upgradeView)
        _upgradeView->OnLevelChanged.Add(this, &BuildingCustomUpgradeDecor::OnLevelChanged);
}

void BuildingCustomUpgradeDecor::OnLevelChanged(int level) {
    // Levels count from 1 and the list from 0: with three entries, level 3 shows entry 2, while
    // level 4 fails the check.
    if (level <= _statesDecor.Count()) ShowOnly(_statesDecor, level - 1);
}

void BuildingStatesView::Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Open, Closed); }

void BuildingStatesView::OnLoaded() {
    for (const Handle<Node>& child : GetNode().Children()) {
        // A node the template has set is kept, and among children of the same name the first one
        // wins.
        if (!Open && child->Name() == "Open") Open = child;
        if (!Closed && child->Name() == "Closed") Closed = child;
    }
}

void ObjectsArrayRenamer::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, _list, _namePrefix, _namePostfix, _startIndex);
}

void ObjectsArrayRenamer::RenameObjects() {
    for (int i = 0; i < _list.Count(); ++i)
        _list[i]->SetName(Format("{0}{1}", _namePrefix, _startIndex + i));
}

void ObjectsArrayRenamer::SortChildren() {
    // Going from the front, each move leaves the entries already placed where they are, provided
    // that all share one parent.
    for (int i = 0; i < _list.Count(); ++i) _list[i]->SetSiblingIndex(i);
}

void ObjectsArrayRenamer::RenameInteractablePlaces() {
    int number = _startIndex;
    for (const Handle<Node>& entry : _list) {
        const auto view = entry->GetComponentBelow<InteractableObjectView>(Inactive::Include);
        // The number advances only here: starting at 1, with no view in the second of three
        // entries, the first and third get 1 and 2.
        if (view) view->Id = Format("{0}{1}{2}", _namePrefix, number++, _namePostfix);
    }
}

} // namespace Source
