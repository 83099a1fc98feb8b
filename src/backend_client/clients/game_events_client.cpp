/*
 * Sends a player's progress in timed game events to the backend and fetches the leaderboards. Each
 * operation fills an edit model, turns it into JSON and passes it to one of two posting helpers,
 * chosen by whether the answer is a board or nothing; the season board is a plain GET instead. The
 * plans name no host and no authorisation, so the defaults apply: the worker host and a signed-in
 * user. No state is kept between calls.
 */
#include "backend_client/clients/game_events_client.h"

namespace ApiClientSdk {

using namespace ClientRequests;

namespace {

// Posts what the player did in an event; the backend answers with no record.
ApiTask<Void> PostEvent(const ApiClientServiceBase& client, std::string_view path, std::string json,
                        OptionalCancellation token) {
    // The path is copied into the plan here, before any waiting, so the view needn't outlive the
    // call. `Exchange` likewise takes the client's services out at once, and the running request
    // doesn't refer back to the client.
    return NoRecord(Exchange<EmptyResponse>(
        client, {.Method = HttpMethod::Post, .Path = std::string(path), .Json = std::move(json)},
        std::move(token)));
}

// Posts what the player did in an event; the backend answers with the player's board.
ApiTask<EventLeaderboard> PostForLeaderboard(const ApiClientServiceBase& client,
                                             std::string_view path, std::string json,
                                             OptionalCancellation token) {
    // The template argument also picks the size limit for the answer, so it has to be the type
    // that is really decoded.
    return Unchanged(Exchange<EventLeaderboard>(
        client, {.Method = HttpMethod::Post, .Path = std::string(path), .Json = std::move(json)},
        std::move(token)));
}

// What a start or an update of an event says of the player who plays it.
std::string PlayerEventJson(std::string eventId, std::string playerName, DateTime startTime,
                            DateTime endTime) {
    // `StarTime` is the field's name in the record. Designated initialisers must follow the order
    // in which the record declares its fields.
    return JsonOf(GameEventEditModel{.EventId = std::move(eventId),
                                     .PlayerName = std::move(playerName),
                                     .StarTime = startTime,
                                     .EndTime = endTime});
}

} // namespace

ApiTask<Void> GameEventsApiClientService::CheckEventAsync(std::string eventId,
                                                          DateTime eventStartTime,
                                                          DateTime eventEndTime,
                                                          OptionalCancellation token) {
    // No player name is set, so that field keeps its default; a check concerns the event and its
    // times alone.
    const GameEventEditModel model{
        .EventId = std::move(eventId), .StarTime = eventStartTime, .EndTime = eventEndTime};
    return PostEvent(*this, Endpoints::GameEvents::Check, JsonOf(model), std::move(token));
}

ApiTask<EventLeaderboard> GameEventsApiClientService::StartEventAsync(std::string eventId,
                                                                      std::string playerName,
                                                                      DateTime eventStartTime,
                                                                      DateTime eventEndTime,
                                                                      OptionalCancellation token) {
    // Same body as an update, but the answer is read as a board, so a start gives the caller the
    // leaderboard straight away.
    return PostForLeaderboard(
        *this, Endpoints::GameEvents::Start,
        PlayerEventJson(std::move(eventId), std::move(playerName), eventStartTime, eventEndTime),
        std::move(token));
}

ApiTask<Void> GameEventsApiClientService::UpdateEventAsync(std::string eventId,
                                                           std::string playerName,
                                                           DateTime eventStartTime,
                                                           DateTime eventEndTime,
                                                           OptionalCancellation token) {
    // The success carries no record; a caller that wants the board after a change gets it from
    // `UpdateLeadearboardAsync`.
    return PostEvent(
        *this, Endpoints::GameEvents::Update,
        PlayerEventJson(std::move(eventId), std::move(playerName), eventStartTime, eventEndTime),
        std::move(token));
}

ApiTask<EventLeaderboard> GameEventsApiClientService::UpdateLeadearboardAsync(
    std::string eventId, DateTime eventStartTime, DateTime eventEndTime, int scores,
    int offlineScoresPerHour, double maxOfflineDurationHours, OptionalCancellation token) {
    // Scores, hourly rate and maximum duration are passed on as given, with no range check here.
    // The rate is a whole number per hour, while the duration may hold fractions: 1.5 is an hour
    // and a half.
    const UpdateGameEventResultEditModelV2 model{.EventId = std::move(eventId),
                                                 .StarTime = eventStartTime,
                                                 .EndTime = eventEndTime,
                                                 .Scores = scores,
                                                 .OfflineScoresPerHour = offlineScoresPerHour,
                                                 .MaxOfflineDurationHours =
                                                     maxOfflineDurationHours};
    return PostForLeaderboard(*this, Endpoints::GameEvents::UpdateResult, JsonOf(model),
                              std::move(token));
}

ApiTask<Shared<GameEventSeasonLeaderboardViewModel>>
GameEventsApiClientService::GetSeasonLeadearboardAsync(DateTime date, OptionalCancellation token) {
    // No method is given, so the plan's default GET applies, and the date travels in the query
    // instead of a body. `RoundTripText` keeps the kind of the time: midnight in UTC ends in
    // "T00:00:00.0000000Z", while a local time ends in its offset.
    return Unchanged(Exchange<Shared<GameEventSeasonLeaderboardViewModel>>(
        *this,
        {.Path = Endpoints::GameEvents::SeasonLeaderboard,
         .Query = {{"date", RoundTripText(date)}}},
        std::move(token)));
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

// Defining it by its qualified name makes the compiler check it against the declaration in the
// namespace; a signature that differs fails to build instead of adding a second function.
Shared<IGameEventsApiClient> GameEvents::Create(const Shared<IApiCredential>& credential) {
    return Make<GameEventsApiClientService>(credential);
}

} // namespace ApiClientSdk::ClientServices
