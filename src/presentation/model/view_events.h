// Requests to the views of the world: selection, hints, cameras and sounds.
#pragma once

#include "core/events/event_base.h"

namespace Source {

class BuildingView;
class HintClickElement;

struct EventBuildingViewSelection : EventBase {
    Handle<BuildingView> View;
    bool Active = false;
    bool ForceCamera = false;
    std::optional<Vec3> TapPosition;
    std::string SelectedUpgrade;
};

struct EventBuildingViewEmployeeSelection : EventBase {
    Handle<BuildingView> View;
    bool ForceCamera = false;
};

struct EventRequestShowCheapUpgrade : EventBase {};

struct EventRegisterHintClickElement : EventBase {
    bool IsRegistering = false;
    std::string HintClickId;
    Handle<Source::HintClickElement> HintClickElement;
};

// Points at the energy panel.
struct EventRequestShowHintOnMagicPanel : EventBase {};

struct EventChangeCameraState : EventBase {
    std::string CameraTag;
    bool IsActive = false;
};

struct EventAudioTrigger : EventBase {
    std::string Key;
    bool IsHardCurrency = false;
};

} // namespace Source
