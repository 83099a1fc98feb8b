// Creates vehicles, steps them every frame, and destroys them when the location unloads.
#pragma once

#include "core/services/service.h"
#include "world/model/transport_economy_data.h"

namespace Source {

class Transport;
class TransportView;

class TransportSystem : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // None for an unknown type. The view may be missing.
    Shared<Transport> SpawnTransport(Vec3 spawnPos, const std::string& id,
                                     const Handle<TransportView>& view);
    const List<Shared<Transport>>& Transports() const { return _transports; }

private:
    void LoadTransportData();
    void OnLocationUnloaded();

    Map<std::string, TransportEconomyData> _transportDataLookup;
    List<Shared<Transport>> _transports;
    int _runtimeUniqueId = 0;
};

} // namespace Source
