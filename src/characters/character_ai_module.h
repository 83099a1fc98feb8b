// The base of what drives one character. The character owns it.
#pragma once

#include "core/events/event_subscriber.h"

namespace Source {

template <class TCharacter> class CharacterAIModule : public EventSubscriber {
public:
    explicit CharacterAIModule(TCharacter& character) : Character(&character) {}

    virtual void Start() {}
    virtual void Update(float /*deltaTime*/, float /*totalTime*/) {}
    virtual void Destroy() { ReleaseSubscriptions(); }

    const Handle<TCharacter> Character;
};

} // namespace Source
