// What everyone who moves about a location shares: a walker, one timed action, and a view origin
// through which the picture follows.
#pragma once

#include "characters/character_action_processor.h"
#include "characters/model/character_view_origin.h"
#include "characters/movement/waypoint_movement.h"

namespace Source {

class ICharacter : public Object {
public:
    virtual int Id() const = 0;
    virtual void Update(float deltaTime, float totalTime) = 0;
    virtual CharacterActionProcessor& ActionProcessor() = 0;
    virtual void Destroy() = 0;

    // Raised once.
    Signal<> OnNextDestroy;
    float IncomeBonus = 1;

    // Only hints to the processor, which change nothing: the memory that `Update` reads first, the
    // character itself and then the objects it steps, asked for a few characters ahead, so that a
    // walk over a crowd does not wait on each character in turn.
    void FetchSelf() const;
    void FetchParts() const;

protected:
    struct Part {
        const void* Start = nullptr;
        std::size_t Size = 0;
    };
    // What every `Update` reads elsewhere.
    std::array<Part, 2> _partsReadEachFrame{};
};

// What `BaseCharacter` does for every kind of origin.
class AnyCharacter : public ICharacter {
public:
    int Id() const override { return _origin->Id; }
    void Update(float deltaTime, float totalTime) override;
    CharacterActionProcessor& ActionProcessor() override { return _actionProcessor; }
    void Destroy() override;

    Vec3 Position() const { return Movement->CurrentPosition(); }
    virtual bool IsMoving() const { return Movement->IsMoving(); }

    // Both only show something; the caller changes the wallet or the stock.
    void ProduceIncomeAnimation(float amount, bool isBoosted) const;
    void ModifyResource(ResourceType type, float amount) const;

    const Shared<IMovement> Movement;

protected:
    AnyCharacter(int id, const Shared<WaypointMovement>& movement,
                 Shared<CharacterViewOrigin> origin);

    static Shared<WaypointMovement> WalkerAt(Vec3 startPos);
    virtual void UpdateViewOrigin();

    const Shared<CharacterViewOrigin> _origin;

private:
    CharacterActionProcessor _actionProcessor;
};

template <class TViewOrigin> class BaseCharacter : public AnyCharacter {
public:
    using ViewOriginType = TViewOrigin;

    const Shared<TViewOrigin> ViewOrigin = _origin.template As<TViewOrigin>();

protected:
    BaseCharacter(int id, Vec3 startPos) : BaseCharacter(id, WalkerAt(startPos)) {}
    BaseCharacter(int id, const Shared<WaypointMovement>& movement)
        : AnyCharacter(id, movement, CreateViewOrigin()) {}

private:
    static Shared<TViewOrigin> CreateViewOrigin() { return Make<TViewOrigin>(); }
};

} // namespace Source
