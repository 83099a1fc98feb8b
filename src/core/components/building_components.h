// Small components for the templates of buildings.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Source {

class BuildingUpgradeView;

// Shows one decoration for each level of an upgrade. Beyond the last, what is shown stays.
class BuildingCustomUpgradeDecor : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    void Awake() override;
    void OnLevelChanged(int level);

    // The one on this node, unless the template names another.
    Handle<BuildingUpgradeView> _upgradeView;
    // From level 1.
    List<Handle<Node>> _statesDecor;
};

// Names what a building shows when it is open and when it is closed: by default, the children of
// those names. The building's view collects them.
class BuildingStatesView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    Handle<Node> Open;
    Handle<Node> Closed;
};

// An authoring aid that numbers a list of nodes, or the interaction points within them.
class ObjectsArrayRenamer : public Component {
public:
    void Describe(Fields& fields) override;

    void RenameObjects();
    void SortChildren();
    // Nodes without a point take no number.
    void RenameInteractablePlaces();

private:
    List<Handle<Node>> _list;
    std::string _namePrefix;
    std::string _namePostfix;
    int _startIndex = 0;
};

} // namespace Source
