// Marks the picture that covers the screen from launch until the game starts.
#pragma once

#include "core/scene/scene_singleton.h"

namespace Source {

class SplashScreen : public SceneSingleton<SplashScreen> {};

} // namespace Source
