// Takes the game from the first scene to a playable location, once both the scene "Core" and the
// start content are there.
#pragma once

#include "core/services/service.h"

namespace Source {

class GameBootService : public Service {
public:
    static constexpr char CoreSceneName[] = "Core";

    void Init() override;
    void OnApplicationFocus(bool isFocused) override;

    void TryToStartGame();
    void PublishProgressLoaded(Action<> endAction);

    bool IsSceneIsLoaded = false;
    // Content delivery sets it, and then calls `TryToStartGame`.
    bool IsContentReady = false;

private:
    void OnSceneLoaded(const std::string& sceneName);
    Routine StartGame();
    Task<bool> EnsureContent(std::string locationId);
    void LoadStartLocation();
    Routine OpenStartLocation(std::string locationId);
    bool TryToOpen(const std::string& locationId);
    void HideLoading();

    bool _isStarted = false;
    // The location whose content the boot made sure of.
    std::string _checkedLocationId;
};

} // namespace Source
