// The landmark bonus that makes the chests of tips richer.
#pragma once

#include "core/services/service.h"

namespace Source {

// TODO(features): the bonus of the unlocked feature
class AdditionaExtraCoinsChestService : public Service {
public:
    float ExtraCoinsChestBonus() const { return 1; }
};

} // namespace Source
