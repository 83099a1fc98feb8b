// Tabs and other one-of-many choices: exactly one toggle of a group is active.
#pragma once

#include "core/collections/serializable_dictionary.h"
#include "core/prelude.h"
#include "engine/assets/bound_calls.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "world/model/building_types.h"

namespace Engine {
class Button;
}

namespace Source::UI {
class UISwitchTweenAnimation;
}

namespace Source {

class GroupedToggleGroup;

using ToggleEvent = BoundCalls;
using ServiceTypeSceneObjectDictionary = SerializableDictionary<BuildingServiceType, Handle<Node>>;

class GroupedToggle : public Component, public IPointerClickHandler {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void OnPointerClick(const PointerEvent& pointer) override;

    void SwitchState(bool active, bool instantly);
    // A lock stops only the player's clicks.
    void TurnOn() { SwitchState(true, false); }
    void UpdateLockState(bool state);

    bool IsActive() const { return _isActive; }
    // Has a value only while the listeners of a switch run.
    std::optional<bool> WasSwitchedInstantly() const { return _wasSwitchedInstantly; }

    // The nearest group above, unless the template names another.
    Handle<GroupedToggleGroup> ToggleGroup;
    ToggleEvent UOnToggle;
    // Those below the toggle, unless the template lists others.
    List<Handle<UI::UISwitchTweenAnimation>> SwitchAnimations;
    Signal<bool> OnToggle;

private:
    void Awake() override;

    Handle<Node> _lockState;
    Handle<Button> _button;
    bool _isLocked = false;
    bool _isActive = false;
    bool _stateInitialized = false;
    std::optional<bool> _wasSwitchedInstantly;
};

class GroupedToggleGroup : public Component {
public:
    void Describe(Fields& fields) override;

    // The first toggle to arrive becomes the active one.
    void Add(Handle<GroupedToggle> toggle);

    bool SwitchToFirstOnDisable = true;
    // Another toggle was chosen, rather than set instantly by code.
    BoundCalls UOnUniqueToggle;

private:
    void OnDisable() override;
    void OnSwitchedOn(const Handle<GroupedToggle>& toggle);
    void Activate(const Handle<GroupedToggle>& chosen, bool instantly);

    List<Handle<GroupedToggle>> _toggles;
    Handle<GroupedToggle> _currentActiveToggle;
    bool _switchingOnDisable = false;
};

// A choice that stands for one advertising campaign.
class GameplayAdsCampaignWidget : public GroupedToggle {
public:
    void Describe(Fields& fields) override;

    const std::string& GameplayAdsId() const { return _gameplayAdsId; }

private:
    std::string _gameplayAdsId;
};

} // namespace Source
