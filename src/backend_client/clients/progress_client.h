// The cloud copy of a player's progress. The backend serves two games; their clients differ only
// in the root path of their endpoints.
#pragma once

#include "backend_client/clients/client_requests.h"

namespace ApiClientSdk {

using Corvane::Domain::Worker::InstallationDataEditModel;
using Corvane::Domain::Worker::PlayerProgressEditModel;
using Corvane::Domain::Worker::PlayerProgressViewModel;

namespace Interfaces {

class IProgressApiClient {
public:
    virtual ~IProgressApiClient() = default;
    virtual ApiTask<Shared<PlayerProgressViewModel>>
    GetProgressAsync(OptionalCancellation cancellationToken = {}) = 0;
    // The backend's copy when it differs or must win; no record when the sent one is current.
    virtual ApiTask<Shared<PlayerProgressViewModel>>
    SendProgressAsync(PlayerProgressEditModel progress,
                      OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void> ForceDeleteProgressAsync(OptionalCancellation cancellationToken = {}) = 0;
    virtual ApiTask<Void>
    SendInstallationDataAsync(InstallationDataEditModel installationData,
                              OptionalCancellation cancellationToken = {}) = 0;
};

// This game's copy.
class IHartholdProgressApiClient : public IProgressApiClient {};
// The other game's copy; this game never makes its client.
class IMossburrowProgressApiClient : public IProgressApiClient {};

} // namespace Interfaces

using Interfaces::IHartholdProgressApiClient;
using Interfaces::IMossburrowProgressApiClient;
using Interfaces::IProgressApiClient;

class ProgressApiClientServiceBase : public ApiClientServiceBase {
public:
    using ApiClientServiceBase::ApiClientServiceBase;

    // The same path for both games.
    virtual ApiTask<Void> SendInstallationDataAsync(InstallationDataEditModel installationData,
                                                    OptionalCancellation cancellationToken = {});

protected:
    ApiTask<Shared<PlayerProgressViewModel>>
    GetProgressAsync(const char* endpoint, OptionalCancellation cancellationToken);
    ApiTask<Shared<PlayerProgressViewModel>>
    SendProgressAsync(const char* endpoint, PlayerProgressEditModel progress,
                      OptionalCancellation cancellationToken);
    ApiTask<Void> ForceDeleteProgressAsync(const char* endpoint,
                                           OptionalCancellation cancellationToken);
};

// One game's client: the base's requests on that game's paths.
template <class GameClient>
class GameProgressApiClientService final : public ProgressApiClientServiceBase, public GameClient {
public:
    GameProgressApiClientService(const Shared<IApiCredential>& credential, const char* root,
                                 const char* forceDelete)
        : ProgressApiClientServiceBase(credential), _root(root), _forceDelete(forceDelete) {}

    ApiTask<Shared<PlayerProgressViewModel>>
    GetProgressAsync(OptionalCancellation cancellationToken = {}) override {
        return ProgressApiClientServiceBase::GetProgressAsync(_root, std::move(cancellationToken));
    }
    ApiTask<Shared<PlayerProgressViewModel>>
    SendProgressAsync(PlayerProgressEditModel progress,
                      OptionalCancellation cancellationToken = {}) override {
        return ProgressApiClientServiceBase::SendProgressAsync(_root, std::move(progress),
                                                               std::move(cancellationToken));
    }
    ApiTask<Void> ForceDeleteProgressAsync(OptionalCancellation cancellationToken = {}) override {
        return ProgressApiClientServiceBase::ForceDeleteProgressAsync(_forceDelete,
                                                                      std::move(cancellationToken));
    }
    ApiTask<Void> SendInstallationDataAsync(InstallationDataEditModel installationData,
                                            OptionalCancellation cancellationToken = {}) override {
        return ProgressApiClientServiceBase::SendInstallationDataAsync(
            std::move(installationData), std::move(cancellationToken));
    }

private:
    const char* _root;
    const char* _forceDelete;
};

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices::Progress {
Shared<IHartholdProgressApiClient> CreateHarthold(const Shared<IApiCredential>& credential);
Shared<IMossburrowProgressApiClient> CreateMossburrow(const Shared<IApiCredential>& credential);
} // namespace ApiClientSdk::ClientServices::Progress
