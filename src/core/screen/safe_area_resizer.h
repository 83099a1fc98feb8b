// Fits its panel into the part of the screen that no notch covers, once, when it starts.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Corvane::Utils {

class SafeAreaResizer : public Component {
private:
    void Start() override;
};

} // namespace Corvane::Utils
