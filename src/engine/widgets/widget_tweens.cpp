/*
 * Builds a tween for a widget property by pairing its getter with its setter. The public functions
 * pick the two members and pass the target and duration on unchanged; the one helper template
 * turns them into the pair of callbacks that the general tween takes.
 */
#include "engine/widgets/widget_tweens.h"

#include "engine/widgets/alpha_group.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"

namespace Engine::Tweens {

namespace {

// T is deduced from the getter, the setter and the target together, so all three must agree
// exactly: a getter that returns a reference, or a setter that takes one, does not match.
template <class W, class T>
Tween OfProperty(Handle<W> widget, T (W::*get)() const, void (W::*set)(T), T to, float duration) {
    // Both callbacks copy the handle and the member pointers, because they outlive this call and
    // its parameters.
    return To(
        widget, [=] { return (*widget.*get)(); }, [=](T value) { (*widget.*set)(value); }, to,
        duration);
}

} // namespace

Tween Fade(Handle<Graphic> graphic, float alpha, float duration) {
    return OfProperty(graphic, &Graphic::Alpha, &Graphic::SetAlpha, alpha, duration);
}

Tween Fade(Handle<AlphaGroup> group, float alpha, float duration) {
    return OfProperty(group, &AlphaGroup::Alpha, &AlphaGroup::SetAlpha, alpha, duration);
}

Tween Tint(Handle<Graphic> graphic, Color to, float duration) {
    return OfProperty(graphic, &Graphic::GetColor, &Graphic::SetColor, to, duration);
}

Tween Fill(Handle<Image> image, float amount, float duration) {
    return OfProperty(image, &Image::FillAmount, &Image::SetFillAmount, amount, duration);
}

Tween MoveAnchored(Handle<RectTransform> rect, Vec2 to, float duration) {
    return OfProperty(rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition,
                      to, duration);
}

Tween Resize(Handle<RectTransform> rect, Vec2 sizeDelta, float duration) {
    return OfProperty(rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, sizeDelta,
                      duration);
}

Tween Scroll(Handle<ScrollView> view, Vec2 normalizedPosition, float duration) {
    return OfProperty(view, &ScrollView::NormalizedPosition, &ScrollView::SetNormalizedPosition,
                      normalizedPosition, duration);
}

Tween Slide(Handle<Slider> slider, float value, float duration) {
    return OfProperty(slider, &Slider::Value, &Slider::SetValue, value, duration);
}

} // namespace Engine::Tweens
