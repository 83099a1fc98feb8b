// Shows income at the place in the world that it comes from: a chest, a pinata or a catch.
#pragma once

#include "core/pools/ui_pool.h"
#include "screens/widgets/info_line_widget.h"

namespace Source {

class FishCatchEffect;
struct EventRequestFishCatchIncomeWorldAnimation;
struct EventRequestIncomeWorldAnimation;

class WorldIncomeAnimationsContainer : public Component, public UI::ViewSubscriber {
public:
    void Describe(Fields& fields) override;

    Handle<Node> Root;
    Handle<InfoLineWidget> IncomeAnimationTemplate;
    Handle<Source::FishCatchEffect> FishCatchEffect;

private:
    void Awake() override { _pool = {Root, IncomeAnimationTemplate}; }
    void OnEnable() override;
    void OnDisable() override { ReleaseDisableSubscriptions(); }
    void OnIncome(const EventRequestIncomeWorldAnimation& e);
    void OnCatch(const EventRequestFishCatchIncomeWorldAnimation& e);

    UIPool<InfoLineWidget> _pool;
};

} // namespace Source
