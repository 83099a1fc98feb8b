// The pinata in the location's scene.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

// TODO(features): the animator, the camera target and the tap.
class PinataView : public Component {};

} // namespace Source
