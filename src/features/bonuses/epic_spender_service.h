// A landmark bonus: some of the guests who check in become big spenders, and everything they pay
// for services is multiplied until they leave. Nothing of it is saved.
#pragma once

#include "core/services/service.h"
#include "state/model/balance/global_records.h"

namespace Source {
class GuestCharacter;
struct EventGuestCharacterCheckin;
struct EventLocationLoaded;
} // namespace Source

namespace Source::Landmarks::Bonuses::EpicSpender {

class EpicSpenderService : public Service {
public:
    void Init() override;

private:
    void CheckAvailability();
    void OnLocationLoaded(const EventLocationLoaded& e);
    void OnGuestCheckin(const EventGuestCharacterCheckin& e);
    void OnLandmarkBuildEnded();
    void Roll(const Shared<GuestCharacter>& guest);

    // A guest who wins twice is listed twice.
    List<Shared<GuestCharacter>> _epicSpenderCharacters;
    bool _isActive = false;
    int _maxEpicSpendersCount = 0;
    EpicSpenderData _data;
};

} // namespace Source::Landmarks::Bonuses::EpicSpender

namespace Source {
using Landmarks::Bonuses::EpicSpender::EpicSpenderService;
}
