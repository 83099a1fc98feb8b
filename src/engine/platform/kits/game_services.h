// The platform's own account of the player.
#pragma once

#include "engine/base/signal.h"

#include <string>

namespace Engine {

class IGameServices {
public:
    virtual ~IGameServices() = default;

    // False where the platform has no such account to sign in to.
    virtual bool IsAvailable() const = 0;

    virtual void SignIn() = 0;
    virtual void SignOut() = 0;
    virtual bool IsSignedIn() const = 0;
    // Empty while signed out.
    virtual std::string PlayerId() const = 0;
    // The name the player shows on the platform; empty while signed out or where it has none.
    virtual std::string PlayerDisplayName() const = 0;

    Signal<bool> SignedInChanged;
};

} // namespace Engine
