// The facts on which the online services start, log in and hand work to each other.
#pragma once

#include "backend_client/records/identity.h"
#include "core/events/event_base.h"

namespace ApiClientSdk::Interfaces {
class IApiCredential;
}

namespace BackendApi {
using Corvane::Domain::Identity::ProviderAccountType;
class BackendApiSettings;
class UserCredentials;
} // namespace BackendApi

namespace BackendApi::Events {

using Corvane::Domain::Identity::ProviderAccountType;

// The backend client exists; every online service makes its clients from it.
struct EventApiSdkInitialized : EventBase {
    Shared<ApiClientSdk::Interfaces::IApiCredential> ApiCredential;
    Shared<BackendApiSettings> BackendApiSettings;
    Shared<UserCredentials> UserCredentials;
};

struct EventUserAuthorized : EventBase {
    // A new backend user was signed up.
    bool IsNewLogin = false;
    // The requests now speak for another backend user than before.
    bool IsUserChanged = false;
    // The provider account whose link handed the install that user; `None` otherwise.
    ProviderAccountType LinkedProvider = ProviderAccountType::None;
    // The login kept aside as refused holds again: the backend still knows the accounts that
    // were made before it.
    bool IsRefusedLoginBack = false;
};

struct EventUserAuthorizationFailed : EventBase {};

// A provider account signed in on the device; its link to the backend user follows.
struct EventProviderLoggedIn : EventBase {
    ProviderAccountType ProviderAccountType{};
    std::string ProviderId;
    std::optional<std::string> PlayerName;
    std::optional<std::string> TeamId;
    std::optional<std::string> GameId;
};

struct EventProviderLoggedOut : EventBase {
    ProviderAccountType ProviderAccountType{};
};

struct EventUserLoggedInFacebook : EventBase {};

// The player kept this device's own progress over the player that a provider link handed over:
// the install goes back to its own account and no longer links that provider account.
struct EventProviderLinkDeclined : EventBase {
    ProviderAccountType ProviderAccountType{};
};

// A cloud decision has ended, whichever copy it kept: the gems that the device shows may be
// another device's or another account's, and the backend's count is read again.
struct EventCloudDecisionEnded : EventBase {};

// Requests of the developer tools, on the view bus.
struct EventEditorForceProgressSave : EventBase {};

struct EventEditorProviderLoggedIn : EventBase {
    ProviderAccountType ProviderAccountType{};
    std::string ProviderId;
};

struct EventEditorProviderLoggedOut : EventBase {
    ProviderAccountType ProviderAccountType{};
};

} // namespace BackendApi::Events
