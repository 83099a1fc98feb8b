// The developers' bar of the inventory window, which adds test items. It hides its own button, so a
// player never reaches it.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"

namespace Engine {
class Dropdown;
class Image;
class TextField;
} // namespace Engine

namespace Source {

class InventoryCheatBar : public Component {
public:
    void Describe(Fields& fields) override;

    void TogglePage();
    void Apply();

private:
    void OnEnable() override;
    void RefreshSelectionIcon();

    Handle<Node> _cheatButton, _cheatPage;
    Handle<Dropdown> _cheatDropdown;
    Handle<TextField> _cheatInputField;
    Handle<Image> _cheatSelectionIcon;
};

} // namespace Source
