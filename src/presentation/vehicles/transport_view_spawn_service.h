// Hands out the pooled views of the guests' vehicles, by the name of their template.
#pragma once

#include "core/services/service.h"

namespace Source {

class TransportView;

class TransportViewSpawnService : public Service {
public:
    void Init() override;

    // None for an id without a template.
    Handle<TransportView> SpawnTransport(const std::string& id, Vec3 spawnPos) const;

private:
    Map<std::string, Handle<TransportView>> _templates;
};

} // namespace Source
