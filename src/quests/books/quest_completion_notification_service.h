// Announces each quest that is completed during play with a banner.
#pragma once

#include "core/services/service.h"

namespace Source {

class QuestCompletionNotificationService : public Service {
public:
    void Init() override;
};

} // namespace Source
