// The records of the balancer, which tells the client where the other hosts are, and of the
// identity host, which signs users up, issues their tokens, deletes accounts and links sign-in
// providers. The token, sign-up and deletion requests travel as form fields (form_fields.h).
#pragma once

#include "backend_client/records/global.h"
#include "backend_client/records/guild.h"

namespace Corvane::Domain {

namespace Balancer {

// One worker host, with its share of the weighted random choice among workers.
struct ApiRootEndpoint {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Uri;
    int Weight = 0;
};

// Where every host is; also the shape of the built-in maps used when the balancer cannot be asked.
struct ApiMapViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Balancer;
    WireText Identity;
    WireText Master;
    WireList<ApiRootEndpoint> Workers;
    WireText ChatWebApi;
    WireText ChatSocket;
};

} // namespace Balancer

namespace Identity {

// The token is an account secret: it goes into no log.
struct TokenViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText AccessToken; // on the wire as "access_token"
    std::int64_t EncodedUserId = 0;
    WireText AppVersion;
    bool IsTestUser = false;
};

// The login and password that the backend made for a new account; secrets like the token.
struct SignUpViewModel : TokenViewModel {
    void Describe(Fields& fields);

    WireText Login;
    WireText Password;
};

struct RequestTokenModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Grant_Type;
    WireText Login;
    WireText Password;
    WireText Scope;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
    WireText Version;
    WireText DeviceId;
    bool IsTestUser = false;
};

struct SignUpEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Scope;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
    WireText Version;
    WireText DeviceId;
    bool IsTestUser = false;
};

// Without an Apple refresh token the deletion request carries no body at all.
struct DeleteUserModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText AppleRefreshToken;
};

// An account's summary with its guild membership.
struct UserInfoViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t UserId = 0;
    WireText Login;
    std::int64_t GuildId = 0;
    std::optional<Worker::GuildMemberViewModel> GuildMember;
    Identity::ApplicationType ApplicationType{};
};

// Links or unlinks a sign-in provider; an unlink fills only `ProviderId` and `Type`.
struct ChangeProviderAccountEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText ProviderId;
    ProviderAccountType Type{};
    WireText PlayerName;
    WireText TeamId;
    WireText GameId;
};

} // namespace Identity

} // namespace Corvane::Domain
