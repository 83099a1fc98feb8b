// Schedules the rich visitor's calls, brings his car and lets him out. His offer is the ads'
// matter.
#pragma once

#include "core/services/service.h"

namespace Source {

class RichGuyCharacter;
class RichGuyTransport;
struct EventRequestBlockRichGuyLeaving;
struct EventTutorialModuleChanged;

class RichGuyCharactersSystem : public Service {
public:
    void Init() override;

    // True while the offer's window holds him back.
    bool IsRichGuyLeavingBlocked() const { return !_richGuyLeavingBlockers.IsEmpty(); }
    // In game time; none during a visit.
    std::optional<TimeSpan> NextSpawnTime() const { return _nextSpawnTime; }

    void TrySpawn(TimeSpan gameTime);
    // In game minutes. Without an interval, one is drawn from the publisher's configuration.
    void StartNextSpawn(std::optional<int> customInterval = {});
    void StopOffering();

private:
    void OnLocationLoaded();
    void OnLocationUnloaded();
    void OnTutorialModuleChanged(const EventTutorialModuleChanged& e);
    void OnBlockRequest(const EventRequestBlockRichGuyLeaving& e);
    void SpawnVisitor(const Handle<RichGuyTransport>& transport);
    void OnStoppedOffering(const RichGuyCharacter* visitor);
    void OnVisitorDestroyed(const RichGuyCharacter* visitor,
                            const Handle<RichGuyTransport>& transport);

    std::optional<TimeSpan> _nextSpawnTime;
    List<Shared<RichGuyCharacter>> _spawnedList;
    List<Shared<RichGuyCharacter>> _offeringCharacters;
    List<RoutineHandle> _characterSpawnCoroutines;
    Set<Handle<RichGuyTransport>> _transports;
    Set<const void*> _richGuyLeavingBlockers;
};

} // namespace Source
