// Tweens of widgets, each owned by the widget that it changes.
#pragma once

#include "engine/tween/tween.h"

namespace Engine {

class AlphaGroup;
class Graphic;
class Image;
class RectTransform;
class ScrollView;
class Slider;

namespace Tweens {

Tween Fade(Handle<Graphic> graphic, float alpha, float duration);
Tween Fade(Handle<AlphaGroup> group, float alpha, float duration);
Tween Tint(Handle<Graphic> graphic, Color to, float duration);
Tween Fill(Handle<Image> image, float amount, float duration);
Tween MoveAnchored(Handle<RectTransform> rect, Vec2 to, float duration);
Tween Resize(Handle<RectTransform> rect, Vec2 sizeDelta, float duration);
Tween Scroll(Handle<ScrollView> view, Vec2 normalizedPosition, float duration);
Tween Slide(Handle<Slider> slider, float value, float duration);

} // namespace Tweens

} // namespace Engine
