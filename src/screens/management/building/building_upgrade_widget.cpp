/*
 * Shows one upgrade as an icon with its level, its marks and a tint that tells its state. `Set`
 * stores the state and draws it at once, while `SetToggleState` fades to the new colours.
 * Activation, whether through the registered handler or by an event that names the upgrade, ends
 * in `OnActivated`, through which the owner learns of the choice.
 */
#include "screens/management/building/building_upgrade_widget.h"

#include "core/scene/engine_object_extensions.h"
#include "core/services/get.h"
#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_tweens.h"
#include "presentation/signs/icon_service.h"
#include "world/model/events/building_events.h"

namespace Source {

void BuildingUpgradeWidget::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _iconImage, _backImage, _levelRoot, _levelText,
                    _lvlUpAbilityImage, _firstPurchaseObject);
    // The colours sit in nested structs, so each one is given its field name by hand.
    fields("_iconColorActive", _iconColor.Active);
    fields("_iconColorDisabled", _iconColor.Disabled);
    fields("_iconColorSelected", _iconColor.Selected);
    fields("_backColorActive", _backColor.Active);
    fields("_backColorDisabled", _backColor.Disabled);
    fields("_backColorSelected", _backColor.Selected);
    fields("_donateIconColorActive", _donateIconColor.Active);
    fields("_donateIconColorDisabled", _donateIconColor.Disabled);
    fields("_donateIconColorSelected", _donateIconColor.Selected);
    fields("_donateBackColorActive", _donateBackColor.Active);
    fields("_donateBackColorDisabled", _donateBackColor.Disabled);
    fields("_donateBackColorSelected", _donateBackColor.Selected);
    fields.Handler("Activate", &BuildingUpgradeWidget::Activate);
}

void BuildingUpgradeWidget::OnInit() {
    // Not held by the widget, whose subscriptions end each time it returns to its pool.
    ViewEventBus::Subscribe(EventHandlerOf(this, &BuildingUpgradeWidget::OnActivationRequest));
}

void BuildingUpgradeWidget::Set(const std::string& id, int level, int maxLvl, bool donateItem,
                                bool available) {
    _upgradeId = id;
    _isDonateItem = donateItem;
    // `_isSelected` is left alone here, so refilling the list after a purchase keeps the chosen
    // entry highlighted.
    _isPurchased = level > 0;
    GetNode().SetName(id);

    SetActiveSafe(_levelRoot, _isPurchased);
    _levelText->SetText(ToText(level));
    _lvlUpAbilityImage->SetGrey(!available);
    // The two marks exclude each other. Level 2 of 3 shows the level-up mark, level 0 of 3 the
    // first-purchase mark, and level 3 of 3 neither.
    SetActiveSafe(_lvlUpAbilityImage, _isPurchased && level < maxLvl);
    SetActiveSafe(_firstPurchaseObject, level == 0 && maxLvl > 0);
    // A pooled widget may still wear the colours of its last use, so there is no fade here.
    RefreshState(true);
}

void BuildingUpgradeWidget::SetIcon(const std::string& iconId, int level) {
    _iconImage->SetSprite(Get::Service<IconService>()->GetBuildingUpgradeIcon(iconId, level));
}

// Calls a copy, so a handler may clear or replace `OnActivated` while it runs.
void BuildingUpgradeWidget::Activate() { Action<>{OnActivated}(); }

void BuildingUpgradeWidget::SetToggleState(bool selected) {
    _isSelected = selected;
    RefreshState(false);
}

void BuildingUpgradeWidget::RefreshState(bool instantly) {
    constexpr float TintSeconds = 0.22f;
    // A fade still running would go on to overwrite the colours set below.
    _colorSequence.Kill();
    const Color icon = Pick(_isDonateItem ? _donateIconColor : _iconColor);
    const Color back = Pick(_isDonateItem ? _donateBackColor : _backColor);
    if (instantly) {
        _iconImage->SetColor(icon);
        _backImage->SetColor(back);
        return;
    }
    // `Join` runs the second tint alongside the first, so both end after 0.22 seconds.
    _colorSequence = Tweens::Sequence(this)
                         .Append(Tweens::Tint(_iconImage, icon, TintSeconds))
                         .Join(Tweens::Tint(_backImage, back, TintSeconds));
}

void BuildingUpgradeWidget::OnActivationRequest(const EventActivateBuildingUpgradePanel& e) {
    if (e.UpgradeId == _upgradeId) Activate();
}

Color BuildingUpgradeWidget::Pick(const StateColors& colors) const {
    // Selection outranks ownership: a selected entry looks the same whether bought or not.
    if (_isSelected) return colors.Selected;
    return _isPurchased ? colors.Active : colors.Disabled;
}

} // namespace Source
