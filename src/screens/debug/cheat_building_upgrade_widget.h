// The developer's buttons in a building's menu: every upgrade to the top, every upgrade one level
// up, and a fade that leaves the buttons working.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Engine {
class AlphaGroup;
class Button;
} // namespace Engine

namespace Source {

class CheatBuildingUpgradeWidget : public Component {
public:
    void Describe(Fields& fields) override;

    void SetBuildingId(const std::string& buildingId);

private:
    void OnEnable() override;
    void OnDisable() override;
    void UpgradeMax();
    void UpgradeAll();
    void Hide();

    Handle<Button> _buttonUpgradeMax, _buttonUpgradeAll, _buttonHide;
    Handle<AlphaGroup> _canvasGroup;
    std::string _buildingId;
};

} // namespace Source
