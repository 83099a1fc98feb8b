// Puts the team's robe on a guest who checks in to a team's room.
#pragma once

#include "core/services/service.h"

namespace Source {

struct EventGuestCharacterCheckin;

class CharacterSkinService : public Service {
public:
    void Init() override;

private:
    void OnCheckin(const EventGuestCharacterCheckin& e);
};

} // namespace Source
