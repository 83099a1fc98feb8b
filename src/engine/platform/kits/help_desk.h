// A help desk's kit: a conversation with support, and frequently asked questions.
#pragma once

#include "engine/platform/kits/kit_call.h"

#include <memory>

namespace Engine {

// Any thread may call it.
class IHelpDeskListener {
public:
    static constexpr std::string_view UnreadCountEvent = "receivedUnreadMessageCount";
    static constexpr std::string_view SessionEndedEvent = "sessionEnded";

    virtual ~IHelpDeskListener() = default;
    virtual void HandleEvent(const std::string& name, const KitOptions& data) = 0;
    virtual void AuthenticationFailed(const std::string& reason) = 0;
};

class IHelpDesk {
public:
    virtual ~IHelpDesk() = default;

    // False where there is no help desk: its screens would not open.
    virtual bool IsAvailable() const = 0;

    virtual void Install(const std::string& appId, const std::string& domain,
                         const KitOptions& config) = 0;
    virtual void SetListener(std::shared_ptr<IHelpDeskListener> listener) = 0;
    virtual void LogIn(const KitOptions& user) = 0;
    virtual void ShowConversation(const KitOptions& config) = 0;
    virtual void ShowFaq(const KitOptions& config) = 0;
    // The answer is the listener's `UnreadCountEvent`, with the entry "count".
    virtual void RequestUnreadMessageCount(bool fromServer) = 0;
};

} // namespace Engine
