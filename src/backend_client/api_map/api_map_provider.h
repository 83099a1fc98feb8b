// Where each host of the backend is. At start the provider asks the balancer for the current API
// map, once, and keeps the built-in map of its environment when that fails; every address it hands
// out holds for the provider's whole life, the chosen worker included.
#pragma once

#include "backend_client/requests/request_service.h"

namespace ApiClientSdk {

ENGINE_ENUM(ApiEnvironment, Local = 0, Development = 1, Production = 2);

using Corvane::Domain::Balancer::ApiMapViewModel;
using Corvane::Domain::Balancer::ApiRootEndpoint;

namespace Interfaces {

// Each waits until the map is known, and then always gives the same address.
class IApiMapProvider {
public:
    virtual ~IApiMapProvider() = default;
    virtual Task<std::string> GetBalancerAsync() = 0;
    virtual Task<std::string> GetIdentityAsync() = 0;
    virtual Task<std::string> GetMasterAsync() = 0;
    virtual Task<std::string> GetWorkerAsync() = 0;
    virtual Task<std::string> GetChatWebApiAsync() = 0;
    virtual Task<std::string> GetChatSocketAsync() = 0;
};

} // namespace Interfaces

using Interfaces::IApiMapProvider;

class ApiMapProvider final : public Object, public IApiMapProvider {
public:
    static constexpr float MapRequestSeconds = 5;

    // Asks for the map at once, unless the built-in map names no balancer.
    ApiMapProvider(bool isEngineClient,
                   Shared<IInternetReachabilityProvider> internetReachabilityProvider,
                   ApiEnvironment environment, std::optional<ApiMapViewModel> defaultApiMap);

    Task<std::string> GetBalancerAsync() override;
    Task<std::string> GetIdentityAsync() override;
    Task<std::string> GetMasterAsync() override;
    Task<std::string> GetWorkerAsync() override;
    Task<std::string> GetChatWebApiAsync() override;
    Task<std::string> GetChatSocketAsync() override;

    // A worker of weight w out of a total W is chosen with chance w / W; with all weights 0, the
    // last one. Throws an ArgumentError for an empty list.
    static int GetWorkerIndex(const List<ApiRootEndpoint>& workers);

    struct State;

private:
    Shared<State> _state;
};

// The maps of the deployment settings.
namespace DefaultApiMapProvider {
ApiMapViewModel LocalApiMap();
ApiMapViewModel DevelopmentApiMap();
ApiMapViewModel ProductionApiMap();
Map<ApiEnvironment, ApiMapViewModel> ApiMaps();
// The local map for an environment that has none.
ApiMapViewModel GetApiMap(ApiEnvironment environment);
} // namespace DefaultApiMapProvider

} // namespace ApiClientSdk
