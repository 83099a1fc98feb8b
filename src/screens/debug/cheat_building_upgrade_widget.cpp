/*
 * Turns button clicks into BuildingsSystem calls for one building. Whoever opens the menu must
 * first pass the building's ID through SetBuildingId, as both upgrade handlers send the last ID
 * stored. The click handlers are attached only while the component is enabled.
 */
#include "screens/debug/cheat_building_upgrade_widget.h"

#include "core/services/get.h"
#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/button.h"
#include "world/buildings/buildings_system.h"

namespace Source {

void CheatBuildingUpgradeWidget::Describe(Fields& fields) {
    Component::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _buttonUpgradeMax, _buttonUpgradeAll, _buttonHide,
                    _canvasGroup);
}

void CheatBuildingUpgradeWidget::OnEnable() {
    _buttonUpgradeMax->Clicked.Add(this, &CheatBuildingUpgradeWidget::UpgradeMax);
    _buttonUpgradeAll->Clicked.Add(this, &CheatBuildingUpgradeWidget::UpgradeAll);
    _buttonHide->Clicked.Add(this, &CheatBuildingUpgradeWidget::Hide);
}

// Mirrors OnEnable, so that enabling the widget again doesn't attach a second set of handlers.
void CheatBuildingUpgradeWidget::OnDisable() {
    _buttonUpgradeMax->Clicked.RemoveAllOf(this);
    _buttonUpgradeAll->Clicked.RemoveAllOf(this);
    _buttonHide->Clicked.RemoveAllOf(this);
}

void CheatBuildingUpgradeWidget::SetBuildingId(const std::string& buildingId) {
    Log::Info("SetBuildingId " + StringUtils::AddColorTag(buildingId, Color{0, 0, 1, 1}));
    _buildingId = buildingId;
}

void CheatBuildingUpgradeWidget::UpgradeMax() {
    Get::Service<BuildingsSystem>()->FullyUpgradeBuildingById(_buildingId);
}

void CheatBuildingUpgradeWidget::UpgradeAll() {
    Get::Service<BuildingsSystem>()->UpgradeAllInBuildingById(_buildingId);
}

// Only the look fades: the buttons go on working.
void CheatBuildingUpgradeWidget::Hide() {
    // Works as a toggle: an alpha of 0 becomes 1, and any other value, such as 0.5, becomes 0.
    _canvasGroup->SetAlpha(_canvasGroup->Alpha() == 0 ? 1.0f : 0.0f);
}

} // namespace Source
