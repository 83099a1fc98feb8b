/*
 * Steps a character once per frame and passes the outcome to its view origin. The walker moves
 * first, the origin then receives position, movement state and action progress, and the timed
 * action advances last. Construction links the walker's waypoints to the origin and records which
 * memory a step will read, which the fetch methods later ask for ahead of time.
 */
#include "characters/base_character.h"

#include "core/services/get.h"
#include "core/settings/settings_linker.h"
#include "engine/base/fetch.h"
#include "world/interactables/view_guard.h"

namespace Source {

namespace {

// Registers the setter of `to` as the listener, so changes flow one way: writing to `to` never
// reaches `from`.
template <class T> void Mirror(const EventVariable<T>& from, EventVariable<T>& to) {
    from.AddListener(&to, &EventVariable<T>::SetValue, true);
}

// Of the character itself, the first bytes, where what a step reads first lies.
constexpr std::size_t CharacterBytesFetched = 256;

} // namespace

void ICharacter::FetchSelf() const { FetchBytes(this, CharacterBytesFetched); }

void ICharacter::FetchParts() const {
    for (const Part& part : _partsReadEachFrame) FetchBytes(part.Start, part.Size);
}

// The raw addresses kept in the parts stay valid because `Movement` and `_origin` are constant
// owning members and cannot be pointed at other objects.
AnyCharacter::AnyCharacter(int id, const Shared<WaypointMovement>& movement,
                           Shared<CharacterViewOrigin> origin)
    : Movement(movement), _origin(std::move(origin)) {
    // The walker is stepped, and its position and state are written to the origin, from its
    // `IsMoving` to its `InteractionProgress`.
    const auto* written = reinterpret_cast<const char*>(&_origin->IsMoving);
    // One past the last field, so that field is counted too. The origin must declare
    // `InteractionProgress` after `IsMoving`; in the other order the difference would be negative
    // and turn into a huge size.
    const auto* writtenEnd = reinterpret_cast<const char*>(&_origin->InteractionProgress + 1);
    _partsReadEachFrame = {Part{movement.Get(), movement->BytesReadEachStep()},
                           Part{written, static_cast<std::size_t>(writtenEnd - written)}};
    _origin->Id = id;
    // Gives the origin the starting place now instead of at the first `Update`.
    _origin->Position.SetValue(Position());
    Mirror(movement->CurrentStartMapWaypoint, _origin->CurrentStartMapWaypoint);
    Mirror(movement->CurrentEndMapWaypoint, _origin->CurrentEndMapWaypoint);
}

// Static, because `BaseCharacter` calls it for a constructor argument, before the object exists.
Shared<WaypointMovement> AnyCharacter::WalkerAt(Vec3 startPos) {
    return Make<WaypointMovement>(startPos, Get::Settings().Gameplay->CharactersWalkSpeed);
}

// The origin is written after the walker's step, so it shows this frame's position, but before the
// action's step, so it shows the progress reached by the previous frame.
void AnyCharacter::Update(float deltaTime, float /*totalTime*/) {
    Movement->Update(deltaTime);
    GuardView([this] { UpdateViewOrigin(); });
    _actionProcessor.Update(deltaTime);
}

void AnyCharacter::UpdateViewOrigin() {
    _origin->Position.SetValue(Position());
    _origin->IsMoving.SetValue(IsMoving());
    _origin->InteractionProgress.SetValue(_actionProcessor.GetActionProgress());
}

// Listeners may drop their references to the character while the signal is raised. The pin keeps
// it alive, since `_origin` is still needed afterwards.
void AnyCharacter::Destroy() {
    const auto self = Pin(this);
    OnNextDestroy.RaiseOnce();
    _origin->Destroy();
}

void AnyCharacter::ProduceIncomeAnimation(float amount, bool isBoosted) const {
    Guarded([&] { _origin->AnimateIncome(amount, isBoosted); });
}

void AnyCharacter::ModifyResource(ResourceType type, float amount) const {
    Guarded([&] { _origin->AnimateResource(type, amount); });
}

} // namespace Source
