/*
 * Loads the vehicle templates once and spawns pooled copies of them on request. The key is the
 * name of the template's node, not its resource path, so renaming that node changes the id that
 * callers must pass to `SpawnTransport`.
 */
#include "presentation/vehicles/transport_view_spawn_service.h"

#include "core/pools/object_pool_extensions.h"
#include "engine/assets/asset_library.h"
#include "presentation/vehicles/transport_view.h"

namespace Source {

void TransportViewSpawnService::Init() {
    for (const std::string& path : Resources().PathsIn("TransportViews")) {
        if (const auto view = Resources().LoadTemplate<TransportView>(path))
            _templates.Set(view->GetNode().Name(), view);
    }
}

Handle<TransportView> TransportViewSpawnService::SpawnTransport(const std::string& id,
                                                                Vec3 spawnPos) const {
    if (const Handle<TransportView> original = _templates.GetOr(id))
        return ObjectPoolExtensions::Spawn(original, spawnPos);
    Log::Error("No transport view found by id " + id + ".");
    return nullptr;
}

} // namespace Source
