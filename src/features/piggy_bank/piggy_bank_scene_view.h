// The scene behind the piggy bank's window: the pig on its heap of gold, and the innkeeper beside
// it, who waves while the bank can be bought and cheers when it breaks.
#pragma once

#include "core/prelude.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {
class Animator;
}

namespace Source {

class ManagerCharacterView;
class PiggyBankViewOrigin;

// The pig in two dresses; the holiday one is never chosen here.
struct BlackFridaySwitcher {
    void Describe(Fields& fields);

    List<Handle<Node>> BlackFridayObjects, RegularObjects;
    Handle<Animator> RegularPiggyBankAnimator, BlackFridayPiggyBankAnimator;
    Handle<Node> RegularPiggyBank, RegularBreakingPiggy, RegularGoldPile, RegularGoldTip;
    Handle<Node> BlackFridayPiggyBank, BlackFridayBreakingPiggy, BlackFridayGoldTip;
};

class PiggyBankSceneView : public Component {
public:
    void Describe(Fields& fields) override;

    void InitScene(const PiggyBankViewOrigin& origin);
    void PlayBreakAnimation();
    void ToggleGoldPile(bool isGoldVisible);

private:
    void OnEnable() override;
    void OnDisable() override;

    Handle<Animator> _managerAnimator;
    BlackFridaySwitcher _piggyBankSwitcher;
    Handle<Node> _goldStatePurchaseAvailable, _goldStateMax;
    List<Handle<Node>> _breakShards;
    Handle<ManagerCharacterView> _manager;

    Tween _tween;
    bool _isBlackFriday = false;
};

} // namespace Source
