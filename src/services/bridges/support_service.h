// The help desk: opens its screens, and keeps the badge of unread answers current.
#pragma once

#include "core/scene/scene_singleton.h"

namespace Source {

class SupportService : public SingletonBehaviour<SupportService> {
public:
    // False where the device has no help desk to show.
    static bool IsAvailable();
    void ShowConversation();
    void ShowFAQ();
    // Logs the player in under a name that support can read.
    void OnProgressLoaded(const std::string& progressUserId);
    void RequestCount();

protected:
    void Awake() override;
    void Start() override;

private:
    Routine PollUnreadCount();
};

} // namespace Source
