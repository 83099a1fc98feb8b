// Things in the world that the player taps, besides buildings and their signs.
#pragma once

#include "core/events/buses.h"
#include "engine/assets/bound_calls.h"
#include "engine/scene/node.h"
#include "presentation/input/clickable_view.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Source {

// A declaration is enough here because OnRewardTaken takes the event by reference; code that reads
// the event's fields needs its full definition.
struct EventPeriodicSoftCurrencyRewardTaken;

// One of the location's chests of tips.
class PeriodicRewardChestView : public Component, public IClickableView {
public:
    void Describe(Fields& fields) override;
    void ProcessClick() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLocationChanged(const std::string& locationId);
    void OnStateChanged(bool isActive);
    void OnRewardTaken(const EventPeriodicSoftCurrencyRewardTaken& e);

    List<Handle<Node>> ActiveStateObjects, InactiveStateObjects;
    List<Handle<ParticleSystem>> ActiveStatePS, InactiveStatePS;
    Handle<ParticleSystem> FX_Collect;
    Handle<Node> RewardAnimationPos;
    float IncomeAmountAnimDelay = 0.2f;
    // The type is qualified because the member has the same name: a plain Animator would change
    // its meaning inside the class, which C++ does not allow.
    Handle<Engine::Animator> Animator;
    BoundCalls UOnRewardAvailable, UOnClaim;
    std::string _chestIdPostfix = "Default";

    std::string _chestId;
    SubscriptionToken _subscription;
    bool _active = false;
};

// Keeps no state and describes no fields of its own, so what a tap does rests on ProcessClick
// alone.
class RichGuyOfferOnClick : public Component, public IClickableView {
public:
    void ProcessClick() override;
};

} // namespace Source
