/*
 * Setters mark an image's look as changed only when a value really differs, and a latch remembers
 * that the image has had a sprite.
 */
#include "engine/widgets/image.h"

namespace Engine {

void Image::SetSprite(Sprite sprite) {
    // Compared before the move below, which leaves `sprite` without a dependable value.
    if (!(sprite == _sprite)) MarkLookChanged();
    _sprite = std::move(sprite);
    if (_sprite && !std::exchange(_isPicture, true)) MarkLookChanged();
}

void Image::SetOverrideSprite(Sprite sprite) {
    if (!(sprite == _overrideSprite)) MarkLookChanged();
    _overrideSprite = std::move(sprite);
}

void Image::SetFillAmount(float amount) {
    // NaN becomes 0; as it never equals itself, a stored NaN would mark the look changed on each
    // call.
    const float fill = std::isnan(amount) ? 0 : Clamp01(amount);
    if (std::exchange(_fillAmount, fill) != fill) MarkLookChanged();
}

void Image::SetBox(const BoxStyle& box) {
    if (std::exchange(_box, box) != box) MarkLookChanged();
}

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("Sprite", _sprite);
    fields("Picture", _isPicture);
    fields("PreserveAspect", _preservesAspect);
    fields("Fill", _fillMode);
    fields("FillAmount", _fillAmount);
    fields("Radius", _box.Radius);
    fields("Border", _box.Border);
    fields("BorderColor", _box.BorderColor);
    fields("Gradient", _box.Gradient);
    fields("ShadowColor", _box.ShadowColor);
    fields("ShadowOffset", _box.ShadowOffset);
    fields("ShadowBlur", _box.ShadowBlur);
}

void Image::OnLoaded() {
    Graphic::OnLoaded();
    // A sprite present after loading sets the latch just as `SetSprite` does.
    if (_sprite) _isPicture = true;
}

} // namespace Engine
