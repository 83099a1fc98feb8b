// The faces that a mentor's portrait can make. A name is also the animator trigger.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(MentorEmotions, Happy, Neutral, Confident, Shocked, Facepalm, Angry, Discontent);

} // namespace Source
