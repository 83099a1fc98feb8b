// The row of buttons above the shop's page: each jumps to its section and lights up while that
// section is being read.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"
#include "shop/model/shop_bar_type.h"

namespace Source {

class AudioSceneSpawner;
class ShopWindow;

class ShopMenuButton : public Component {
public:
    void Describe(Fields& fields) override;

    void ApplyScroll();
    bool IsSelected() const { return _isSelected; }
    const List<ShopBarType>& Types() const { return _types; }

    Signal<Handle<ShopMenuButton>> ButtonSelected;
    Signal<Handle<ShopMenuButton>> ButtonClicked;

protected:
    void Start() override;

private:
    void OnActiveShopBarChanged(ShopBarType type);
    void SetSelectionState(bool isSelected);

    // The window above, unless the template names another.
    Handle<ShopWindow> _shopWindow;
    // The first that the shop shows is the one scrolled to.
    List<ShopBarType> _types;
    Handle<Node> _selectionObject;
    bool _isSelected = false;
};

class ShopMenuButtonGroup : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSelected(const Handle<ShopMenuButton>& button);
    void OnClicked(const Handle<ShopMenuButton>& button);

    List<Handle<ShopMenuButton>> _shopButtons;
    Handle<AudioSceneSpawner> _clickSound;
    Handle<ShopMenuButton> _selectedButton;
};

} // namespace Source
