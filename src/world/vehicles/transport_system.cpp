/*
 * Keeps the list of vehicles, each made from type data that is copied out of the economy when
 * progress loads; until then SpawnTransport finds no type. A vehicle that was destroyed stays in
 * the list until the next Update drops it, so a reader of Transports may still meet it.
 */
#include "world/vehicles/transport_system.h"

#include "presentation/vehicles/transport_view.h"
#include "state/model/balance/global_economy.h"
#include "state/model/events/progress_events.h"
#include "world/model/events/location_events.h"
#include "world/vehicles/transport.h"

namespace Source {

void TransportSystem::Init() {
    Subscribe<EventProgressLoaded>(&TransportSystem::LoadTransportData);
    Subscribe<EventLocationUnloaded>(&TransportSystem::OnLocationUnloaded);
}

void TransportSystem::LoadTransportData() {
    _transportDataLookup.Clear();
    for (const Shared<TransportEconomyData>& data : Get::GlobalEconomy().TransportItems) {
        _transportDataLookup.Add(data->Name, *data);
    }
}

Shared<Transport> TransportSystem::SpawnTransport(Vec3 spawnPos, const std::string& id,
                                                  const Handle<TransportView>& view) {
    const TransportEconomyData* data = _transportDataLookup.Find(id);
    if (!data) return nullptr;
    // The id goes on counting when a location unloads, so vehicles of different locations do not
    // share one.
    const auto transport = Make<Transport>(_runtimeUniqueId++, *data, spawnPos, view);
    if (view) view->SetOrigin(transport->ViewOrigin);
    _transports.Add(transport);
    return transport;
}

// The walk is over a copy: the end of a move may spawn or destroy vehicles.
void TransportSystem::Update(float deltaTime, float totalTime) {
    _transports.RemoveAll([](const auto& transport) { return transport->IsDestroyed(); });
    // A vehicle spawned during the walk gets its first step in the next frame.
    for (const auto& transport : List(_transports)) transport->Update(deltaTime, totalTime);
}

void TransportSystem::OnLocationUnloaded() {
    // The list is emptied first, so a listener to OnDestroy finds no vehicle of the old location
    // in it.
    for (const auto& transport : std::exchange(_transports, {})) transport->Destroy();
}

} // namespace Source
