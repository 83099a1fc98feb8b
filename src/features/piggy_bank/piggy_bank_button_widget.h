// The piggy bank's button on the HUD: an empty or a full pig, shown once the bank is revealed.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"
#include "engine/scene/node.h"
#include "world/model/location_type.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Source {

class PiggyBankViewOrigin;

class PiggyBankButtonWidget : public Component {
public:
    void Describe(Fields& fields) override;

    // Called once, when the first location has loaded.
    void InitOrigin(const Shared<PiggyBankViewOrigin>& origin);

    // Within a millionth of the larger of the two, or within a few float steps of nothing.
    static bool IsApproximatelyOne(float fill);

private:
    void OnEnable() override;
    void OnDisable() override;
    void UpdateIcon();
    void OnAmountChanged(float amount);
    void OnClick();

    Handle<Node> _fillingHolder, _maxFillHolder;
    Handle<Image> _fillingImage, _maxFillImage;
    Sprite _fillingSprite, _maxFillImageSprite;
    Sprite _fillingSpriteEvent, _maxFillImageSpriteEvent;
    Sprite _fillingSpriteBF, _maxFillImageSpriteBF;
    Handle<Button> _clickButton;
    Shared<PiggyBankViewOrigin> _origin;
};

} // namespace Source
