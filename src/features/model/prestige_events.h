// Requests of the prestige views, and what the prestige window is shown with.
#pragma once

#include "core/events/event_base.h"
#include "features/model/prestige_origin.h"

namespace Source {

class PrestigeButton;
class PrestigeSceneView;
struct PrestigeData;

// The prestige window closed, with the rank-up confirmed or not.
struct EventTryUpPrestige : EventBase {
    bool IsPrestigeUpConfirmed = false;
    // Ranks up without leaving the scene first. Only for developers.
    bool IsCheatUsed = false;
};

struct EventRegisterPrestigeButton : EventBase {
    Handle<Source::PrestigeButton> PrestigeButton;
};

struct EventRegisterPrestigeSceneView : EventBase {
    bool IsRegistering = false;
    Handle<PrestigeSceneView> SceneView;
};

struct PrestigeWindowArgs {
    // Of the next rank.
    Shared<Source::PrestigeData> PrestigeData;
    Shared<Source::PrestigeOrigin> PrestigeOrigin;
};

} // namespace Source
