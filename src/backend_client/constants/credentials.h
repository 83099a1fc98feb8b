// The identity host's paths and the token request's fixed values.
#pragma once

#include <string>

namespace ApiClientSdk::Constants::Credentials {

inline constexpr const char* GrantType = "password";
// "openid", a blank and the backend's user scope; a deployment setting.
std::string Scope();

} // namespace ApiClientSdk::Constants::Credentials

namespace ApiClientSdk::Endpoints {

inline constexpr const char* SignUp = "/connect/signup";
inline constexpr const char* Token = "/connect/token";
inline constexpr const char* Delete = "/delete";

} // namespace ApiClientSdk::Endpoints
