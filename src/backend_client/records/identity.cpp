/*
 * Names the wire members of the balancer and identity records. Most names equal the C++ member,
 * and the token records are written out by hand because one name differs and one record extends
 * another.
 */
#include "backend_client/records/identity.h"

namespace Corvane::Domain {

WIRE_DESCRIBE(Balancer::ApiRootEndpoint, Uri, Weight);
WIRE_DESCRIBE(Balancer::ApiMapViewModel, Balancer, Identity, Master, Workers, ChatWebApi,
              ChatSocket);

void Identity::TokenViewModel::Describe(Fields& fields) {
    // Needs its own name: matching ignores case but not the underscore, so `AccessToken` would
    // never be found.
    fields("access_token", AccessToken);
    WIRE_MEMBERS(fields, EncodedUserId, AppVersion, IsTestUser)
}

void Identity::SignUpViewModel::Describe(Fields& fields) {
    // The inherited members come first; without this call a sign-up answer would lose its token.
    TokenViewModel::Describe(fields);
    WIRE_MEMBERS(fields, Login, Password)
}

// The underscore in `Grant_Type` is part of the form field's name.
WIRE_DESCRIBE(Identity::RequestTokenModel, Grant_Type, Login, Password, Scope, ApplicationType,
              Platform, Version, DeviceId, IsTestUser);
WIRE_DESCRIBE(Identity::SignUpEditModel, Scope, ApplicationType, Platform, Version, DeviceId,
              IsTestUser);
WIRE_DESCRIBE(Identity::UserInfoViewModel, UserId, Login, GuildId, GuildMember, ApplicationType);
WIRE_DESCRIBE(Identity::DeleteUserModel, AppleRefreshToken);
WIRE_DESCRIBE(Identity::ChangeProviderAccountEditModel, ProviderId, Type, PlayerName, TeamId,
              GameId);

} // namespace Corvane::Domain
