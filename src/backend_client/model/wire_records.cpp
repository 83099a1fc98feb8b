/*
 * Lists the members of each wire record under their wire names, in the order in which they are
 * visited. A form body is built from the same listing, so the strings here are part of the
 * protocol, and a member left out here is not sent.
 */
#include "backend_client/model/wire_records.h"

#include "engine/data/codec.h"

namespace Corvane::Domain {

using namespace Balancer;
using namespace Global;
using namespace Identity;
using namespace Worker;

void GameEventId::Describe(Fields& fields) {
    fields("ApplicationType", ApplicationType);
    fields("EventTypeId", EventTypeId);
}

void PropertyResult::Describe(Fields& fields) {
    fields("PropertyName", PropertyName);
    fields("Error", Error);
    fields("Message", Message);
}

void ValidationResult::Describe(Fields& fields) { fields("Errors", Errors); }

void ApiRootEndpoint::Describe(Fields& fields) {
    fields("Uri", Uri);
    fields("Weight", Weight);
}

void ApiMapViewModel::Describe(Fields& fields) {
    // Inside the method `Balancer` and `Identity` mean the members, which come before the
    // namespaces of the same names.
    fields("Balancer", Balancer);
    fields("Identity", Identity);
    fields("Master", Master);
    fields("Workers", Workers);
    fields("ChatWebApi", ChatWebApi);
    fields("ChatSocket", ChatSocket);
}

void TokenViewModel::Describe(Fields& fields) {
    // The wire name differs from the member's name, unlike the other fields here. It is also one
    // of the names that the logger removes from a response.
    fields("access_token", AccessToken);
    fields("EncodedUserId", EncodedUserId);
    fields("AppVersion", AppVersion);
    fields("IsTestUser", IsTestUser);
}

void SignUpViewModel::Describe(Fields& fields) {
    // The base part goes first: four token fields, then the two of the sign-up.
    TokenViewModel::Describe(fields);
    fields("Login", Login);
    fields("Password", Password);
}

void RequestTokenModel::Describe(Fields& fields) {
    // The underscore belongs to the wire name.
    fields("Grant_Type", Grant_Type);
    fields("Login", Login);
    fields("Password", Password);
    fields("Scope", Scope);
    fields("ApplicationType", ApplicationType);
    fields("Platform", Platform);
    fields("Version", Version);
    fields("DeviceId", DeviceId);
    fields("IsTestUser", IsTestUser);
}

void SignUpEditModel::Describe(Fields& fields) {
    fields("Scope", Scope);
    fields("ApplicationType", ApplicationType);
    fields("Platform", Platform);
    fields("Version", Version);
    fields("DeviceId", DeviceId);
    fields("IsTestUser", IsTestUser);
}

void DeleteUserModel::Describe(Fields& fields) { fields("AppleRefreshToken", AppleRefreshToken); }

} // namespace Corvane::Domain
