#include "online/api_version_service.h"

namespace BackendApi {

Routine ApiVersionService::CheckVersion() {
    // TODO(online): once the client has started, await the version state and show its windows
    // through `ShowNewVersionWindow`.
    co_return;
}

} // namespace BackendApi
