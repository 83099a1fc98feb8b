// Slides in from the screen's edge while coins go into the piggy bank, and out again a moment
// after the last of them.
#pragma once

#include "core/events/buses.h"
#include "engine/data/media.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
} // namespace Engine

namespace Source {

struct EventPiggyBankFillIn;

class PiggyBankNotifyWidget : public Component {
public:
    void Describe(Fields& fields) override;

    bool IsContentShown() const { return _isContentShown; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnFillIn(const EventPiggyBankFillIn& e);
    void ShowContent(bool show);
    void OnClick();
    Tween MoveTo(float x, Ease ease);

    Handle<RectTransform> _root;
    Handle<Button> _clickButton;
    float _appearDuration = 0.5f;
    float _visibleDuration = 1;
    // x is where the root hides, y where it shows.
    Vec2 _moveFromTo{1, 1};
    Ease _appearEase = Ease::OutBack;
    Ease _disappearEase = Ease::InBack;
    Handle<Node> _contentFilling, _vfxHolderFilling, _contentFilledMax;
    Handle<Image> _fillingImage, _maxFillImage;
    Sprite _fillingSprite, _maxFillImageSprite;
    Sprite _fillingSpriteBF, _maxFillImageSpriteBF;

    SubscriptionToken _fillInToken;
    float _visibleTimeLeft = 0;
    bool _isContentShown = false;
};

} // namespace Source
