// The icon that pops up, rises, and carries a collected reward to its counter.
#pragma once

#include "engine/data/media.h"
#include "ui/elements/ui_element.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Source::UI {

class SpriteRewardAnimation : public UIElement {
public:
    void Describe(Fields& fields) override;

    // Flies to where the target is now. An amount below 2 is not shown.
    void SetAnimation(const Sprite& sprite, const Node& target, float duration, int amount);

private:
    Handle<Image> _sprite;
    Handle<Text> _amountText;
};

} // namespace Source::UI

namespace Source {
using UI::SpriteRewardAnimation;
}
