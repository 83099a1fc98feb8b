#include "characters/characters_system.h"

#include "characters/model/character_events.h"
#include "world/model/events/location_events.h"

namespace Source {

void CharactersSystem::Init() {
    Subscribe<EventLocationUnloaded>(&CharactersSystem::OnLocationUnloaded);
}

void CharactersSystem::Enlist(const Shared<ICharacter>& character,
                              const Handle<ICharacterView>& view) {
    character->OnNextDestroy.Add(
        this, [this, gone = character.Get()] { _charactersToRemove.Add(Pin(gone)); });
    _characters.Add(character);
    Publish(EventCharacterSpawned{.Character = character, .View = view});
}

void CharactersSystem::Update(float deltaTime, float totalTime) {
    for (const Shared<ICharacter>& character : _charactersToRemove) _characters.Remove(character);
    _charactersToRemove.Clear();
    // By index, because one character's step may spawn another.
    for (int i = 0; i < _characters.Count(); ++i) {
        ICharacter& character = *_characters[i];
        character.Update(deltaTime, totalTime);
    }
}

void CharactersSystem::OnLocationUnloaded() {
    _isUnloading = true;
    for (const Shared<ICharacter>& character : List(_characters)) {
        if (!_charactersToRemove.Contains(character)) Guarded([&] { character->Destroy(); });
    }
    _isUnloading = false;
    _characters.Clear();
    _charactersToRemove.Clear();
}

} // namespace Source
