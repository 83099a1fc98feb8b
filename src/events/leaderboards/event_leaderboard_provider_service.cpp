/*
 * Keeps the leaderboard events' boards inside the saved progress: looks them up by event, creates
 * a one-player board, overwrites it with the server's answer and removes it. Each change is made
 * under the lock and followed by a save request. Lookups hand out the shared board itself, so a
 * later update shows through pointers already held. The free functions at the end work on a board
 * or row passed to them and take no lock.
 */
#include "events/leaderboards/event_leaderboard_provider_service.h"

#include "services/analytics/firebase_service.h"
#include "state/model/save/player_progress_data.h"
#include "state/progress/progress_storage_service.h"

namespace Source {

using WizardryEvent::EventLeaderboardModel;
using WizardryEvent::LeaderboardPosition;

namespace {

// The rows a saved board keeps of the server's answer: the top of the bucket, which every reward
// bracket and the screens' places lie within, and the player's neighbours. A bucket of thousands
// would otherwise be kept whole in the save and written with it every time.
constexpr int KeptTopRows = 100;
constexpr int KeptNeighbours = 5;

// For a player at index 2000 the rows 0 to 99 and 1995 to 2005 are kept, 111 in all; at index 97
// the two ranges join and 0 to 102 stay. A negative selfIndex means the player isn't in the
// answer, and only the top rows are kept.
bool IsKept(int index, int selfIndex) {
    return index < KeptTopRows || (selfIndex >= 0 && std::abs(index - selfIndex) <= KeptNeighbours);
}

} // namespace

void EventLeaderboardProviderService::Init() {
    Service::Init();
    _progressStorageService = Get::Service<ProgressStorageService>();
}

// A reference into the progress data, which must exist when this is called. Callers hold the lock
// for as long as they use the list.
List<Shared<EventLeaderboardModel>>& EventLeaderboardProviderService::Boards() const {
    return Get::Service<ProgressStorageService>()->ProgressData()->EventLeaderboards;
}

Shared<EventLeaderboardModel>
EventLeaderboardProviderService::GetLeaderboard(const std::string& eventId) const {
    // CreateDefaultLeaderboard and UpdateLeaderboard call this with the lock already held, so the
    // mutex has to be recursive; a plain one would be locked twice by the same thread.
    const std::lock_guard lock(_locker);
    // With no progress data there is no list to search, and Boards() would dereference null.
    if (!Get::Service<ProgressStorageService>()->ProgressData()) return nullptr;
    return Boards().FirstOrDefault(
        [&](const auto& board) { return board && board->EventId == eventId; });
}

bool EventLeaderboardProviderService::IsLeaderboardHasServerConnection(
    const std::string& eventId) const {
    return EventLeaderboardModelExtensions::IsLeaderboardHasServerConnection(
        GetLeaderboard(eventId));
}

Shared<EventLeaderboardModel> EventLeaderboardProviderService::CreateDefaultLeaderboard(
    const std::string& eventId, const std::string& playerName, std::int64_t startDate,
    std::int64_t endDate) {
    const std::lock_guard lock(_locker);
    // The lookup and the later Add happen under one lock, so two threads can't both find nothing
    // and add a board each. An existing board is returned as it is: its name and dates aren't
    // changed to the arguments.
    if (const auto existing = GetLeaderboard(eventId)) return existing;
    auto board = Make<EventLeaderboardModel>();
    board->EventId = eventId;
    board->SchoolName = playerName;
    board->StartDate = startDate;
    board->EndDate = endDate;
    // The player is the whole bucket for now, so the size matches the single row added below.
    board->BucketSize = 1;
    auto self = Make<LeaderboardPosition>();
    self->SchoolName = playerName;
    self->IsSelf = true;
    board->Leaderboard.Add(self);
    Boards().Add(board);
    _progressStorageService->SaveProgress(false, false, "");
    return board;
}

void EventLeaderboardProviderService::UpdatePlayerName(
    const Shared<EventLeaderboardModel>& leaderboardModel, const std::string& playerName) {
    const std::lock_guard lock(_locker);
    leaderboardModel->SchoolName = playerName;
    for (const auto& position : leaderboardModel->Leaderboard) {
        // The name is stored twice, on the board and in the player's own row, and both must change
        // together, since the ranking is drawn from the rows.
        if (position->IsSelf) position->SchoolName = playerName;
    }
    _progressStorageService->SaveProgress(false, false, "");
}

void EventLeaderboardProviderService::UpdateLeaderboard(
    const std::string& eventId,
    const Corvane::Domain::Worker::EventLeaderboardViewModel<
        Corvane::Domain::Worker::GameEventResultViewModel>& leaderboardViewModel) {
    const std::lock_guard lock(_locker);
    const auto board = GetLeaderboard(eventId);
    // An answer without its rows says nothing of the ranking; the last known one stays.
    if (!board || !leaderboardViewModel.Results) return;
    board->BucketId = leaderboardViewModel.BucketId;
    board->BucketConfigId = leaderboardViewModel.BucketConfigId;
    board->PlayerId = leaderboardViewModel.PlayerId;
    const auto& results = *leaderboardViewModel.Results;
    // The board's name follows the server only when the player's row is in the answer; otherwise
    // the old name stays.
    if (const auto* self = results.Find(
            [&](const auto& result) { return result.PlayerId == leaderboardViewModel.PlayerId; }))
        board->SchoolName = self->PlayerName;
    // Stamped with the device's clock rather than a server time, because IsLeaderboardUpToDate
    // compares it with that same clock.
    board->LastUpdateTimestamp = EventLeaderboardModelExtensions::ToFileTimeUtc(DateTime::UtcNow());
    board->BucketSize = leaderboardViewModel.BucketSize;
    // The board object stays and only its rows are replaced, by new objects. A row pointer taken
    // before this no longer belongs to the board.
    board->Leaderboard.Clear();
    // Without a positive player id no row counts as the player's, and -1 makes IsKept drop the
    // neighbour range. The search runs over the full answer, since IsKept compares the server's
    // indices and not those of the kept rows.
    const int selfIndex = board->PlayerId > 0 ? results.FindIndex([&](const auto& result) {
        return result.PlayerId == board->PlayerId;
    })
                                              : -1;
    for (int index = 0; index < results.Count(); ++index) {
        if (!IsKept(index, selfIndex)) continue;
        const auto& result = results[index];
        auto row = Make<LeaderboardPosition>();
        row->PlayerId = result.PlayerId;
        row->SchoolName = result.PlayerName;
        row->Scores = result.Scores;
        row->OfflineScoresPerHour = result.OfflineScoresPerHour;
        row->LastUpdateTime = result.LastUpdateTimestamp;
        // The check for a positive id keeps rows with an id of 0 from being marked as the player's
        // when the answer carries no player id.
        row->IsSelf = board->PlayerId > 0 && board->PlayerId == result.PlayerId;
        board->Leaderboard.Add(row);
    }
    _progressStorageService->SaveProgress(false, false, "");
}

void EventLeaderboardProviderService::RemoveLeaderboard(const std::string& eventId) {
    const std::lock_guard lock(_locker);
    // Every board of the event goes, whatever its period. Null entries in the list are skipped and
    // stay.
    Boards().RemoveAll([&](const auto& board) { return board && board->EventId == eventId; });
    _progressStorageService->SaveProgress(true, false, "");
}

void EventLeaderboardProviderService::RemoveLeaderboard(const std::string& eventId,
                                                        std::int64_t startDate,
                                                        std::int64_t endDate) {
    const std::lock_guard lock(_locker);
    // The id and both dates must match exactly, so a board of the same event from another period
    // survives.
    Boards().RemoveAll([&](const auto& board) {
        return board && board->EventId == eventId && board->StartDate == startDate &&
               board->EndDate == endDate;
    });
    if (const auto& firebase = Get::Service<FirebaseService>()) {
        firebase->SendCrashlyticsLog(
            "SaveProgress called from EventLeaderboardProgressProviderService.RemoveLeaderboard "
            "(2): highPriority = true, forceCloudSave = false");
    }
    _progressStorageService->SaveProgress(true, false, "");
}

namespace EventLeaderboardModelExtensions {

bool IsLeaderboardHasServerConnection(const Shared<EventLeaderboardModel>& model) {
    return model && model->PlayerId > 0;
}

DateTime FromFileTimeUtc(std::int64_t fileTime) {
    // File times and ticks are both 100-nanosecond steps and differ only in where they start, so
    // the ticks of 1601 are added. A file time of 10,000,000 is one second past midnight on 1
    // January 1601.
    return DateTime(DateTime(1601, 1, 1).Ticks() + fileTime, DateTimeKind::Utc);
}

std::int64_t ToFileTimeUtc(DateTime time) {
    // The reverse of FromFileTimeUtc. The conversion to UTC comes first, or a local time would be
    // off by its zone's offset.
    return time.ToUniversalTime().Ticks() - DateTime(1601, 1, 1).Ticks();
}

bool IsLeaderboardUpToDate(const EventLeaderboardModel& model) {
    // Compared as ticks, so that a damaged save's time is merely stale. A time ahead of the clock,
    // as after the clock was set back, is stale too: it would keep the board from ever updating.
    const std::int64_t now = ToFileTimeUtc(DateTime::UtcNow());
    // A board stamped exactly five minutes ago still passes, and one stamped a single step later
    // than now doesn't.
    return model.LastUpdateTimestamp <= now && model.LastUpdateTimestamp >= now - FreshFor.Ticks;
}

int GetScoresWithOfflineCorrection(const LeaderboardPosition& position, DateTime timestamp) {
    // A row updated after the timestamp would give negative hours and lose points, so its score is
    // returned unchanged. Otherwise 1000 points at 50 an hour, last updated two and a half hours
    // earlier, become 1125.
    if (position.LastUpdateTime > timestamp) return position.Scores;
    const double hours = (timestamp - position.LastUpdateTime).TotalHours();
    // Another player's rate and time come from the server: a score past the largest number stays
    // the largest, where it would wrap round and rank them last.
    return ToInt(static_cast<double>(position.Scores) + hours * position.OfflineScoresPerHour);
}

int GetPlayerPosition(const EventLeaderboardModel& model) {
    // FindIndex gives -1 when no row is the player's, which turns into 0 here.
    return 1 + model.Leaderboard.FindIndex([](const auto& position) { return position->IsSelf; });
}

std::string GetBucketAnalyticSource(const Shared<EventLeaderboardModel>& model) {
    if (!model) return {};
    return Format("{0}_{1}", model->BucketId, model->BucketConfigId);
}

} // namespace EventLeaderboardModelExtensions

} // namespace Source
