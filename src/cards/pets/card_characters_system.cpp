#include "cards/pets/card_characters_system.h"

namespace Source {

void CardCharactersSystem::OnPetsChanged(const List<Shared<Card>>&) {
    // TODO(cards): spawn the owned pets.
}

} // namespace Source
