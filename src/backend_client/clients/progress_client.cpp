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

} // namespace ApiClientSdk

namespace ApiClientSdk::ClientServices {

Shared<IHartholdProgressApiClient>
Progress::CreateHarthold(const Shared<IApiCredential>& credential) {
    return Make<GameProgressApiClientService<IHartholdProgressApiClient>>(
        credential, Endpoints::Progress::Harthold::Root,
        Endpoints::Progress::Harthold::ForceDelete);
}
Shared<IMossburrowProgressApiClient>
Progress::CreateMossburrow(const Shared<IApiCredential>& credential) {
    return Make<GameProgressApiClientService<IMossburrowProgressApiClient>>(
        credential, Endpoints::Progress::Mossburrow::Root,
        Endpoints::Progress::Mossburrow::ForceDelete);
}

} // namespace ApiClientSdk::ClientServices
