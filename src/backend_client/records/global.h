// The records and enumerations that every area of the backend's messages shares: the game, the
// platform and the sign-in provider, the backend's error codes and its validation answer, the
// key-value pair, the game event identity, the comparison conditions of player filters, and the
// marking that says which parts of an enumeration must never change.
#pragma once

#include "backend_client/records/wire.h"

namespace Corvane::Domain {

namespace Global {

// Which layers of an enumeration are frozen because stored data or the other games rely on them.
// A set of flags.
ENGINE_ENUM(EnumProtectionLayer, None = 0, NumericValue = 1, NamedValue = 2, RequiredMigration = 4,
            All = 7);

class ProtectedEnumAttribute {
public:
    constexpr explicit ProtectedEnumAttribute(EnumProtectionLayer layer) : _layer(layer) {}
    constexpr EnumProtectionLayer ProtectionLayer() const { return _layer; }

private:
    EnumProtectionLayer _layer;
};

// The marking of an enumeration, when it has one (see DOMAIN_PROTECTED_ENUM).
template <class E> constexpr std::optional<ProtectedEnumAttribute> ProtectedEnumOf() {
    if constexpr (requires(E value) { ProtectionMarkOf(value); }) {
        return ProtectionMarkOf(E{});
    } else {
        return std::nullopt;
    }
}

} // namespace Global

// Marks an enumeration; use right after it, in its namespace.
#define DOMAIN_PROTECTED_ENUM(Enum, Layer)                                                         \
    [[maybe_unused]] constexpr ::Corvane::Domain::Global::ProtectedEnumAttribute ProtectionMarkOf( \
        Enum) {                                                                                    \
        return ::Corvane::Domain::Global::ProtectedEnumAttribute(                                  \
            ::Corvane::Domain::Global::EnumProtectionLayer::Layer);                                \
    }                                                                                              \
    static_assert(true)

namespace Identity {

// The two games that share the backend.
ENGINE_ENUM(ApplicationType, None = 0, Quenmark = 1, Mossburrow = 2);
constexpr Global::ProtectedEnumAttribute ProtectionMarkOf(ApplicationType) {
    return Global::ProtectedEnumAttribute(static_cast<Global::EnumProtectionLayer>(3));
}
ENGINE_ENUM(Platform, None = 0, Android = 1, IOS = 2);
DOMAIN_PROTECTED_ENUM(Platform, NamedValue);
ENGINE_ENUM(ProviderAccountType, None = 0, Google = 1, Apple = 2, Facebook = 3, AppleSignIn = 4);
DOMAIN_PROTECTED_ENUM(ProviderAccountType, NamedValue);

} // namespace Identity

namespace Global {

// The backend's reasons for refusing a request. An answer may carry a number without a name, and
// it is kept as it came.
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

template <class TKey, class TValue> struct KeyValue {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Key, Value); }

    TKey Key{};
    TValue Value{};
};

// One rejected member of a request.
struct PropertyResult {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText PropertyName;
    ErrorCode Error{};
    WireText Message;
};

// The body with which the backend refuses a request with status 400.
struct ValidationResult {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);
    bool Succeeded() const { return !Errors || Errors->IsEmpty(); }

    WireList<PropertyResult> Errors;
};

} // namespace Global

namespace Worker {

// A kind of game event, across the games that share the backend.
struct GameEventId {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // False for an absent id, true for the same one, and otherwise by game and by the exact text.
    bool Equals(const GameEventId* other) const;
    bool operator==(const GameEventId& other) const { return Equals(&other); }
    // The game times 397, crossed with the text's hash.
    std::int32_t GetHashCode() const;

    Identity::ApplicationType ApplicationType{};
    WireText EventTypeId;
};

} // namespace Worker

namespace Master {

ENGINE_ENUM(ComparisonType, NotSet = 0, Equal = 1, NotEqual = 2, GreaterThan = 3,
            GreaterThanOrEqual = 4, LessThan = 5, LessThanOrEqual = 6);

// A bound that an observed value is compared against. `Check` throws an ArgumentError for
// `NotSet`, for a number outside the enumeration, and for an order on a type without one; callers
// test `ComparisonType` first.
template <class T> struct ConditionValueBase {
    static constexpr bool IsWireRecord = true;
    virtual ~ConditionValueBase() = default;
    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, Value, ComparisonType); }
    // Compares `other` on the left with `Value` on the right.
    virtual bool Check(T other) const = 0;

    T Value{};
    Master::ComparisonType ComparisonType{};
};

struct BooleanConditionValue final : ConditionValueBase<bool> {
    bool Check(bool other) const override;
};

struct Int32ConditionValue final : ConditionValueBase<int> {
    bool Check(int other) const override;
};

struct SingleConditionValue final : ConditionValueBase<float> {
    static constexpr float Tolerance = 0.0001f;
    bool Check(float other) const override;
};

} // namespace Master

} // namespace Corvane::Domain

template <> struct std::hash<Corvane::Domain::Worker::GameEventId> {
    std::size_t operator()(const Corvane::Domain::Worker::GameEventId& id) const {
        return static_cast<std::uint32_t>(id.GetHashCode());
    }
};
