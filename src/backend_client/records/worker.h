// The records of the worker hosts' everyday calls: the cloud copy of the progress, the hard
// currency, event leaderboards, the mailbox, user attributes, the version check and analytics.
#pragma once

#include "backend_client/model/coins_operation_type.h"
#include "backend_client/records/global.h"

namespace Corvane::Domain::Worker {

using Domain::CoinsOperationType;

// Cloud progress. The two texts are the game's own records as JSON, not scrambled.
struct PlayerProgressEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText GeneralStatistic;
    WireText PlayerProgress;
    // Unix seconds of the previous synchronisation.
    std::int64_t LastUpdateTimestamp = 0;
    // Unix seconds of the save being sent.
    std::int64_t Timestamp = 0;
    bool NeedBackup = false;
    bool ForceUpdate = false;
    bool IsBackground = false;
    // The chain of tags that says why the exchange happened.
    WireText Source;
};

// An answer without a record means that the backend's copy is current.
struct PlayerProgressViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText GeneralStatistic;
    WireText PlayerProgress;
    bool ForceUpdate = false;
    bool IsCheater = false;
    // A window that the backend asks the game to show.
    WireText PopupToken;
};

struct PlayerProgressServerEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    bool ServerForceUpdate = false;
    WireText Payload;
};

struct InstallationDataEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Data;
};

// Hard currency.
ENGINE_ENUM(CoinsType, Soft = 0, Hard = 1, Guild = 2);
DOMAIN_PROTECTED_ENUM(CoinsType, NamedValue);
ENGINE_ENUM(CoinsEventType, Undefined = -1, Initial = 0, Update = 1, BackofficeUpdate = 2,
            PurchaseReward = 3, RerollPersonalDailyMissions = 4, GuildBuyShopItem = 5,
            GuildCompleteDailyMission = 6, GuildCompleteAllDailyMission = 7, Spend = 8, Earn = 9);
DOMAIN_PROTECTED_ENUM(CoinsEventType, NamedValue);

struct UpdateCoinsEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Worker::CoinsType CoinsType{};
    // Negative for spending.
    int Amount = 0;
    WireText Source;
    Worker::CoinsOperationType OperationType{};
    // The change's own id, the same each time the change is sent again, so that a backend can
    // apply it once. A backend that does not know the field ignores it.
    WireText TransactionId;
};

// A balance that an answer leaves out stays empty, so that it is not taken for 0.
struct CoinsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::optional<int> HardCoins;
    std::optional<int> GuildCoins;
};

// Event leaderboards. The game makes the times from Unix seconds, of unspecified kind, so they
// travel without a zone.
struct GameEventEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText EventId;
    // The name the player is shown under; absent in the check request.
    WireText PlayerName;
    DateTime StarTime;
    DateTime EndTime;
};

struct UpdateGameEventResultEditModelV2 {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText EventId;
    DateTime StarTime;
    DateTime EndTime;
    int Scores = 0;
    int OfflineScoresPerHour = 0;
    double MaxOfflineDurationHours = 0;
};

struct UpdateGameEventResultEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t BucketId = 0;
    int Scores = 0;
    int OfflineScoresPerHour = 0;
    double MaxOfflineDurationHours = 0;
};

struct GameEventResultViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t PlayerId = 0;
    WireText PlayerName;
    int Scores = 0;
    int OfflineScoresPerHour = 0;
    double MaxOfflineDurationHours = 0;
    int TotalCompletedLocations = 0;
    DateTime LastUpdateTimestamp;
};

// The board of the bucket of players that the backend ranks the player in. `T` names the kind of
// row; the members do not depend on it.
template <class T = GameEventResultViewModel> struct EventLeaderboardViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields){
        WIRE_MEMBERS(fields, BucketId, BucketConfigId, BucketSize, PlayerId, Results)}

    std::int64_t BucketId = 0;
    std::int64_t BucketConfigId = 0;
    int BucketSize = 0;
    std::int64_t PlayerId = 0;
    // In the backend's order.
    WireList<GameEventResultViewModel> Results;
};

struct GameEventSeasonPositionViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    int Position = 0;
    WireText PlayerName;
    int Scores = 0;
};

struct GameEventSeasonLeaderboardViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    DateTime SeasonEndDate;
    int PlayersCount = 0;
    std::optional<GameEventSeasonPositionViewModel> CurrentPosition;
    WireList<GameEventSeasonPositionViewModel> Top100Positions;
    WireList<GameEventSeasonPositionViewModel> Neighbors;
};

// Mailbox.
ENGINE_ENUM(MailType, ServiceMessage = 0, GeneralInformation = 1, UsefulTips = 2);
DOMAIN_PROTECTED_ENUM(MailType, NumericValue);
ENGINE_ENUM(MailImportance, Regular = 0, Important = 1);
DOMAIN_PROTECTED_ENUM(MailImportance, NumericValue);
ENGINE_ENUM(MailSenderType, MossburrowTeam = 0, Orvella = 1, Volunteer = 2);
DOMAIN_PROTECTED_ENUM(MailSenderType, NumericValue);
// The backend's languages. Mails carry the name, not the number.
ENGINE_ENUM(LanguageCode, N = 0, DE = 37, EN = 44, ES = 57, FR = 82, IT = 105, JA = 109, KO = 117,
            PL = 145, PT_BR = 148, UK = 189);

struct LocalizedEntry {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // The name of a `LanguageCode`, compared letter for letter.
    WireText LanguageKey;
    WireText Value;
};

struct Mail {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    std::int64_t Id = 0;
    std::int64_t ContentId = 0;
    std::int64_t UserId = 0;
    Worker::MailType MailType{};
    MailImportance Importance{};
    MailSenderType SenderType{};
    WireList<LocalizedEntry> Subject;
    WireList<LocalizedEntry> Body;
    WireList<Global::KeyValue<WireText, WireText>> NamedProperties;
    // The reward in the backend's text form.
    WireText Reward;
    DateTime CreationDate;
};

struct MailboxViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<Worker::Mail> Mails;
};

// User attributes.
struct UserAttributesViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // Name and value.
    WireList<Global::KeyValue<WireText, WireText>> Attributes;
};

struct UpdateAttributeEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText AttributeName;
    WireText Value;
    // Absent in the elements of a batch.
    WireText Description;
};

struct UpdateAttributesCollectionEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    // In the caller's order.
    WireList<UpdateAttributeEditModel> Attributes;
};

// Version check.
ENGINE_ENUM(VersionState, Latest = 0, NewVersionAvailable = 1, NewVersionRecommended = 2,
            NewVersionRequired = 3);

struct VersionsViewModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Worker::VersionState VersionState{};
    // The newest application version.
    WireText Version;
};

// Travels as the query values "version", "applicationType" and "platform", the last two by name.
struct GameVersionEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Version;
    Identity::ApplicationType ApplicationType{};
    Identity::Platform Platform{};
};

// Analytics.
ENGINE_ENUM(AnalyticsEventType, String = 0, Int = 1, Float = 2, Double = 3);

// `Type` says which of the value members holds the value.
struct AnalyticsEventParameter {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Key;
    AnalyticsEventType Type{};
    WireText StringValue;
    int IntValue = 0;
    float FloatValue = 0;
    double DoubleValue = 0;
};

struct AnalyticsEventParamsCollection {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<AnalyticsEventParameter> Params;
};

struct DeviceInfo {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireText Name;
    WireText OperationSystem;
    WireText OperationSystemVersion;
    WireText AdvertisingId;
    WireText DeviceId;
};

struct AnalyticsEventEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    Guid TransactionId;
    WireText EventName;
    DateTime Timestamp;
    WireText UserId;
    WireText UserPseudoId;
    DateTime UserFirstTouchTimestamp;
    std::optional<AnalyticsEventParamsCollection> UserProperties;
    std::optional<AnalyticsEventParamsCollection> EventParams;
    std::optional<Worker::DeviceInfo> DeviceInfo;
    WireText Version;
};

struct AnalyticsEventsEditModel {
    static constexpr bool IsWireRecord = true;
    void Describe(Fields& fields);

    WireList<AnalyticsEventEditModel> Events;
};

} // namespace Corvane::Domain::Worker
