// Loads or unloads a scene beside the running ones. The callback runs once, at the next notice of
// that kind, whichever scene it names.
#pragma once

#include "core/prelude.h"

namespace Source::SceneLoader {

void LoadAdditiveSceneAsync(const std::string& sceneName, const Action<>& callback = {});
void UnloadAdditiveSceneAsync(const std::string& sceneName, const Action<>& callback = {});

} // namespace Source::SceneLoader
