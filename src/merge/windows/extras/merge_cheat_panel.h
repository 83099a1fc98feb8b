// A developer's panel inside the board window: spawn any piece, raise or lower the selected one,
// set how many orders count as done, ask for the log viewer. The shipped game keeps it hidden and
// unconnected; a developer build calls `ConnectControls`.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"
#include "merge/model/merge_element_type.h"

namespace Engine {
class Button;
class Dropdown;
class TextField;
} // namespace Engine

namespace Source {

class MergeElement;

class MergeCheatPanel : public Component {
public:
    void Describe(Fields& fields) override;

    // The sub-type names of a kind, without `None`; none for empty cells and bubbles.
    static List<std::string> GetClarifyValues(MergeElementType type);

    void ConnectControls();
    void OnCheatClicked();
    void OnLogsClicked();
    void OnElementsDropdownChanged(int index);
    void OnSpawnClicked();
    void OnUpgradeClicked();
    void OnDowngradeClicked();
    void OnSetOrderClicked();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Disconnect();
    void FillClarifyValues(int elementIndex);

    Handle<Node> _root;
    Handle<Dropdown> _elementsDropdown;
    Handle<Dropdown> _clarifyDropdown;
    Handle<Button> _cheatButton;
    Handle<Button> _spawnButton;
    Handle<Button> _upgradeButton;
    Handle<Button> _downgradeButton;
    Handle<TextField> _ordersInputField;
    Handle<Button> _setOrderIndexButton;
    Handle<Button> _logsButton;
};

} // namespace Source
