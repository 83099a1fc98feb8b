/*
 * Sets up the icon and its amount, then runs a growth, a flight in two parts and a shrinking side
 * by side, each timed as a share of one duration.
 */
#include "ui/animations/sprite_reward_animation.h"

#include "engine/base/random.h"
#include "engine/tween/node_tweens.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input/screen.h"
#include "engine/widgets/text.h"

namespace Source::UI {

void SpriteRewardAnimation::Describe(Fields& fields) {
    UIElement::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _sprite, _amountText);
}

void SpriteRewardAnimation::SetAnimation(const Sprite& sprite, const Node& target, float duration,
                                         int amount) {
    _sprite->SetSprite(sprite);
    _amountText->SetText(amount < 2 ? "" : ToText(amount));
    const Handle<Node> icon = &GetNode();
    icon->SetLocalScale({});

    const Vec2 hop = Screen::Size() * 0.1f;
    const auto sideways = static_cast<float>(Random::Range(-2, 3));
    // With a hop of (100, 200) and a draw of -2, the apex lies 200 to the left and 200 up.
    const Vec3 apex = icon->Position() + Vec3{hop.x * sideways, hop.y, 0};
    const Tween flight =
        Tweens::Sequence(this)
            .Append(Tweens::Move(icon, apex, 0.3f * duration))
            .Append(Tweens::Move(icon, target.Position(), 0.4f * duration).SetEase(Ease::InCirc));
    // For a duration of 1, growth ends at 0.5 and this starts at 0.6, so the two scale tweens
    // don't overlap. The icon arrives at 0.7 and is gone at 1.
    const Tween shrink = Tweens::Sequence(this)
                             .AppendInterval(0.6f * duration)
                             .Append(Tweens::Scale(icon, 0, 0.4f * duration));
    Tweens::Sequence(this)
        .Append(Tweens::Scale(icon, 1, 0.5f * duration))
        .Join(flight)
        .Join(shrink);
}

} // namespace Source::UI
