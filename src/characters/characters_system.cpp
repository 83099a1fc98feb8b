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

namespace {

// How many characters ahead of the one stepped its memory is asked for: first the character, then,
// once that may have come, the objects it points to.
constexpr int FetchSelfAhead = 8;
constexpr int FetchPartsAhead = 4;

} // namespace

void CharactersSystem::Update(float deltaTime, float totalTime) {
    DropDestroyed();
    // By index, because one character's step may spawn another.
    for (int i = 0; i < _characters.Count(); ++i) {
        if (i + FetchSelfAhead < _characters.Count()) _characters[i + FetchSelfAhead]->FetchSelf();
        if (i + FetchPartsAhead < _characters.Count())
            _characters[i + FetchPartsAhead]->FetchParts();
        ICharacter& character = *_characters[i];
        character.Update(deltaTime, totalTime);
    }
}

// In one pass, however many went: when a crowd leaves together, removing each by a search of its
// own cost as much as the crowd squared.
void CharactersSystem::DropDestroyed() {
    if (_charactersToRemove.IsEmpty()) return;
    _gone.clear();
    for (const Shared<ICharacter>& character : _charactersToRemove)
        _gone.push_back(character.Get());
    std::ranges::sort(_gone);
    _characters.RemoveAll([&](const Shared<ICharacter>& character) {
        return std::ranges::binary_search(_gone, character.Get());
    });
    _charactersToRemove.Clear();
    _gone.clear();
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
