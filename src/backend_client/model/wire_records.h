// The backend's records that the client core itself sends and reads: the validation answer, the
// API map, the identity host's sign-up, token and deletion messages, and the ids and profile
// defaults that the shared constants name. Texts that may be absent
// are optional, so that absent and empty stay apart on the wire.
#pragma once

#include "core/prelude.h"

#include <optional>

namespace Corvane::Domain {

namespace Global {

// Each number is written out, so a new entry cannot shift the ones after it. The numbering has
// gaps, from 10 to 14 and from 43 to 47, so a code is not a position in the list.
ENGINE_ENUM(
    ErrorCode, None = 0, EmptyScope = 1, EmptyGrantType = 2, EmptyLogin = 3, EmptyPassword = 4,
    EmptyApplicationType = 5, EmptyPlatform = 6, EmptyVersion = 7, EmptyProviderId = 8,
    EmptyProviderAccountType = 9, EmptyContent = 10, EmptyTimestamp = 14, EmptyAttributeName = 15,
    EmptyGuildName = 16, EmptyGuildMissions = 17, EmptyGuildMissionId = 18,
    EmptyGuildMissionMilestones = 19, InvalidCredentials = 20, InvalidLogin = 21, InvalidRole = 22,
    InvalidUser = 23, InvalidClientType = 24, InvalidPlatform = 25, InvalidApplication = 26,
    InvalidVersion = 27, InvalidProviderAccountType = 28, InvalidJsonContent = 29,
    InvalidAuthorizedClaims = 30, InvalidAttributeName = 31, InvalidUserLoginPair = 32,
    InvalidProviderId = 33, InvalidGuildMission = 34, InvalidEventDate = 35, InvalidGuildRole = 36,
    UnsupportedGrantType = 37, UnsupportedClientType = 38, UnsupportedApiClient = 39,
    ApiClientNotFound = 40, DuplicatedApiClient = 41, RegistrationNotAvailable = 42,
    UserNotFound = 43, UnsupportedCoinsType = 47, NotEnoughCoins = 48, UnsupportedEvent = 49,
    OldProgressVersion = 50, MailNotFound = 51, NoMailReward = 52, MailRewardAlreadyClaimed = 53,
    MailInvalidRewardStatusTransition = 54, ChatUnauthorized = 55, ChatMessageNotFound = 56,
    ChatDisconnectedByAnotherClient = 57, PlayerProfileNotFound = 58,
    PlayerProfileNameNotUnique = 59, GuildNotFound = 60, GuildMemberNotFound = 61,
    GuildNotNeedRequest = 62, GuildPermissionDenied = 63, GuildRequestSpam = 64,
    GuildRequestAlreadySent = 65, GuildRequestAlreadyClosed = 66, GuildSearchQueryTooShort = 67,
    GuildNameNotUnique = 68, GuildNameInappropriate = 69, GuildFull = 70, GuildRoleTheSame = 71,
    GuildMaxCoLeadersReached = 72, GuildMissionNotFound = 73, GuildMissionNotCompleted = 74,
    GuildMissionAlreadyClaimed = 75, GuildMissionExpired = 76, GuildMissionMaxRerollsReached = 77,
    GuildMissionOutdated = 78, GildShopItemNotFound = 79, GuildDisabled = 80,
    UserAlreadyInGuild = 81, MaxUpdateRetryAttemptsReached = 82, PromoCodeNotFound = 83,
    PromoCodeAlreadyUsed = 84, PromoCodeRevoked = 85, InternalError = 86,
    WrongCoinsOperationType = 87, GuildMissionNotAllClaimed = 88,
    GameConfigKeyApplicationNotUnique = 89, GameConfigValueInvalidType = 90,
    ConfigsVersionNotFound = 91, EmptyDeviceId = 92, DuplicateDeviceId = 93,
    GameConfigVersionAlreadyExists = 94, BackOfficeUserInvalidEmail = 95,
    BackOfficeUserDuplicateEmail = 96, BackOfficeUserDuplicateLogin = 97,
    BackOfficeGoogleUserInvalidCredential = 98, EntityNotFound = 99);

} // namespace Global

namespace Identity {
// Form bodies carry the entry's name, not its number: `Quenmark` goes out as "Quenmark". Renaming
// an entry therefore changes the requests.
ENGINE_ENUM(ApplicationType, None = 0, Quenmark = 1, Mossburrow = 2);
// Also sent by name in form bodies, so the spelling `IOS` matters.
ENGINE_ENUM(Platform, None = 0, Android = 1, IOS = 2);
} // namespace Identity

namespace Worker {

// `None` is -1 because 0 is a real icon. A value-initialized id is therefore `Man`; set `None`
// explicitly where no icon is meant.
ENGINE_ENUM(PlayerProfileIconId, None = -1, Man = 0, Woman = 1, Ninja = 2, Cowboy = 3, King = 4,
            Redhat = 5, Casual = 6, Knight = 7, Brennock = 8, Officer = 9, Tech = 10, Unicorn = 11,
            Valentines1 = 12, Valentines2 = 13, Valentines3 = 14, Season1_CatNecklace = 15,
            Season1_TieAndShirt = 16, Season1_Bum = 17, Season1_FrenchCat = 18, Season1_Pink = 19,
            Season1_DaisyHeart = 20, Season1_FrenchMan = 21, Season1_Thug = 22,
            Season1_LadyNecklace = 23, Season1_LadyBrunette = 24, Easter_Egg = 25,
            Easter_Sunflower = 26, Easter_Bunny = 27);
// As with the icons, `None` is -1 and 0 is a real frame. The digit in a name is one more than the
// number: `Frame1` is 0 and `Frame8` is 7, after which `Valentines1` takes 8.
ENGINE_ENUM(PlayerProfileFrameId, None = -1, Frame1 = 0, Frame2 = 1, Frame3 = 2, Frame4 = 3,
            Frame5 = 4, Frame6 = 5, Frame7 = 6, Frame8 = 7, Valentines1 = 8, Valentines2 = 9,
            Valentines3 = 10, Season1_Metal = 11, Season1_Wood = 12, Season1_Flowers = 13,
            Season1_Strings = 14, Easter_Candy = 15, Easter_Sunny = 16, Easter_Flowers = 17);

// The kind of a game event, across the games that share the backend.
struct GameEventId {
    // A compile-time mark on the type. It takes no room in the record and is not listed by
    // `Describe`, so it is not sent.
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);
    // Compares both members, so the same `EventTypeId` under two applications gives two different
    // ids. An absent text and an empty one are unequal as well.
    bool operator==(const GameEventId&) const = default;

    Identity::ApplicationType ApplicationType = Identity::ApplicationType::None;
    std::optional<std::string> EventTypeId;
};

} // namespace Worker

namespace Global {

// One rejected member of a request.
struct PropertyResult {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::optional<std::string> PropertyName;
    // The reason as a number that code can branch on; `Message` is text and may be absent.
    ErrorCode Error = ErrorCode::None;
    std::optional<std::string> Message;
};

// The body of a 400 answer.
struct ValidationResult {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);
    // An absent list and an empty one both count as success, so a newly made result has succeeded.
    // A single entry makes it fail, even one whose `Error` is `None`.
    bool Succeeded() const { return !Errors || Errors->IsEmpty(); }

    // Check that it is present before going through it; `Succeeded` does so by testing the
    // optional first.
    std::optional<List<PropertyResult>> Errors;
};

} // namespace Global

namespace Balancer {

// One entry of the `Workers` list in the API map.
struct ApiRootEndpoint {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::optional<std::string> Uri;
    // A plain number, so zero and "not given" look the same, whereas an absent `Uri` can be told
    // from an empty one.
    int Weight = 0;
};

// Where each host of the backend is.
struct ApiMapViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::optional<std::string> Balancer;
    std::optional<std::string> Identity;
    std::optional<std::string> Master;
    // The one kind of host that comes as a weighted list; the others are single addresses. The
    // list may be absent as well as empty.
    std::optional<List<ApiRootEndpoint>> Workers;
    std::optional<std::string> ChatWebApi;
    std::optional<std::string> ChatSocket;
};

} // namespace Balancer

namespace Identity {

// Also the base of the sign-up answer, so a member added here and in `Describe` appears in both.
struct TokenViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // A secret: never logged.
    std::optional<std::string> AccessToken;
    std::int64_t EncodedUserId = 0;
    std::optional<std::string> AppVersion;
    bool IsTestUser = false;
};

// A token answer that also carries the credentials of the account. `Describe` is not virtual:
// called through a `TokenViewModel` reference it lists the four base members and leaves out
// `Login` and `Password`.
struct SignUpViewModel : TokenViewModel {
    static constexpr bool IsWireRecord = true;
    // Hides the base's method and has to call it, or the token fields would be missing.
    void Describe(Fields& fields);

    std::optional<std::string> Login;
    // A secret: never logged.
    std::optional<std::string> Password;
};

// Sent as form fields, as are the two below.
struct RequestTokenModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // An absent text gives no form field, while an empty one gives a field with an empty value.
    // With `Login` absent and `Scope` empty, the body has no "Login" but does have "Scope=".
    std::optional<std::string> Grant_Type;
    std::optional<std::string> Login;
    std::optional<std::string> Password;
    std::optional<std::string> Scope;
    // The qualifier is needed because the member has the same name as its type. The same holds for
    // `Platform`.
    Identity::ApplicationType ApplicationType = Identity::ApplicationType::None;
    // A plain enumeration cannot be absent, so an unset platform is still sent, as "None".
    Identity::Platform Platform = Identity::Platform::None;
    std::optional<std::string> Version;
    std::optional<std::string> DeviceId;
    // Always sent in a form body, as "True" or "False".
    bool IsTestUser = false;
};

// The fields of `RequestTokenModel` without grant type, login and password; the answer,
// `SignUpViewModel`, has room for the login and password. The two requests share no base, so a
// field meant for both has to be added to each struct and to each `Describe`.
struct SignUpEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::optional<std::string> Scope;
    Identity::ApplicationType ApplicationType = Identity::ApplicationType::None;
    Identity::Platform Platform = Identity::Platform::None;
    std::optional<std::string> Version;
    std::optional<std::string> DeviceId;
    bool IsTestUser = false;
};

// With the token absent there is no field at all, and the request then goes without a form body.
struct DeleteUserModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::optional<std::string> AppleRefreshToken;
};

} // namespace Identity

} // namespace Corvane::Domain
