// Owns the guests of the loaded location.
#pragma once

#include "core/services/service.h"

namespace Source {

// TODO(characters): the guests.
class GuestCharactersSystem : public Service {
public:
    int GetSettledGuestsCount() const { return 0; }
};

} // namespace Source
