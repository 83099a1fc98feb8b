/*
 * Plays the celebration of a new star in two stages. While the window opens, the rating reads zero
 * and the effect is off; once it is open, the entrance animations restart and a delayed tween
 * counts the number up. The skip button shares `_isSkipped` with the entrance: it first completes
 * the animations and, once they are over, closes the window. Either way out ends in
 * `HandleCloseButton`, which announces the claim.
 */
#include "screens/windows/new_star_window.h"

#include "engine/data/codec.h"
#include "engine/platform/application.h"
#include "engine/tween/tween_animation.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/text.h"
#include "screens/model/screen_events.h"
#include "ui/localization/lang.h"

namespace Source {

void NewStarWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _bonus, _closeButton, _skipButton, _vfx);
    fields("_vfxDelay", _vfxDelay);
    fields.Required("_tweenAnimations", _tweenAnimations);
}

void NewStarWindow::OnShow(const PopupArgument& args) {
    // Set before `ShowRating` runs, since that scales this value.
    _rating = args.As<float>();
    AbstractPopupBase::OnShow(args);
    _vfx->SetActive(false);
    _isSkipped = false;
    ShowRating(0);
}

void NewStarWindow::OnShowLate() {
    constexpr float CountUpSeconds = 3;
    _vfx->SetActive(true);
    _countUp.Kill();
    // The tween runs a fraction from 0 to 1, not the rating itself: a rating of 4 at fraction 0.5
    // gives 2 with one decimal.
    _countUp =
        Tweens::Value(0, 1, CountUpSeconds, {this, &NewStarWindow::ShowRating}).SetDelay(_vfxDelay);
    _entrance = _tweenAnimations.Select([](const auto& animation) { return animation->Restart(); });
    _entrance.First().OnComplete({this, [this] { _isSkipped = true; }});
}

void NewStarWindow::OnHide() {
    AbstractPopupBase::OnHide();
    _countUp.Kill();
}

void NewStarWindow::MapButtonClickCallbacks() {
    MapButton(_closeButton, {this, &NewStarWindow::HandleCloseButton});
    MapButton(_skipButton, {this, &NewStarWindow::Skip});
}

void NewStarWindow::ShowRating(float fraction) {
    // No culture is fixed for it, so the device's writes the fraction.
    _bonus->SetText(Format(
        Lang::Get("NewStar.RatingText", ESheet::Interface),
        Outside<Application>().LocalNumber(ToFixed(static_cast<double>(_rating * fraction), 1))));
}

void NewStarWindow::Skip() {
    if (_isSkipped) return HandleCloseButton();
    // The count-up is not in this list, so it runs on after a skip.
    for (const Tween& tween : _entrance) tween.Complete();
    _isSkipped = true;
}

void NewStarWindow::HandleCloseButton() {
    Hide();
    ViewEventBus::Publish(EventNewStarBonusClaimed{});
}

} // namespace Source
