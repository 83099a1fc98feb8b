#include "backend_client/clients/game_events_client.h"

namespace ApiClientSdk {

using namespace ClientRequests;

namespace {
// A bucket is a few dozen players; an answer past this is refused rather than decoded and saved.
constexpr std::int64_t MostLeaderboardBytes = 1 << 20;
} // namespace

ApiTask<Void> GameEventsApiClientService::CheckEventAsync(std::string eventId,
                                                          DateTime eventStartTime,
                                                          DateTime eventEndTime,
                                                          OptionalCancellation token) {
    const GameEventEditModel model{
        .EventId = std::move(eventId), .StarTime = eventStartTime, .EndTime = eventEndTime};
    return NoRecord(Exchange<EmptyResponse>(
        *this,
        {.Method = HttpMethod::Post, .Path = Endpoints::GameEvents::Check, .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<EventLeaderboard> GameEventsApiClientService::StartEventAsync(std::string eventId,
                                                                      std::string playerName,
                                                                      DateTime eventStartTime,
                                                                      DateTime eventEndTime,
                                                                      OptionalCancellation token) {
    const GameEventEditModel model{.EventId = std::move(eventId),
                                   .PlayerName = std::move(playerName),
                                   .StarTime = eventStartTime,
                                   .EndTime = eventEndTime};
    return Unchanged(Exchange<EventLeaderboard>(*this,
                                                {.Method = HttpMethod::Post,
                                                 .Path = Endpoints::GameEvents::Start,
                                                 .Json = JsonOf(model),
                                                 .MostAnswerBytes = MostLeaderboardBytes},
                                                std::move(token)));
}

ApiTask<Void> GameEventsApiClientService::UpdateEventAsync(std::string eventId,
                                                           std::string playerName,
                                                           DateTime eventStartTime,
                                                           DateTime eventEndTime,
                                                           OptionalCancellation token) {
    const GameEventEditModel model{.EventId = std::move(eventId),
                                   .PlayerName = std::move(playerName),
                                   .StarTime = eventStartTime,
                                   .EndTime = eventEndTime};
    return NoRecord(Exchange<EmptyResponse>(
        *this,
        {.Method = HttpMethod::Post, .Path = Endpoints::GameEvents::Update, .Json = JsonOf(model)},
        std::move(token)));
}

ApiTask<EventLeaderboard> GameEventsApiClientService::UpdateLeadearboardAsync(
    std::string eventId, DateTime eventStartTime, DateTime eventEndTime, int scores,
    int offlineScoresPerHour, double maxOfflineDurationHours, OptionalCancellation token) {
    const UpdateGameEventResultEditModelV2 model{.EventId = std::move(eventId),
                                                 .StarTime = eventStartTime,
                                                 .EndTime = eventEndTime,
                                                 .Scores = scores,
                                                 .OfflineScoresPerHour = offlineScoresPerHour,
                                                 .MaxOfflineDurationHours =
                                                     maxOfflineDurationHours};
    return Unchanged(Exchange<EventLeaderboard>(*this,
                                                {.Method = HttpMethod::Post,
                                                 .Path = Endpoints::GameEvents::UpdateResult,
                                                 .Json = JsonOf(model),
                                                 .MostAnswerBytes = MostLeaderboardBytes},
                                                std::move(token)));
}

ApiTask<Shared<GameEventSeasonLeaderboardViewModel>>
GameEventsApiClientService::GetSeasonLeadearboardAsync(DateTime date, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<GameEventSeasonLeaderboardViewModel>>(
        *this,
        {.Path = Endpoints::GameEvents::SeasonLeaderboard,
         .Query = {{"date", RoundTripText(date)}},
         .MostAnswerBytes = MostLeaderboardBytes},
        std::move(token)));
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

Shared<IGameEventsApiClient> GameEvents::Create(const Shared<IApiCredential>& credential) {
    return Make<GameEventsApiClientService>(credential);
}

} // namespace ApiClientSdk::ClientServices
