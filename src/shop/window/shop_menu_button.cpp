/*
 * Ties the menu's buttons to the scroll position of the shop. The window signals the section in
 * view, each button lights up if that section is among its types, and a newly lit one reports
 * itself to the group. A tap reports the click and then asks the window to scroll.
 */
#include "shop/window/shop_menu_button.h"

#include "engine/data/codec.h"
#include "presentation/audio/audio_scene_spawner.h"
#include "shop/window/shop_window.h"

namespace Source {

void ShopMenuButton::Describe(Fields& fields) {
    fields.Optional("_shopWindow", _shopWindow);
    HARTHOLD_FIELDS(fields.Required, _types, _selectionObject);
    fields.Handler("ApplyScroll", &ShopMenuButton::ApplyScroll);
}

void ShopMenuButton::Start() {
    if (!_shopWindow) _shopWindow = GetNode().GetComponentAbove<ShopWindow>();
    _selectionObject->SetActive(_isSelected);
    _shopWindow->OnActiveShopBarChanged.Add(this, &ShopMenuButton::OnActiveShopBarChanged);
}

void ShopMenuButton::OnActiveShopBarChanged(ShopBarType type) {
    SetSelectionState(_types.Contains(type));
}

void ShopMenuButton::SetSelectionState(bool isSelected) {
    // The window repeats its signal while scrolling, so without this `ButtonSelected` would fire
    // again for a button already lit.
    if (_isSelected == isSelected) return;
    _isSelected = isSelected;
    _selectionObject->SetActive(isSelected);
    if (isSelected) ButtonSelected(Handle<ShopMenuButton>(this));
}

void ShopMenuButton::ApplyScroll() {
    // Goes before the scroll, which can change the selection; the group must compare the click
    // with the selection before it.
    ButtonClicked(Handle<ShopMenuButton>(this));
    // `ScrollToBar` answers false for a section it cannot show, and the next type gets its turn.
    for (const ShopBarType type : _types)
        if (_shopWindow->ScrollToBar(type)) return;
}

void ShopMenuButtonGroup::Describe(Fields& fields) {
    fields.Required("_shopButtons", _shopButtons);
    fields.Optional("_clickSound", _clickSound);
}

void ShopMenuButtonGroup::OnEnable() {
    for (const Handle<ShopMenuButton>& button : _shopButtons) {
        button->ButtonSelected.Add(this, &ShopMenuButtonGroup::OnSelected);
        button->ButtonClicked.Add(this, &ShopMenuButtonGroup::OnClicked);
    }
}

void ShopMenuButtonGroup::OnDisable() {
    for (const Handle<ShopMenuButton>& button : _shopButtons) {
        // A button may be gone before the group is disabled.
        if (!button) continue;
        button->ButtonSelected.Remove(this, &ShopMenuButtonGroup::OnSelected);
        button->ButtonClicked.Remove(this, &ShopMenuButtonGroup::OnClicked);
    }
}

void ShopMenuButtonGroup::OnSelected(const Handle<ShopMenuButton>& button) {
    // Going dark is not reported, so this stays until another button lights up.
    _selectedButton = button;
}

void ShopMenuButtonGroup::OnClicked(const Handle<ShopMenuButton>& button) {
    if (button == _selectedButton) return;
    if (_clickSound) _clickSound->PlaySound();
}

} // namespace Source
