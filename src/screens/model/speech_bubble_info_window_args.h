// The guest whose speech bubble was tapped, and what the bubble said.
#pragma once

#include "core/settings/presentation_settings.h"

namespace Source {

class GuestCharacterViewOrigin;

struct SpeechBubbleInfoWindowArgs {
    Shared<GuestCharacterViewOrigin> GuestView;
    Source::SpeechBubbleSettings SpeechBubbleSettings;
};

} // namespace Source
