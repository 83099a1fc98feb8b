/*
 * Queues the callback on a process-wide signal, then asks the world to load or unload the scene;
 * the world's notices raise the signals.
 */
#include "core/utilities/scene_loader.h"

#include "engine/base/process.h"
#include "engine/scene/world.h"

namespace Source::SceneLoader {

namespace {

struct PendingSceneCallbacks : Object {
    PendingSceneCallbacks() {
        // With two loads pending, the first notice runs both callbacks.
        World::Current().SceneLoaded.Add(this, [this] { Loaded.RaiseOnce(); });
        World::Current().SceneUnloaded.Add(this, [this] { Unloaded.RaiseOnce(); });
    }

    Signal<> Loaded;
    Signal<> Unloaded;
};

} // namespace

void LoadAdditiveSceneAsync(const std::string& sceneName, const Action<>& callback) {
    // Queued before the request, so that even a notice raised within `LoadScene` would reach it.
    Global<PendingSceneCallbacks>().Loaded.Add(callback);
    World::Current().LoadScene(sceneName);
}

void UnloadAdditiveSceneAsync(const std::string& sceneName, const Action<>& callback) {
    Global<PendingSceneCallbacks>().Unloaded.Add(callback);
    World::Current().UnloadScene(sceneName);
}

} // namespace Source::SceneLoader
