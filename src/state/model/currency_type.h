// What the player pays with and what event locations produce.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(CurrencyType, Soft, Hard);

// `Default` stands for no resource.
ENGINE_ENUM(ResourceType, Default, Beer, Bread, Fish, Chocolate, WizardryPoints, VarnholdPoints,
            TembrookPoints, QuillrunPoints, OssendalePoints);

} // namespace Source
