#include "core/time/network_time_helper.h"

#include "core/scene/coroutine_helper.h"
#include "core/time/time_sources.h"
#include "engine/base/clock.h"
#include "engine/platform/deployment_settings.h"
#include "engine/platform/network.h"
#include "online/api_world_time_service.h"

namespace Source::NetworkTimeHelper {

namespace {

constexpr float RetrySeconds = 1.5f;
constexpr int MostDriftSeconds = 4;
constexpr TimeSpan WorldClockTimeout = TimeSpan::Of(0, 0, 0, 10);
constexpr TimeSpan TimeServerTimeout = TimeSpan::Of(0, 0, 0, 3);
// The game keeps trusted times in 32-bit Unix seconds from 1970 on, as the save does, and adds
// days, weeks and the time played since the base to them; a year is far more than any of those.
constexpr TimeSpan Reach = TimeSpan::Of(366, 0, 0, 0);

struct TimeBase {
    DateTime Time;
    TimeSpan UptimeWhenTaken;
};

struct NetworkTimeState : Object {
    std::optional<TimeBase> Base;
    bool IsSync = false;
    bool IsRequested = false;
    float LastCallTime = 0;
    TimeSpan LocalTimeShift;
    Signal<bool> OnNetworkTimeGet;
};

NetworkTimeState& State() { return Global<NetworkTimeState>(); }

// A time before 1970 or near the end of what the save's seconds hold would make the game's own sums
// leave them, so that every trusted second read as the same lowest one; one near either end of the
// calendar would stop every frame. A source that gives one has not answered.
bool IsWithinReach(DateTime utc) {
    const DateTime first = DateTime::UnixEpoch();
    const DateTime last = first.AddSeconds(static_cast<double>(INT32_MAX));
    return utc >= first && last - utc >= Reach;
}

void SetBase(DateTime utc) { State().Base = TimeBase{utc, Clock::Uptime()}; }

void TakeAnswer(const std::optional<DateTime>& utc) {
    if (!utc || !IsWithinReach(*utc)) return;
    SetBase(*utc);
    State().IsSync = true;
}

Task<std::optional<DateTime>> AskBackend() {
    const auto& backend = Get::Service<BackendApi::ApiWorldTimeService>();
    if (!backend) co_return std::nullopt;
    co_return co_await backend->GetWorldTimeAsync();
}

Task<std::optional<DateTime>> AskWorldClock() {
    const HttpRequest request{.Url = Outside<DeploymentSettings>().WorldClockUrl,
                              .Timeout = WorldClockTimeout};
    if (request.Url.empty()) co_return std::nullopt;
    const HttpResponse response = co_await Outside<IHttpClient>().Send(request);
    co_return response.IsSuccess() ? WorldClockTime::TimeIn(response.Body) : std::nullopt;
}

bool HasAnySource() {
    const auto& backend = Get::Service<BackendApi::ApiWorldTimeService>();
    const DeploymentSettings& settings = Outside<DeploymentSettings>();
    return (backend && backend->IsEnabled()) || !settings.WorldClockUrl.empty() ||
           !settings.TimeServer.empty();
}

// Attempts may overlap, so each looks again after every wait.
Task<> AskSources() {
    if (IsSync()) co_return;
    if (!HasAnySource()) co_return TakeAnswer(DateTime::UtcNow());
    TakeAnswer(co_await AskBackend());
    if (IsSync()) co_return;
    TakeAnswer(co_await AskWorldClock());
    if (IsSync()) co_return;
    TakeAnswer(co_await GetNTPNetworkTime());
}

} // namespace

bool IsHaveNotCheatedTime() { return State().Base.has_value(); }

bool IsSync() { return State().IsSync; }

Signal<bool>& OnNetworkTimeGet() { return State().OnNetworkTimeGet; }

DateTime GetTime(bool force) {
    const NetworkTimeState& state = State();
    const DateTime deviceTime = DateTime::UtcNow();
    try {
        if (state.Base) return state.Base->Time + (Clock::Uptime() - state.Base->UptimeWhenTaken);
        if (!state.IsRequested) InitNetworkTime(force);
    } catch (const Error&) {
        // The device's time is still a time.
    }
    return deviceTime;
}

DateTime GetLocalTime(bool /*force*/) {
    const DateTime utc = GetTime(false);
    return utc + State().LocalTimeShift;
}

void InitNetworkTime(bool force) {
    NetworkTimeState& state = State();
    const DateTime now = DateTime::UtcNow();
    state.IsRequested = true;
    state.LocalTimeShift = now.ToLocalTime() - now;
    Run(&state, GetWorldClockApiTimeAsync(force));
    if (!state.IsSync) CoroutineHelper::After(RetrySeconds, [] { InitNetworkTime(false); });
}

Task<> GetWorldClockApiTimeAsync(bool force) {
    if (!force && Clock::Time() - State().LastCallTime < RetrySeconds) co_return;
    State().LastCallTime = Clock::Time();
    try {
        co_await AskSources();
    } catch (const Error&) {
        // A source that fails has not answered; the next attempt starts afresh.
    }
    State().OnNetworkTimeGet(IsHaveNotCheatedTime());
}

Task<std::optional<DateTime>> GetNTPNetworkTime() {
    const List<std::string> address = Split(Outside<DeploymentSettings>().TimeServer, ':');
    const std::optional<int> port = address.Count() == 2 ? ParseInt(address.Last()) : Sntp::Port;
    if (address.IsEmpty() || address.First().empty() || !port || *port < 1 || *port > 65535)
        co_return std::nullopt;
    const std::optional<std::string> answer = co_await Outside<IUdpClient>().Exchange(
        address.First(), *port, Sntp::Request(), TimeServerTimeout);
    co_return answer ? Sntp::TransmitTimeIn(*answer) : std::nullopt;
}

bool CheckIsSystemHaveValidTime(std::int64_t unixTime, int progressDataEnvironmentTicks,
                                std::int64_t generalStatisticCurrentNetworkTime) {
    // The saves keep 32-bit seconds: a time beyond them is none that the game wrote, and as a date
    // it could lie past what the calendar holds, which would stop the start.
    const auto isSavedSeconds = [](std::int64_t seconds) {
        return seconds >= INT32_MIN && seconds <= INT32_MAX;
    };
    if (!isSavedSeconds(unixTime) || !isSavedSeconds(generalStatisticCurrentNetworkTime))
        return false;
    const std::int64_t deviceTime =
        (DateTime::UtcNow() - DateTime::UnixEpoch()).Ticks / TimeSpan::TicksPerSecond;
    const std::int64_t uptimeGap =
        std::abs(std::int64_t{GetNativeTimeSecond()} - progressDataEnvironmentTicks);
    const std::int64_t clockGap = std::abs(deviceTime - unixTime);
    if (std::abs(clockGap - uptimeGap) > MostDriftSeconds) return false;
    const DateTime saved = DateTime::UnixEpoch().AddSeconds(
        static_cast<double>(generalStatisticCurrentNetworkTime + uptimeGap));
    if (!IsWithinReach(saved)) return false;
    SetBase(saved);
    return true;
}

int GetNativeTimeSecond() {
    const auto milliseconds =
        static_cast<std::int32_t>(Clock::Uptime().Ticks / TimeSpan::TicksPerMillisecond);
    return ToInt(static_cast<float>(milliseconds) / 1000);
}

void DisableNetworkTime() {
    SetBase(DateTime::UtcNow());
    Log::Info("Network time disabled");
}

} // namespace Source::NetworkTimeHelper
