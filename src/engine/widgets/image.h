// A sprite, or without one a box that may have round corners, a border, a gradient and a shadow.
// A sprite that declares a border is nine-sliced.
#pragma once

#include "engine/data/media.h"
#include "engine/widgets/graphic.h"

namespace Engine {

// Where a partly filled image starts. The radial fills start at the top.
ENGINE_ENUM(FillMode, Left, Right, Bottom, Top, Clockwise, CounterClockwise);

struct BoxStyle {
    bool operator==(const BoxStyle&) const = default;

    // Any radius beyond half the shorter side gives a pill or a circle.
    float Radius = 0;
    float Border = 0;
    Color BorderColor = Color::Black();
    // Multiplies the colour towards the bottom edge.
    Color Gradient = Color::White();
    Color ShadowColor = Color::Clear();
    Vec2 ShadowOffset{0, -8};
    float ShadowBlur = 0;
};

class Image final : public Graphic {
public:
    Image() : Graphic(true) { AddKind(ImageKind); }

    const Sprite& GetSprite() const { return _sprite; }
    // An image that has had a sprite draws nothing, rather than a box, once it is taken away.
    void SetSprite(Sprite sprite);
    // Shown in place of the sprite until it is set to the empty one.
    void SetOverrideSprite(Sprite sprite);
    const Sprite& ShownSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
    bool IsBox() const { return !ShownSprite() && !_isPicture; }

    bool PreservesAspect() const { return _preservesAspect; }
    void SetPreservesAspect(bool preservesAspect) {
        if (std::exchange(_preservesAspect, preservesAspect) != preservesAspect) MarkLookChanged();
    }
    FillMode GetFillMode() const { return _fillMode; }
    void SetFillMode(FillMode mode) {
        if (std::exchange(_fillMode, mode) != mode) MarkLookChanged();
    }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    // How a box without a sprite is drawn.
    const BoxStyle& Box() const { return _box; }
    void SetBox(const BoxStyle& box);

    void Describe(Fields& fields) override;
    void OnLoaded() override;

private:
    BoxStyle _box;
    Sprite _sprite;
    Sprite _overrideSprite;
    bool _isPicture = false;
    bool _preservesAspect = true;
    FillMode _fillMode = FillMode::Left;
    float _fillAmount = 1;
};

} // namespace Engine
