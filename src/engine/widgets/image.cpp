#include "engine/widgets/image.h"

namespace Engine {

void Image::SetSprite(Sprite sprite) {
    _sprite = std::move(sprite);
    if (_sprite) _isPicture = true;
}

void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0 : Clamp01(amount); }

void Image::Describe(Fields& fields) {
    Graphic::Describe(fields);
    fields("Sprite", _sprite);
    fields("Picture", _isPicture);
    fields("PreserveAspect", _preservesAspect);
    fields("Fill", _fillMode);
    fields("FillAmount", _fillAmount);
    fields("Radius", Box.Radius);
    fields("Border", Box.Border);
    fields("BorderColor", Box.BorderColor);
    fields("Gradient", Box.Gradient);
    fields("ShadowColor", Box.ShadowColor);
    fields("ShadowOffset", Box.ShadowOffset);
    fields("ShadowBlur", Box.ShadowBlur);
}

void Image::OnLoaded() {
    Graphic::OnLoaded();
    if (_sprite) _isPicture = true;
}

} // namespace Engine
