// The leaderboards of time-limited events: registering for an event, the name shown on its board,
// the player's score, and the season's board.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::EventLeaderboardViewModel;
using Corvane::Domain::Worker::GameEventEditModel;
using Corvane::Domain::Worker::GameEventResultViewModel;
using Corvane::Domain::Worker::GameEventSeasonLeaderboardViewModel;
using Corvane::Domain::Worker::UpdateGameEventResultEditModelV2;

using EventLeaderboard = Shared<EventLeaderboardViewModel<GameEventResultViewModel>>;

namespace Interfaces {

// Times go out as the caller gives them.
class IGameEventsApiClient {
public:
    virtual ~IGameEventsApiClient() = default;
    virtual ApiTask<Void> CheckEventAsync(std::string eventId, DateTime eventStartTime,
                                          DateTime eventEndTime,
                                          OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<EventLeaderboard>
    StartEventAsync(std::string eventId, std::string playerName, DateTime eventStartTime,
                    DateTime eventEndTime, OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> UpdateEventAsync(std::string eventId, std::string playerName,
                                           DateTime eventStartTime, DateTime eventEndTime,
                                           OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<EventLeaderboard>
    UpdateLeadearboardAsync(std::string eventId, DateTime eventStartTime, DateTime eventEndTime,
                            int scores, int offlineScoresPerHour, double maxOfflineDurationHours,
                            OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Shared<GameEventSeasonLeaderboardViewModel>>
    GetSeasonLeadearboardAsync(DateTime date, OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IGameEventsApiClient;

class GameEventsApiClientService final : public ApiClientServiceBase, public IGameEventsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    ApiTask<Void> CheckEventAsync(std::string eventId, DateTime eventStartTime,
                                  DateTime eventEndTime,
                                  OptionalCancellation cancellationToken = {}) override;
    ApiTask<EventLeaderboard> StartEventAsync(std::string eventId, std::string playerName,
                                              DateTime eventStartTime, DateTime eventEndTime,
                                              OptionalCancellation cancellationToken = {}) override;
    ApiTask<Void> UpdateEventAsync(std::string eventId, std::string playerName,
                                   DateTime eventStartTime, DateTime eventEndTime,
                                   OptionalCancellation cancellationToken = {}) override;
    ApiTask<EventLeaderboard>
    UpdateLeadearboardAsync(std::string eventId, DateTime eventStartTime, DateTime eventEndTime,
                            int scores, int offlineScoresPerHour, double maxOfflineDurationHours,
                            OptionalCancellation cancellationToken = {}) override;
    ApiTask<Shared<GameEventSeasonLeaderboardViewModel>>
    GetSeasonLeadearboardAsync(DateTime date, OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::GameEvents {
Shared<IGameEventsApiClient> Create(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::GameEvents
