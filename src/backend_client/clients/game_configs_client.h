// The game configurations that the back office publishes.
#pragma once

#include "backend_client/clients/client_requests.h"
#include "backend_client/records/configs.h"

namespace ApiClientSdk {

using Corvane::Domain::Master::GameConfigViewModel;
using Corvane::Domain::Worker::GameVersionEditModel;

namespace Interfaces {

// Both operations return a task whose result holds either the list or an `ApiError`, so a caller
// has to check for success before reading the list.
class IGameConfigsApiClient {
public:
    // Virtual so that a client can be destroyed through this interface.
    virtual ~IGameConfigsApiClient() = default;
    virtual ApiTask<List<GameConfigViewModel>>
    GetConfigsAsync(OptionalCancellation cancellationToken = {}) = 0;
    // Needs no signed-in user.
    virtual ApiTask<List<GameConfigViewModel>>
    GetConfigsForBuildAsync(GameVersionEditModel model,
                            OptionalCancellation cancellationToken = {}) = 0;
};

} // namespace Interfaces

using Interfaces::IGameConfigsApiClient;

class GameConfigsApiClientService final : public ApiClientServiceBase,
                                          public IGameConfigsApiClient {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    // The default is repeated because C++ takes default arguments from the static type of the
    // call; without it, callers holding this class would have to pass a token.
    ApiTask<List<GameConfigViewModel>>
    GetConfigsAsync(OptionalCancellation cancellationToken = {}) override;
    ApiTask<List<GameConfigViewModel>>
    GetConfigsForBuildAsync(GameVersionEditModel model,
                            OptionalCancellation cancellationToken = {}) override;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::GameConfigs {
// Hands out the interface, so callers don't depend on the class behind it.
Shared<IGameConfigsApiClient> Create(const Shared<IApiCredential>& apiCredential);
} // namespace ApiClientSdk::ClientServices::GameConfigs
