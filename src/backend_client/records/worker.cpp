/*
 * Lists, for each of the worker records, the members that make up its JSON. The record codec runs
 * the same list for writing, reading and copying, so a member left out here still compiles but is
 * neither sent, received nor copied. The macro turns each member's own spelling into its JSON
 * name, which makes renaming a member a change to the wire format.
 */
#include "backend_client/records/worker.h"

namespace Corvane::Domain {

WIRE_DESCRIBE(Worker::PlayerProgressEditModel, GeneralStatistic, PlayerProgress,
              LastUpdateTimestamp, Timestamp, NeedBackup, ForceUpdate, IsBackground, Source);
// A missing flag keeps its starting false, but a null `ForceUpdate` or `IsCheater` fails the whole
// answer. The texts take null as absent.
WIRE_DESCRIBE(Worker::PlayerProgressViewModel, GeneralStatistic, PlayerProgress, ForceUpdate,
              IsCheater, PopupToken);
WIRE_DESCRIBE(Worker::PlayerProgressServerEditModel, ServerForceUpdate, Payload);
WIRE_DESCRIBE(Worker::InstallationDataEditModel, Data);

WIRE_DESCRIBE(Worker::UpdateCoinsEditModel, CoinsType, Amount, Source, OperationType,
              TransactionId);
WIRE_DESCRIBE(Worker::CoinsViewModel, HardCoins, GuildCoins);

WIRE_DESCRIBE(Worker::GameEventEditModel, EventId, PlayerName, StarTime, EndTime);
WIRE_DESCRIBE(Worker::UpdateGameEventResultEditModelV2, EventId, StarTime, EndTime, Scores,
              OfflineScoresPerHour, MaxOfflineDurationHours);
WIRE_DESCRIBE(Worker::UpdateGameEventResultEditModel, BucketId, Scores, OfflineScoresPerHour,
              MaxOfflineDurationHours);
WIRE_DESCRIBE(Worker::GameEventResultViewModel, PlayerId, PlayerName, Scores, OfflineScoresPerHour,
              MaxOfflineDurationHours, TotalCompletedLocations, LastUpdateTimestamp);
WIRE_DESCRIBE(Worker::GameEventSeasonPositionViewModel, Position, PlayerName, Scores);
// A null `CurrentPosition` reads as no position, while a null `PlayersCount` fails the record.
WIRE_DESCRIBE(Worker::GameEventSeasonLeaderboardViewModel, SeasonEndDate, PlayersCount,
              CurrentPosition, Top100Positions, Neighbors);

WIRE_DESCRIBE(Worker::LocalizedEntry, LanguageKey, Value);
WIRE_DESCRIBE(Worker::Mail, Id, ContentId, UserId, MailType, Importance, SenderType, Subject, Body,
              NamedProperties, Reward, CreationDate);
WIRE_DESCRIBE(Worker::MailboxViewModel, Mails);

WIRE_DESCRIBE(Worker::UserAttributesViewModel, Attributes);
WIRE_DESCRIBE(Worker::UpdateAttributeEditModel, AttributeName, Value, Description);
WIRE_DESCRIBE(Worker::UpdateAttributesCollectionEditModel, Attributes);

WIRE_DESCRIBE(Worker::VersionsViewModel, VersionState, Version);
WIRE_DESCRIBE(Worker::GameVersionEditModel, Version, ApplicationType, Platform);

// Members that `Type` does not select are written too: an Int parameter of 5 carries `IntValue` 5,
// `StringValue` null, and 0 in `FloatValue` and `DoubleValue`.
WIRE_DESCRIBE(Worker::AnalyticsEventParameter, Key, Type, StringValue, IntValue, FloatValue,
              DoubleValue);
WIRE_DESCRIBE(Worker::AnalyticsEventParamsCollection, Params);
WIRE_DESCRIBE(Worker::DeviceInfo, Name, OperationSystem, OperationSystemVersion, AdvertisingId,
              DeviceId);
// Inside the member function `DeviceInfo` and `Version` mean the members, which hide the types of
// the same names.
WIRE_DESCRIBE(Worker::AnalyticsEventEditModel, TransactionId, EventName, Timestamp, UserId,
              UserPseudoId, UserFirstTouchTimestamp, UserProperties, EventParams, DeviceInfo,
              Version);
WIRE_DESCRIBE(Worker::AnalyticsEventsEditModel, Events);

} // namespace Corvane::Domain
