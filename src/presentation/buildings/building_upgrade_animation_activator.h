// Passes animation commands on to the animators of a building or a prop.
#pragma once

#include "core/prelude.h"
#include "engine/scene/component.h"

namespace Source {

// TODO(presentation): the animators, the periodic chain and the effects.
class BuildingUpgradeAnimationActivator : public Component {
public:
    void Set_Trigger(const std::string& /*trigger*/) {}
};

} // namespace Source
