// The entry of the locations window that leads to the next prestige rank: the rank's title, and
// either the button to enter or the stars still needed.
#pragma once

#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Source {

struct PrestigeOrigin;

class PrestigeButton : public UIElement {
public:
    void Describe(Fields& fields) override;

    void SetOrigin(Shared<PrestigeOrigin> origin);
    // True when the next rank is within reach.
    bool IsAvailable() const;
    void UpdateData();

private:
    void OnInit() override;
    void OnEnable() override;
    void OnClick();

    Handle<Node> _root;
    Handle<Button> _buttonAttend;
    Handle<Node> _starsRequireHolder;
    Handle<Text> _starsRequireText;
    Handle<Text> _titleText;
    Handle<Button> _cheatButton;
    Shared<PrestigeOrigin> _origin;
};

} // namespace Source
