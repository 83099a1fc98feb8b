// The game's connection to its backend.
#pragma once

#include "core/services/service.h"

namespace BackendApi {

class ApiService : public Service {
public:
    // While it is false, callers skip backend work or use their local replacements.
    bool IsApiEnabled() const;
    // Empty while the player has no such account.
    std::string Login() const;
    std::string FacebookId() const;
    std::string AppleSignInId() const;
    // Forgets the stored credentials.
    void DeleteUser();

    // Of the backend client.
    std::string Version() const;
};

} // namespace BackendApi
