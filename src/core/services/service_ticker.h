// Relays the engine's callbacks to the service locator. The start scene holds it.
#pragma once

#include "core/scene/scene_singleton.h"

namespace Source {

class ServiceTicker : public SceneSingleton<ServiceTicker> {
public:
    // Scaled seconds: of this frame, and since the start.
    Signal<float, float> OnTick;
    Signal<bool> OnAppFocus;
    Signal<bool> OnAppPause;
    Signal<> OnAppQuit;
    Signal<> OnAwake;
    Signal<> OnStart;

private:
    void Init() override { OnAwake(); }
    void Start() override { OnStart(); }
    void Update() override;
    void OnApplicationFocus(bool isFocused) override { OnAppFocus(isFocused); }
    void OnApplicationPause(bool isPaused) override { OnAppPause(isPaused); }
    void OnApplicationQuit() override { OnAppQuit(); }
};

} // namespace Source
