// Decides what a guest says after trying to use a building, and keeps the count of the bubbles that
// the player has tapped. The guest's world widget shows the bubble.
#pragma once

#include "core/services/service.h"
#include "core/settings/presentation_settings.h"
#include "world/model/interactable_types.h"

namespace Source {

class Building;
class GuestCharacterAI;
enum class GuestActionResult;

// One attempt of a guest, as far as it matters to what the guest says.
struct GuestAttempt {
    GuestActionResult Result{};
    // Real time since the attempt began.
    TimeSpan QueueTime;
    int PartySize = 1;
    InteractableObjectActorType Actor{};
    InteractableObjectActionType Action{};
};

class SpeechBubbleService : public Service {
public:
    void Init() override;

    void SpeechBubbleTriggerByInteractable(const Shared<Building>& building,
                                           const Handle<GuestCharacterAI>& guest,
                                           GuestActionResult result, TimeSpan queueTime);

    // Nothing when the guest keeps quiet. Complaints and check-ins always show; praise is by
    // chance.
    static std::optional<SpeechBubbleSettings> ChooseBubble(const Shared<Building>& building,
                                                            const GuestAttempt& attempt);
};

} // namespace Source
