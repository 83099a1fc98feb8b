// One entry in a building's list of upgrades.
#pragma once

#include "engine/tween/tween.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source {

struct EventActivateBuildingUpgradePanel;

class BuildingUpgradeWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // A `donateItem` is paid in hard currency.
    void Set(const std::string& id, int level, int maxLvl, bool donateItem, bool available);
    // The picture of that level, or of the first while nothing is bought.
    void SetIcon(const std::string& iconId, int level);
    void Activate();
    void SetToggleState(bool selected);
    void RefreshState(bool instantly);

    const std::string& UpgradeId() const { return _upgradeId; }

    Action<> OnActivated;

private:
    struct StateColors {
        Color Active, Disabled, Selected;
    };
    static constexpr StateColors IconDefaults{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}};
    static constexpr StateColors BackDefaults{{0, 0, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};

    void OnInit() override;
    void OnActivationRequest(const EventActivateBuildingUpgradePanel& e);
    Color Pick(const StateColors& colors) const;

    Handle<Image> _iconImage;
    Handle<Image> _backImage;
    Handle<Node> _levelRoot;
    Handle<Text> _levelText;
    Handle<Image> _lvlUpAbilityImage;
    Handle<Node> _firstPurchaseObject;
    StateColors _iconColor = IconDefaults, _donateIconColor = IconDefaults;
    StateColors _backColor = BackDefaults, _donateBackColor = BackDefaults;

    std::string _upgradeId;
    bool _isPurchased = false;
    bool _isSelected = false;
    bool _isDonateItem = false;
    Tween _colorSequence;
};

} // namespace Source
