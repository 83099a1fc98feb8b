// A guest has something to say. Published on the view bus.
#pragma once

#include "core/events/event_base.h"
#include "core/settings/presentation_settings.h"

namespace Source {

class GuestCharacterAI;

struct EventSpeechBubbleTriggered : EventBase {
    Handle<GuestCharacterAI> GuestCharacterAi;
    SpeechBubbleSettings Settings;
};

} // namespace Source
