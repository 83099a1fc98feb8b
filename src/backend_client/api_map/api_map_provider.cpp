/*
 * Settles every backend address once per provider and hands it out through tasks. The constructor
 * picks a fallback map, checks it and starts a routine, which may replace that map with the
 * balancer's and then completes one completion source per address. The getters return the results
 * of those sources, so they may be called before the answer is in. Provider and routine share one
 * state object, and both rely on its map having passed `IsUsable` before a worker is drawn from
 * it.
 */
#include "backend_client/api_map/api_map_provider.h"

#include "backend_client/http/api_request_extensions.h"
#include "engine/async/waits.h"
#include "engine/base/random.h"
#include "engine/platform/deployment_settings.h"

namespace ApiClientSdk {

namespace {

using Corvane::Domain::Balancer::ApiMapViewModel;

constexpr const char* ApiMapEndpoint = "/v1/apis";

// A map from the settings; one that names no worker gets one without an address, so that every
// built-in map has exactly one.
ApiMapViewModel ParseMap(std::string_view setting, const std::string& text) {
    ApiMapViewModel map;
    try {
        // A blank setting is no error: the map keeps its defaults and gets its single worker
        // below.
        if (!IsBlank(text)) map = FromJsonText<ApiMapViewModel>(text);
    } catch (const FormatError& e) {
        throw FormatError(
            Format("The setting {0} is no API map: {1}", std::string(setting), e.what()));
    }
    // The weight of 1 is not negative, so this worker passes `IsUsable`; without it the
    // constructor would throw for a blank setting.
    if (!map.Workers || map.Workers->IsEmpty()) map.Workers = List<ApiRootEndpoint>{{{}, 1}};
    return map;
}

// The balancer's map is used only when it lets a worker be chosen.
bool IsUsable(const ApiMapViewModel& map) {
    // A negative weight would make the running sum in `GetWorkerIndex` step back, so that the
    // workers' ranges overlap. Weights of 0 are let through, even when all are 0.
    return map.Workers && !map.Workers->IsEmpty() &&
           !map.Workers->Any([](const ApiRootEndpoint& worker) { return worker.Weight < 0; });
}

} // namespace

struct ApiMapProvider::State : Object {
    Shared<IRequestService> RequestService;
    ApiMapViewModel ApiMap;
    Completion<std::string> BalancerCompletionSource;
    Completion<std::string> IdentityCompletionSource;
    Completion<std::string> MasterCompletionSource;
    Completion<std::string> WorkerCompletionSource;
    Completion<std::string> ChatWebApiCompletionSource;
    Completion<std::string> ChatSocketCompletionSource;
    int WorkerIndex = 0;
};

namespace {

using ProviderState = ApiMapProvider::State;

// Ends the wait of every getter. An address missing from the map becomes an empty string, so its
// callers get a value instead of waiting on.
void Resolve(ProviderState& state) {
    const ApiMapViewModel& map = state.ApiMap;
    state.BalancerCompletionSource.Set(map.Balancer.value_or(""));
    state.IdentityCompletionSource.Set(map.Identity.value_or(""));
    state.MasterCompletionSource.Set(map.Master.value_or(""));
    // Drawn once for all callers of `GetWorkerAsync`. The list is dereferenced unchecked, which
    // holds because the built-in map and a balancer's map both pass `IsUsable` first.
    state.WorkerIndex = ApiMapProvider::GetWorkerIndex(*map.Workers);
    state.WorkerCompletionSource.Set((*map.Workers)[state.WorkerIndex].Uri.value_or(""));
    state.ChatWebApiCompletionSource.Set(map.ChatWebApi.value_or(""));
    state.ChatSocketCompletionSource.Set(map.ChatSocket.value_or(""));
}

// Takes the state by value, so that the coroutine keeps it alive across its waits.
Routine RequestApiMapAsync(Shared<ProviderState> state) {
    const std::string balancer = state->ApiMap.Balancer.value_or("");
    if (!IsBlank(balancer)) {
        // Limits the wait to `MapRequestSeconds`, 5 seconds: until this request ends, every caller
        // that needs an address is held up too.
        const CancellationToken timeout;
        const RoutineHandle timer =
            Run(state, CallAfter(RealSeconds(ApiMapProvider::MapRequestSeconds),
                                 {Owner::Everlasting(), [timeout] { timeout.Cancel(); }}));
        const auto builder = Make<ApiRequestBuilder>(
            UriExtensions::BuildUri(balancer, ApiMapEndpoint), HttpMethod::Get);
        const auto response = co_await state->RequestService->RequestAsync<Shared<ApiMapViewModel>>(
            builder, false, timeout);
        timer.Stop();
        const auto& log = ClientServices::Logging::Logger();
        // The balancer's map replaces the built-in one as a whole. An address that it leaves out
        // ends up empty and is not filled in from the built-in map.
        if (response.IsSuccess() && response.Value() && IsUsable(*response.Value())) {
            state->ApiMap = *response.Value();
        } else if (response.IsSuccess()) {
            log->LogError("RequestApiMapAsync: the map names no worker that can be chosen",
                          response.Value());
        } else if (response.IsFailure()) {
            // A failed request is only logged; the built-in map stays in place for `Resolve`.
            log->LogError(Format("RequestApiMapAsync: {0}", response.Error().ToString()),
                          response.Error());
        } else {
            log->LogCritical(RequestLog::OutOfRangeFailure("response").Error.value_or(""));
        }
    }
    // Stands outside the condition, so that it also runs without a balancer and after a failed
    // request. It has to follow the replacement of the map, since the addresses are set from
    // whatever map is there now.
    Resolve(*state);
}

} // namespace

ApiMapProvider::ApiMapProvider(bool isEngineClient,
                               Shared<IInternetReachabilityProvider> internetReachabilityProvider,
                               ApiEnvironment environment,
                               std::optional<ApiMapViewModel> defaultApiMap)
    : _state(Make<State>()) {
    // Made without an auth service: a token request itself waits for `GetIdentityAsync`, which is
    // not answered until this routine has ended.
    _state->RequestService =
        Make<ApiClientSdk::RequestService>(nullptr, isEngineClient, internetReachabilityProvider);
    // A map given by the caller wins, and the deployment settings are then not read at all.
    _state->ApiMap = defaultApiMap ? *defaultApiMap : DefaultApiMapProvider::GetApiMap(environment);
    // Checked before the routine starts, because `Resolve` draws from this map whenever the
    // balancer brings no better one.
    if (!IsUsable(_state->ApiMap)) throw ArgumentError("The default API map names no worker");
    Run(_state, RequestApiMapAsync(_state));
}

Task<std::string> ApiMapProvider::GetBalancerAsync() {
    return _state->BalancerCompletionSource.Result();
}
Task<std::string> ApiMapProvider::GetIdentityAsync() {
    return _state->IdentityCompletionSource.Result();
}
Task<std::string> ApiMapProvider::GetMasterAsync() {
    return _state->MasterCompletionSource.Result();
}
Task<std::string> ApiMapProvider::GetWorkerAsync() {
    return _state->WorkerCompletionSource.Result();
}
Task<std::string> ApiMapProvider::GetChatWebApiAsync() {
    return _state->ChatWebApiCompletionSource.Result();
}
Task<std::string> ApiMapProvider::GetChatSocketAsync() {
    return _state->ChatSocketCompletionSource.Result();
}

int ApiMapProvider::GetWorkerIndex(const List<ApiRootEndpoint>& workers) {
    if (workers.IsEmpty()) throw ArgumentError("There is no worker to choose");
    // A single worker is taken without a draw, whatever its weight.
    if (workers.Count() < 2) return 0;
    // Summed wide: the balancer may give each worker a weight as large as a number can be.
    std::int64_t total = 0;
    for (const ApiRootEndpoint& worker : workers) total += worker.Weight;
    const std::int64_t drawn = Random::Below(total);
    std::int64_t sum = 0;
    for (int i = 0; i < workers.Count(); ++i) {
        // Each worker owns the half-open range from the sum before it up to that sum plus its
        // weight. Weights 1, 3 and 0 give a total of 4: a draw of 0 picks index 0, draws of 1 to 3
        // pick index 1, and index 2 has an empty range.
        if (sum <= drawn && drawn < sum + workers[i].Weight) return i;
        sum += workers[i].Weight;
    }
    // Reached when no range holds the draw, as when all weights are 0.
    return workers.Count() - 1;
}

namespace DefaultApiMapProvider {

ApiMapViewModel LocalApiMap() {
    return ParseMap("BackendLocalApiMap", Outside<DeploymentSettings>().BackendLocalApiMap);
}

ApiMapViewModel DevelopmentApiMap() {
    return ParseMap("BackendDevelopmentApiMap",
                    Outside<DeploymentSettings>().BackendDevelopmentApiMap);
}

ApiMapViewModel ProductionApiMap() {
    return ParseMap("BackendProductionApiMap",
                    Outside<DeploymentSettings>().BackendProductionApiMap);
}

// Parses all three settings at each call, so a malformed one throws even when another environment
// is wanted.
Map<ApiEnvironment, ApiMapViewModel> ApiMaps() {
    return {{ApiEnvironment::Local, LocalApiMap()},
            {ApiEnvironment::Development, DevelopmentApiMap()},
            {ApiEnvironment::Production, ProductionApiMap()}};
}

ApiMapViewModel GetApiMap(ApiEnvironment environment) {
    // The fallback is an ordinary argument and is built even when the environment has a map of its
    // own.
    return ApiMaps().GetOr(environment, LocalApiMap());
}

} // namespace DefaultApiMapProvider

} // namespace ApiClientSdk
