// Gives characters their ids, steps them every frame, and destroys them when the location unloads.
#pragma once

#include "characters/base_character.h"
#include "characters/views/character_view.h"
#include "core/services/service.h"

namespace Source {

namespace CharacterFactory {

// A character without a view, or with a view of another kind, works the same.
template <class T, class... Args>
Shared<T> CreateCharacter(int id, Vec3 pos, const Handle<ICharacterView>& view, Args... args) {
    const Shared<T> character = Make<T>(id, pos, args...);
    if (const auto fitting = view.As<GenericCharacterView<typename T::ViewOriginType>>()) {
        fitting->SetOrigin(character->ViewOrigin);
    }
    if constexpr (requires { character->SetCurrentView(view); }) character->SetCurrentView(view);
    return character;
}

} // namespace CharacterFactory

class CharactersSystem : public Service {
public:
    void Init() override;
    void Update(float deltaTime, float totalTime) override;

    // `args` go to the constructor of the kind.
    template <class T, class... Args>
    Shared<T> SpawnCharacter(Vec3 pos, const Handle<ICharacterView>& view, Args... args) {
        const auto character =
            CharacterFactory::CreateCharacter<T>(_runtimeUniqueId++, pos, view, args...);
        Enlist(character, view);
        return character;
    }
    // A destroyed character counts until the next frame.
    int GetCharactersCount() const { return _characters.Count(); }
    // True while everyone is being destroyed with the location.
    bool IsUnloading() const { return _isUnloading; }

private:
    void Enlist(const Shared<ICharacter>& character, const Handle<ICharacterView>& view);
    void OnLocationUnloaded();
    void DropDestroyed();

    // In spawn order.
    List<Shared<ICharacter>> _characters;
    List<Shared<ICharacter>> _charactersToRemove;
    // Kept from frame to frame: asking for a block this large right after a crowd's memory was
    // given back makes the allocator sort out all of it at once, which cost a third of such a
    // frame.
    std::vector<const ICharacter*> _gone;
    int _runtimeUniqueId = 0;
    bool _isUnloading = false;
};

} // namespace Source
