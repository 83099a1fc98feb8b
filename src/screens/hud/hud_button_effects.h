// Effects that draw the eye to a button of the HUD.
#pragma once

#include "core/events/buses.h"
#include "engine/scene/node.h"

namespace Engine {
class ParticleSystem;
}

namespace Source {

struct EventRequestFishCatchIncomeWorldAnimation;

// Flashes at each catch that is no collectible.
class HudCollectiblesButton : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override { ViewEventBus::Unsubscribe(_subscription); }
    void OnCatch(const EventRequestFishCatchIncomeWorldAnimation& e);

    Handle<ParticleSystem> _vfx;
    SubscriptionToken _subscription;
};

// Shows its effect while the player can afford a new building.
class ManagementButtonVfxActivator : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Awake() override;
    void ShowEffect(bool isShown) { _effect->SetActive(isShown); }

    Handle<Node> _effect;
};

} // namespace Source
