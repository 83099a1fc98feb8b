#include "backend_client/clients/progress_client.h"

namespace ApiClientSdk {

using namespace ClientRequests;

ApiTask<Shared<PlayerProgressViewModel>>
ProgressApiClientServiceBase::GetProgressAsync(const char* endpoint, OptionalCancellation token) {
    return Unchanged(
        Exchange<Shared<PlayerProgressViewModel>>(*this, {.Path = endpoint}, std::move(token)));
}

ApiTask<Shared<PlayerProgressViewModel>> ProgressApiClientServiceBase::SendProgressAsync(
    const char* endpoint, PlayerProgressEditModel progress, OptionalCancellation token) {
    return Unchanged(Exchange<Shared<PlayerProgressViewModel>>(
        *this, {.Method = HttpMethod::Post, .Path = endpoint, .Json = JsonOf(progress)},
        std::move(token)));
}

ApiTask<Void> ProgressApiClientServiceBase::ForceDeleteProgressAsync(const char* endpoint,
                                                                     OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(*this, {.Method = HttpMethod::Delete, .Path = endpoint},
                                            std::move(token)));
}

ApiTask<Void>
ProgressApiClientServiceBase::SendInstallationDataAsync(InstallationDataEditModel installationData,
                                                        OptionalCancellation token) {
    return NoRecord(Exchange<EmptyResponse>(*this,
                                            {.Method = HttpMethod::Post,
                                             .Path = Endpoints::Progress::InstallationData,
                                             .Json = JsonOf(installationData)},
                                            std::move(token)));
}

// This game's copy.

ApiTask<Shared<PlayerProgressViewModel>>
HartholdProgressApiClientService::GetProgressAsync(OptionalCancellation token) {
    return ProgressApiClientServiceBase::GetProgressAsync(Endpoints::Progress::Harthold::Root,
                                                          std::move(token));
}

ApiTask<Shared<PlayerProgressViewModel>>
HartholdProgressApiClientService::SendProgressAsync(PlayerProgressEditModel progress,
                                                    OptionalCancellation token) {
    return ProgressApiClientServiceBase::SendProgressAsync(Endpoints::Progress::Harthold::Root,
                                                           std::move(progress), std::move(token));
}

ApiTask<Void>
HartholdProgressApiClientService::ForceDeleteProgressAsync(OptionalCancellation token) {
    return ProgressApiClientServiceBase::ForceDeleteProgressAsync(
        Endpoints::Progress::Harthold::ForceDelete, std::move(token));
}

ApiTask<Void>
HartholdProgressApiClientService::SendInstallationDataAsync(InstallationDataEditModel data,
                                                            OptionalCancellation token) {
    return ProgressApiClientServiceBase::SendInstallationDataAsync(std::move(data),
                                                                   std::move(token));
}

// The other game's copy.

ApiTask<Shared<PlayerProgressViewModel>>
MossburrowProgressApiClientService::GetProgressAsync(OptionalCancellation token) {
    return ProgressApiClientServiceBase::GetProgressAsync(Endpoints::Progress::Mossburrow::Root,
                                                          std::move(token));
}

ApiTask<Shared<PlayerProgressViewModel>>
MossburrowProgressApiClientService::SendProgressAsync(PlayerProgressEditModel progress,
                                                      OptionalCancellation token) {
    return ProgressApiClientServiceBase::SendProgressAsync(Endpoints::Progress::Mossburrow::Root,
                                                           std::move(progress), std::move(token));
}

ApiTask<Void>
MossburrowProgressApiClientService::ForceDeleteProgressAsync(OptionalCancellation token) {
    return ProgressApiClientServiceBase::ForceDeleteProgressAsync(
        Endpoints::Progress::Mossburrow::ForceDelete, std::move(token));
}

ApiTask<Void>
MossburrowProgressApiClientService::SendInstallationDataAsync(InstallationDataEditModel data,
                                                              OptionalCancellation token) {
    return ProgressApiClientServiceBase::SendInstallationDataAsync(std::move(data),
                                                                   std::move(token));
}

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

Shared<IHartholdProgressApiClient>
Progress::CreateHarthold(const Shared<IApiCredential>& credential) {
    return Make<HartholdProgressApiClientService>(credential);
}
Shared<IMossburrowProgressApiClient>
Progress::CreateMossburrow(const Shared<IApiCredential>& credential) {
    return Make<MossburrowProgressApiClientService>(credential);
}

} // namespace ApiClientSdk::ClientServices
