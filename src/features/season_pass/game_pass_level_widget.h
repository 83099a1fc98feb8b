// One level of the season pass ladder: the stars it asks for, its free reward above and its paid
// reward below, each with its claim button.
#pragma once

#include "engine/data/media.h"
#include "engine/tween/tween.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

class GamePassLevelOrigin;
class GamePassRewardOrigin;

struct GamePassRewardView {
    void Describe(Fields& fields);

    Handle<Node> Root;
    Handle<Node> BackRoot;
    Handle<Node> CounterRoot;
    Handle<Node> ClaimedState;
    Handle<Node> LockItem;
    Handle<Image> RewardIconImage;
    Handle<Text> CountText;
    Handle<Text> RewardTitleText;
    Handle<Button> ButtonClaim;
};

class GamePassLevelWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    void Set(const Shared<GamePassLevelOrigin>& level);
    void SetIsBought(bool value);
    void SetIsLastState(bool value);
    void PoolReset() override;

private:
    void InitReward(const GamePassRewardView& view, const Shared<GamePassRewardOrigin>& reward);
    void ShowRewards();
    void OnCanClaimChanged(bool canClaim);
    void Unbind();

    Handle<Text> _starRequirement;
    GamePassRewardView _freeObject;
    GamePassRewardView _paidObject;
    Handle<Image> _requirementImage;
    Sprite _activeRequirementIcon;
    Sprite _disabledRequirementIcon;
    Handle<Node> _underLine;
    Handle<Node> _canClaimVFX;
    List<Handle<Node>> _buyVFXs;
    float _claimButtonDelay = 4;

    Shared<GamePassLevelOrigin> _level;
    Tween _delayedShow;
};

} // namespace Source
